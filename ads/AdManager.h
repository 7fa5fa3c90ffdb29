#pragma once
// The application's rewarded videos. Created in the menu scene, it lives across every later
// scene load; a second copy made when the menu is entered again destroys itself at once and
// leaves the first one (and its loaded video) alone.
//
// It keeps one rewarded video loaded. A screen that offers a video writes its reward code
// under "VideoAdRewarded" and calls ShowRewardAdNormal; when the video reports the reward
// earned, the payout runs one second of game time later (it waits while the time scale is
// 0) and pays the reward of the code stored when the video earned it:
//   0  +800 money, refresh the menu, load the next video
//   1  the doubled online reward (GameManager::HandleWathAdsToClaimX2)
//   2  a trial of the character whose try button was pressed ("IDCharacterTry"), which
//      becomes the selected one; load the next video
//   3  the tripled offline money (EndGamePanel::WatchAdsX3Money)
// Each earned video pays once; a video closed before its end pays nothing. The payout is
// committed to disk at once. "RequestRewardAds" is "OK" exactly while a loaded video waits
// to be shown. A failed load is tried again after 2 s, then 4, 8 ... up to 60 s.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "save/RewardedVideoAds.h"

namespace arena {

class RewardedVideo;

class AdManager : public Component, public SceneSingleton<AdManager>, public RewardedVideoAds {
 public:
  static constexpr int kMoneyReward = 800;
  static constexpr float kPayoutDelay = 1.0f;

  std::string adUnitId;   // the rewarded ad unit (authored with the scene)
  bool isPaused = false;  // a video is on screen or the application is in the background
  float firstRetrySeconds = 2.0f;
  float maxRetrySeconds = 60.0f;

  AdManager();
  ~AdManager() override;

  void RequestRewardAdNormal() override;
  void ShowRewardAdNormal() override;
  // Second of the local day: hour * 3600 + minute * 60 + second (0-86399).
  static int ReturnNowTimeBySecond();
  // Freezes the game (time scale 0) while isPaused holds; for interface bindings.
  void StartPause();

  // The video object of the application (tests).
  const RewardedVideo* Video() const { return rewardedVideo_.get(); }
  int FailedLoadsInARow() const { return failedLoads_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void DestroyVideo();
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad();
  void HandleOnAdOpening();
  void HandleOnUserEarnedReward();
  void HandleOnAdClosed();
  Routine PayReward(int code);
  Routine RetryLoad(float seconds);
  Routine PauseGame();
  void Pay(int code);

  std::unique_ptr<RewardedVideo> rewardedVideo_;
  bool earnedThisVideo_ = false;  // the video on screen has paid (or will pay) its reward
  int failedLoads_ = 0;
  RoutineHandle retry_;
  bool duplicate_ = false;
};

}  // namespace arena
