// The end of a match: the "END GAME!" banner, the result screens, the payout, the video
// bonuses, pause, the buttons that leave, and the black fades at scene start and end.
#include <algorithm>

#include "fighters/Player.h"
#include "match/EndGamePanel.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/StaggeredCameras.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenFade.h"
#include "save/PrefsKeys.h"
#include "save/RewardedVideoAds.h"
#include "settings/SoundManager.h"

namespace arena {

namespace {

void Show(const Ref<Node>& node, bool shown) {
  if (Node* n = node.Get()) n->SetActive(shown);
}

void SetLabel(Node* node, const std::string& text) {
  if (!node) return;
  if (Label* l = node->GetComponent<Label>()) l->SetText(text);
}

// One row of the online result table.
struct OnlineOutcome {
  // These defaults stand when the mode matches no branch of FillOnlineResultCard: neutral badge,
  // no gold, no rating change.
  const char* title = "";
  int badge = 2;  // 0 win, 1 loss, 2 neutral
  int gold = 0;
  int ratingChange = 0;
  int place = 0;
};

// The result screens open with a sting: rising for a win, falling for a loss.
void PlayResultSting(bool win) {
  if (SoundManager* sounds = SoundManager::Instance) {
    if (win)
      sounds->PlaySoundWin();
    else
      sounds->PlaySoundLose();
  }
}

}  // namespace

// Shows or hides the label's parent, the banner box, rather than the label. The text is set only
// when it differs, because RunEndSequence calls this on each frame of the banner.
void GameManager::SetBanner(bool shown, const std::string& text) {
  Label* label = statusNetworkText.Get();
  if (!label) return;
  if (shown && label->Text() != text) label->SetText(text);
  if (Node* banner = label->GetNode()->Parent()) banner->SetActive(shown);
}

// Runs every frame once the match has ended. The banner stays while timeEndGame is at most
// kEndBannerSeconds; the first frame past that opens the result screen.
void GameManager::RunEndSequence() {
  timeEndGame += Time::DeltaTime();
  if (timeEndGame <= kEndBannerSeconds) {
    SetBanner(true, "END GAME!");
    return;
  }
  if (!onceTimeEndGame) return;
  // Cleared before the screen opens, so later frames stop at the test above and the match is not
  // counted or paid again.
  onceTimeEndGame = false;
  if (statusNetwork == StatusNetwork::Online)
    ShowOnlineResult();
  else
    ShowOfflineResult();
}

void GameManager::ShowOfflineResult() {
  SetBanner(false, "");
  Prefs::SetInt(PrefsKeys::CountRateGame, Prefs::GetInt(PrefsKeys::CountRateGame) + 1);
  Show(popupPauseGame, false);
  const bool level = offlineMode == OfflineMode::Level;
  Node* screen = level ? endGameLevelMode.Get() : endGameSurvivalMode.Get();
  if (!screen) return;
  // The status goes in before SetActive below, since the panel reads it when it starts and pays by
  // it.
  if (EndGamePanel* panel = screen->GetComponent<EndGamePanel>())
    panel->statusEndGame = !level         ? EndGamePanel::StatusEndGame::Survival
                           : isOfflineWin ? EndGamePanel::StatusEndGame::Win
                                          : EndGamePanel::StatusEndGame::Lose;
  PlayResultSting(level && isOfflineWin);  // a survival run ends with the fighter's fall
  screen->SetActive(true);
}

void GameManager::ShowOnlineResult() {
  Disconnect();
  SetBanner(false, "");
  Prefs::SetInt(PrefsKeys::CountRateGame, Prefs::GetInt(PrefsKeys::CountRateGame) + 1);
  Show(endGameUI, true);
  // Sets goldReceive, which the routine started next pays out, so the two must stay in this order.
  FillOnlineResultCard();
  StartRoutine(HandleAnimationEndGameUI(false));
}

std::string GameManager::PlaceText(int place) {
  switch (place) {
    case 1: return "1ST";
    case 2: return "2ND";
    case 3: return "3RD";
    default: return std::to_string(place) + "TH";
  }
}

// Walks child indices down from endGameUI: first 1/0/0/0 to the card, then the given path. An
// empty path yields the card itself. A null on the way is carried to the end, and callers must
// expect it.
Node* GameManager::OnlineCardChild(std::initializer_list<int> path) const {
  Node* n = endGameUI.Get();
  for (int i : {1, 0, 0, 0}) n = n ? n->GetChild(i) : nullptr;
  for (int i : path) n = n ? n->GetChild(i) : nullptr;
  return n;
}

Node* GameManager::FillOnlineResultCard() {
  Player* me = mainPlayer.Get();
  const int k = me ? me->countKilled : 0;
  const char* title = Rules().title;
  OnlineOutcome o;
  if (onlineMode == OnlineMode::Solo) {
    // Five kills win, the same number as kSoloKillsToWin, or the forced win.
    const bool win = k > 4 || isForceToWin;
    o = {title, win ? 0 : 1, win ? 100 : 50, win ? 5 : -3, win ? 1 : 2};
  } else if (onlineMode == OnlineMode::Deathmatch) {
    // The fighter with idPlayer 0 reads scoreTeam1 as its own score; any other reads scoreTeam2.
    // Equal scores count as a win for both sides.
    const bool firstTeam = me && me->idPlayer == 0;
    const int mine = firstTeam ? scoreTeam1 : scoreTeam2, theirs = firstTeam ? scoreTeam2 : scoreTeam1;
    const bool win = mine >= theirs;
    std::vector<Player*> all = FindAll<Player>();
    // Most kills first; the stable sort leaves equal fighters in the order FindAll gave them. The
    // rank is the index plus one, or one past the number of fighters when the local one is gone.
    std::stable_sort(all.begin(), all.end(), [](Player* a, Player* b) { return a->countKilled > b->countKilled; });
    const int rank = 1 + static_cast<int>(std::find(all.begin(), all.end(), me) - all.begin());
    o = {title, win ? 0 : 1, k * 20 + (win ? 200 : 50), win ? 12 : -7, rank};
  } else if (onlineMode == OnlineMode::BattleRoyale) {
    // Three kills in first place give 60 - 40 + 410 = 430 gold and 36 - 7 = 29 rating. The rating
    // change is still +1 in fifth place and turns negative from sixth, at -6.
    o = {title, 2, k * 20 - 40 * position + 410, 36 - 7 * position, position};
  } else if (onlineMode == OnlineMode::IO) {
    // No kills cost 4 rating, two kills break even, and the gain stops at 20 from twelve kills on.
    o = {title, 2, k * 20 + 50, std::min(2 * k - 4, 20), position};
  }
  goldReceive = o.gold;
  // A neutral badge, used by Battle Royale and IO, sounds like a win only in first place.
  PlayResultSting(o.badge == 0 || (o.badge == 2 && o.place == 1));
  Node* card = OnlineCardChild({});
  if (!card) return nullptr;
  // The card's first three children are the badges, in the order of OnlineOutcome::badge, so
  // exactly that one is lit.
  for (int i = 0; i < 3; ++i)
    if (Node* badge = card->GetChild(i)) badge->SetActive(i == o.badge);
  if (Node* avatar = card->GetChild(3)) {
    const int id = me ? me->idCharacter : 0;
    // An id outside the texture list leaves the picture as it is instead of reading past the end.
    if (Image* picture = avatar->GetComponent<Image>();
        picture && id >= 0 && id < static_cast<int>(listAvatarTexture.size()))
      picture->SetTexture(static_cast<uint32_t>(listAvatarTexture[id]));
    SetLabel(OnlineCardChild({3, 0, 0}), me ? me->namePlayer : "");
  }
  SetLabel(OnlineCardChild({5, 0, 0}), o.title);
  SetLabel(OnlineCardChild({6, 1}), PlaceText(o.place));
  SetLabel(OnlineCardChild({7, 1}), std::to_string(k));
  if (Node* bonus = OnlineCardChild({10, 1, 0, 1})) bonus->SetActive(false);
  SetLabel(OnlineCardChild({10, 1, 0, 2}), std::to_string(o.gold));
  // Stored before the label below reads it back, so the card shows the rating with this match
  // included.
  Prefs::SetInt(PrefsKeys::Elo, Prefs::GetInt(PrefsKeys::Elo) + o.ratingChange);
  SetLabel(OnlineCardChild({12, 1}), std::to_string(Prefs::GetInt(PrefsKeys::Elo)));
  // A negative number brings its own minus sign, so only zero and gains need the plus.
  SetLabel(OnlineCardChild({13, 0}), (o.ratingChange >= 0 ? "+" : "") + std::to_string(o.ratingChange));
  return card;
}

// Runs once for the plain payout and again for the bonus. Each run adds goldReceive once, while
// the bonus label shows the sum: for 320 gold, Money gains 320, then 320 more, and the label reads
// 640.
Routine GameManager::HandleAnimationEndGameUI(bool bonus) {
  co_await WaitSeconds(0.5f);
  if (Node* marker = OnlineCardChild({10, 1, 0, 1})) marker->SetActive(bonus);
  SetLabel(OnlineCardChild({10, 1, 0, 2}), std::to_string(bonus ? 2 * goldReceive : goldReceive));
  Prefs::SetInt(PrefsKeys::Money, Prefs::GetInt(PrefsKeys::Money) + goldReceive);
  if (bonus) Prefs::Current().CommitDurable();  // the reward of a watched video is kept at once
  // The video button opens after the plain payout if a video is marked ready, and the bonus run
  // closes it, so the doubling is offered once.
  if (Node* n = OnlineCardChild({11, 2}))
    if (Button* b = n->GetComponent<Button>())
      b->SetInteractable(!bonus && Prefs::GetString(PrefsKeys::RequestRewardAds) == "OK");
}

// Stores 1 before asking for the video; the offline offer stores 3 in the same key, which keeps
// the two rewards apart.
void GameManager::ButtonWathAdsToClaimX2() {
  Prefs::SetInt(PrefsKeys::VideoAdRewarded, 1);
  ShowRewardAdNormal();
  PlayClick();
}

void GameManager::HandleWathAdsToClaimX2() { StartRoutine(HandleAnimationEndGameUI(true)); }

void GameManager::ButtonWathAdsToClaimX3Offline() {
  Prefs::SetInt(PrefsKeys::VideoAdRewarded, 3);
  ShowRewardAdNormal();
  PlayClick();
}

// Only an offline match freezes. Online the scale stays at 1, because the other players' match
// goes on behind the panel.
void GameManager::PanelSetting() {
  Show(popupPauseGame, true);
  Time::SetTimeScale(1);
  if (statusNetwork == StatusNetwork::Offline) Time::SetTimeScale(0);
  PlayClick();
}

// Ignored once the match is over, so the pause panel cannot open over the banner or a result
// screen.
void GameManager::HandleEscape() {
  if (!Input::GetKeyDown("escape") || isEndGame || statusGame == StatusGame::End) return;
  Node* pause = popupPauseGame.Get();
  if (!pause) return;
  if (pause->ActiveSelf())
    ButtonResume();
  else
    PanelSetting();
}

void GameManager::ButtonResume() {
  Show(popupPauseGame, false);
  Time::SetTimeScale(1);
  PlayClick();
}

void GameManager::ButtonReturnHome() {
  CountLeavingAsLoss();
  // Undoes the 0 that PanelSetting sets offline, so leaving from the pause panel does not carry
  // stopped time along.
  Time::SetTimeScale(1);
  StartRoutine(TranstationEndScene(kFadeSeconds, "MainMenu"));
  Disconnect();
  PlayClick();
}

void GameManager::ButtonRestart() {
  CountLeavingAsLoss();
  Time::SetTimeScale(1);
  StartRoutine(TranstationEndScene(kFadeSeconds, "Gameplay"));
  Disconnect();
  PlayClick();
}

// Unlike the two buttons above, it neither counts a loss nor disconnects: it follows a finished
// offline match.
void GameManager::ButtonNextLevel() {
  Time::SetTimeScale(1);
  StartRoutine(TranstationEndScene(kFadeSeconds, "GameplayOffline"));
  PlayClick();
}

void GameManager::ButtonRetry() { ButtonNextLevel(); }

// The match is playable while the curtain clears: touches reach the controls at once.
Routine GameManager::TranstationStartScene(float time) { return FadeIn(bgTranstation, time, Touches::PassThrough); }

Routine GameManager::TranstationEndScene(float time, std::string nameScene) {
  // The name is captured by value, so the callback keeps its own copy for when it runs, after this
  // call has returned.
  return FadeOut(bgTranstation, time, [nameScene] { Scene::LoadScene(nameScene); });
}

// Keeps the avatar group up until StaggeredCameras reports it drawn, then hides it and switches
// the main light on in the same step. Hiding it sooner could leave the avatar pictures unrendered.
Routine GameManager::HandleAvatar() {
  co_await WaitSeconds(0.2f);
  co_await WaitWhile([this] { return !StaggeredCameras::Drawn(listAvatarGO.Get()); });
  Show(listAvatarGO, false);
  Show(mainDirectionLight, true);
}

void GameManager::HandleAvatarStart() { StartRoutine(HandleAvatar()); }
void GameManager::FadeInStart(float seconds) { StartRoutine(TranstationStartScene(seconds)); }

}  // namespace arena
