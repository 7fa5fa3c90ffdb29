#include "ads/AdManager.h"

#include <algorithm>

#include "match/EndGamePanel.h"
#include "match/GameManager.h"
#include "menus/CharacterPage.h"
#include "menus/MainMenu.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena {

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::OnCreate() {
  if (!RegisterFirstInstance()) {
    duplicate_ = true;
    Destroy(GetNode());
    return;
  }
  World::Current().Set<RewardedVideoAds>(this);
  Prefs::SetString(PrefsKeys::RequestRewardAds, "");  // no video is ready when the application starts
  GetNode()->SetPersistent(true);
}

void AdManager::OnDestroy() {
  if (duplicate_) return;
  DestroyVideo();
  Prefs::SetString(PrefsKeys::RequestRewardAds, "");  // no video survives the application
  UnregisterInstance();
  World::ClearEverywhere<RewardedVideoAds>(this);
}

int AdManager::ReturnNowTimeBySecond() { return Application::Now().SecondsOfDay(); }

// --- requests ---

void AdManager::DestroyVideo() {
  if (!rewardedVideo_) return;
  rewardedVideo_->Destroy();  // its handlers go with it
  rewardedVideo_.reset();
}

void AdManager::RequestRewardAdNormal() {
  if (duplicate_) return;
  if (!Prefs::GetString(PrefsKeys::RequestRewardAds).empty()) return;  // a video is ready
  StopRoutine(retry_);
  retry_ = {};
  DestroyVideo();  // a load still running is dropped and starts over
  rewardedVideo_ = std::make_unique<RewardedVideo>(adUnitId);
  RewardedVideo& v = *rewardedVideo_;
  v.onAdLoaded.Subscribe([this] { HandleOnAdLoaded(); });
  v.onAdFailedToLoad.Subscribe([this](AdError, const std::string&) { HandleOnAdFailedToLoad(); });
  v.onAdOpening.Subscribe([this] { HandleOnAdOpening(); });
  v.onUserEarnedReward.Subscribe([this](const AdReward&) { HandleOnUserEarnedReward(); });
  v.onAdClosed.Subscribe([this] { HandleOnAdClosed(); });
  v.LoadAd(AdRequest().AddKeyword("Game"));
}

void AdManager::ShowRewardAdNormal() {
  if (duplicate_ || Prefs::GetString(PrefsKeys::RequestRewardAds) != "OK") return;
  if (!rewardedVideo_ || !rewardedVideo_->IsLoaded()) {
    Prefs::SetString(PrefsKeys::RequestRewardAds, "");
    return;
  }
  rewardedVideo_->Show();
  Prefs::SetString(PrefsKeys::RequestRewardAds, "");  // the shown video counts as used
}

// --- events of the video (main thread) ---

void AdManager::HandleOnAdLoaded() {
  failedLoads_ = 0;
  Prefs::SetString(PrefsKeys::RequestRewardAds, "OK");
  isPaused = false;
}

void AdManager::HandleOnAdFailedToLoad() {
  isPaused = false;
  Prefs::SetString(PrefsKeys::RequestRewardAds, "");
  // Tried again later, each time waiting twice as long: never a tight loop.
  const float wait = std::min(maxRetrySeconds, firstRetrySeconds * static_cast<float>(1 << std::min(failedLoads_, 10)));
  ++failedLoads_;
  StopRoutine(retry_);
  retry_ = StartRoutine(RetryLoad(wait));
}

Routine AdManager::RetryLoad(float seconds) {
  co_await WaitRealSeconds(seconds);
  retry_ = {};
  RequestRewardAdNormal();
}

void AdManager::HandleOnAdOpening() {
  isPaused = true;
  earnedThisVideo_ = false;
}

void AdManager::HandleOnUserEarnedReward() {
  isPaused = false;
  if (earnedThisVideo_) return;  // one reward per video
  earnedThisVideo_ = true;
  Prefs::SetString(PrefsKeys::SuccessLoadAds, "OK");
  // The code the requester wrote before this video: a screen that asks for the next video
  // within the payout's second cannot change what this one pays.
  StartRoutine(PayReward(Prefs::GetInt(PrefsKeys::VideoAdRewarded)));
}

void AdManager::HandleOnAdClosed() {
  isPaused = false;
  if (Prefs::GetString(PrefsKeys::SuccessLoadAds) == "OK") Prefs::SetString(PrefsKeys::SuccessLoadAds, "");
  // The next offer should not wait for a screen to ask: load the next video now.
  RequestRewardAdNormal();
}

void AdManager::OnApplicationPause(bool paused) { isPaused = paused; }

// --- payout ---

Routine AdManager::PayReward(int code) {
  co_await WaitSeconds(kPayoutDelay);  // game time: frozen while the time scale is 0
  Pay(code);                           // a code outside 0-3 pays nothing
  Prefs::Current().CommitDurable();    // a reward once paid survives anything that follows
}

void AdManager::Pay(int code) {
  switch (code) {
    case 0:
      Prefs::SetInt(PrefsKeys::Money, Prefs::GetInt(PrefsKeys::Money) + kMoneyReward);
      if (MainMenu* menu = MainMenu::Instance) menu->UpdateMainMenuUI();
      RequestRewardAdNormal();
      break;
    case 1:
      if (GameManager* gm = GameManager::Instance) gm->HandleWathAdsToClaimX2();
      break;
    case 2: {
      const int id = Prefs::GetInt(PrefsKeys::IDCharacterTry);
      if (id >= 0 && id < SaveData::kCharacterCount) {
        Prefs::SetInt(PrefsKeys::TimeIDTry(id), ReturnNowTimeBySecond());
        Prefs::SetInt(PrefsKeys::CurrentCharacter, id);
        if (MainMenu* menu = MainMenu::Instance) menu->UpdateMainMenuUI();
        if (CharacterPage* page = CharacterPage::Instance) page->UpdateCharacterPageUI();
      }
      RequestRewardAdNormal();
      break;
    }
    case 3:
      if (EndGamePanel* panel = EndGamePanel::Instance) panel->WatchAdsX3Money();
      break;
    default: break;
  }
}

// --- pause ---

void AdManager::StartPause() { StartRoutine(PauseGame()); }

Routine AdManager::PauseGame() {
  Log::Info("Inside PauseGame()");
  Time::SetTimeScale(0);
  while (isPaused) co_await WaitFrame();
  Time::SetTimeScale(1);
  Log::Info("Done with my pause");
}

}  // namespace arena
