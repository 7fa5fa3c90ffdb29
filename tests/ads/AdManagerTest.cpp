// The ads manager in the real menu: requests, the payout of each reward code, the duplicate
// manager, early closes, the paused game and failed loads.
#include "AdsTestScene.h"

namespace arena::test {
namespace {

TEST_F(AdsTest, MoneyButton_WithNoVideoChangesNothing) {
  SetAds(0.0f);
  MainMenu* menu = LoadMenu();
  Seconds(2);
  EXPECT_FALSE(VideoReady());
  menu->OnClickWatchAdToReciveMoney();
  Seconds(3);
  EXPECT_FALSE(ads.Showing());
  EXPECT_EQ(Prefs::GetInt("VideoAdRewarded"), 0);
  EXPECT_EQ(Prefs::GetInt("Money"), 7500);
}

TEST_F(AdsTest, MoneyVideo_PaysExactly800OneSecondAfterEarnedAndLoadsTheNext) {
  MainMenu* menu = LoadMenu();
  Seconds(1);
  ASSERT_TRUE(VideoReady());
  // Video objects are told apart by their service ids, which are never reused: a new object
  // can sit at the address of the one it replaced.
  const uint32_t first = AdManager::Instance->Video()->ServiceId();
  menu->OnClickWatchAdToReciveMoney();
  EXPECT_FALSE(VideoReady()) << "a shown video counts as used at once";
  WatchToTheEnd();
  EXPECT_EQ(Prefs::GetString("SuccessLoadAds"), "OK");
  const double earnedAt = Time::GameTime();
  Close();
  EXPECT_EQ(Prefs::GetString("SuccessLoadAds"), "");
  while (Time::GameTime() < earnedAt + 0.98) {
    ASSERT_EQ(Prefs::GetInt("Money"), 7500) << "paid early, at " << Time::GameTime() - earnedAt;
    Frames(1);
  }
  Seconds(0.05f);
  EXPECT_EQ(Prefs::GetInt("Money"), 8300);
  EXPECT_EQ(Text("Canvas/Money/Value"), "8300");
  Seconds(10);
  EXPECT_EQ(Prefs::GetInt("Money"), 8300) << "paid once";
  EXPECT_TRUE(VideoReady()) << "the next video is loaded";
  ASSERT_NE(AdManager::Instance->Video(), nullptr);
  EXPECT_NE(AdManager::Instance->Video()->ServiceId(), first);
}

TEST_F(AdsTest, ClosedEarly_PaysNothingAndTheNextVideoLoads) {
  MainMenu* menu = LoadMenu();
  Seconds(1);
  menu->OnClickWatchAdToReciveMoney();
  Frames(1);
  Seconds(ads.Settings().closeAfter + 0.5f);
  Close();
  Seconds(5);
  EXPECT_EQ(Prefs::GetInt("Money"), 7500);
  EXPECT_EQ(Prefs::GetString("SuccessLoadAds"), "");
  EXPECT_TRUE(VideoReady());
}

TEST_F(AdsTest, Payout_WaitsWhileTheTimeScaleIsZero) {
  MainMenu* menu = LoadMenu();
  Seconds(1);
  menu->OnClickWatchAdToReciveMoney();
  WatchToTheEnd();
  Close();
  Time::SetTimeScale(0);
  Seconds(5);
  EXPECT_EQ(Prefs::GetInt("Money"), 7500);
  Time::SetTimeScale(1);
  Seconds(1.05f);
  EXPECT_EQ(Prefs::GetInt("Money"), 8300);
}

TEST_F(AdsTest, Trial_At130507StartsAt47107ForThePressedCharacter) {
  MainMenu* menu = LoadMenu();
  Prefs::SetInt("CurrentCharacter", 3);
  menu->UpdateMainMenuUI();
  Seconds(1.2f);
  ASSERT_TRUE(ButtonAt("Canvas/TryButton")->Interactable());
  clockSeconds = 13 * 3600 + 5 * 60 + 7;
  menu->OnClickWatchAdToTryCharacter();
  EXPECT_EQ(Prefs::GetInt("VideoAdRewarded"), 2);
  WatchToTheEnd();
  Close();
  Prefs::SetInt("CurrentCharacter", 4);  // the next character is shown meanwhile
  Seconds(1.05f);
  EXPECT_EQ(Prefs::GetInt("TimeIDTry3"), 47107);
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 3) << "the tried character is selected";
  Seconds(1.1f);
  EXPECT_EQ(Text("Canvas/TryButton"), "02:00");
}

TEST_F(AdsTest, Requests_KeepAReadyVideoAndReplaceALoadingOne) {
  LoadMenu();
  AdManager* manager = AdManager::Instance;
  Seconds(1);
  ASSERT_TRUE(VideoReady());
  // The current video object by its service id (ids are never reused; addresses can be).
  const auto id = [manager] { return manager->Video() ? manager->Video()->ServiceId() : 0u; };
  const uint32_t ready = id();
  manager->RequestRewardAdNormal();
  manager->RequestRewardAdNormal();
  EXPECT_EQ(id(), ready);
  EXPECT_TRUE(VideoReady());

  Prefs::SetString("RequestRewardAds", "");  // as after a show: the next request loads anew
  manager->RequestRewardAdNormal();
  const uint32_t loading = id();
  EXPECT_NE(loading, ready);
  EXPECT_NE(loading, 0u);
  Seconds(0.3f);
  manager->RequestRewardAdNormal();  // still loading: the load starts over on a new object
  EXPECT_NE(id(), loading);
  EXPECT_NE(id(), 0u);
  Seconds(0.3f);
  EXPECT_FALSE(VideoReady()) << "the dropped load reports nothing";
  Seconds(0.3f);
  EXPECT_TRUE(VideoReady());
}

TEST_F(AdsTest, SecondManager_DestroysItselfAndTheFirstKeepsItsVideo) {
  LoadMenu();
  AdManager* first = AdManager::Instance;
  Seconds(1);
  ASSERT_TRUE(VideoReady());
  const RewardedVideo* video = first->Video();
  engine.LoadSceneNow("MainMenu");  // back to the menu: its scene builds another manager
  Frames(2);
  EXPECT_EQ(AdManager::Instance, first);
  EXPECT_EQ(first->Video(), video);
  EXPECT_TRUE(VideoReady());
  int managers = 0;
  for (Node* root : Scene::Roots()) managers += root->GetComponent<AdManager>() ? 1 : 0;
  EXPECT_EQ(managers, 1);
}

TEST_F(AdsTest, FailedLoads_AreTriedAgainLaterWithAGrowingWait) {
  SetAds(1.0f, true);
  LoadMenu();
  AdManager* manager = AdManager::Instance;
  // Loads fail 0.5 s after each try; tries at 0, 2.5, 7, 15.5 and 32 s.
  Seconds(1);
  EXPECT_EQ(manager->FailedLoadsInARow(), 1);
  Seconds(20);
  EXPECT_EQ(manager->FailedLoadsInARow(), 4);
  SetAds(1.0f, false);  // the network is back
  Seconds(10);
  EXPECT_FALSE(VideoReady()) << "not before the next try";
  Seconds(2.5f);
  EXPECT_TRUE(VideoReady());
  EXPECT_EQ(manager->FailedLoadsInARow(), 0);
}

}  // namespace
}  // namespace arena::test
