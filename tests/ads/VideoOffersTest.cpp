// The video offers of the result screens, played through the simulated service: the
// tripled offline money and the doubled online reward.
#include "AdsTestScene.h"
#include "content/match/MatchScreens.h"
#include "match/GameManager.h"

namespace arena::test {
namespace {

struct VideoOffersTest : AdsTest {
  GameManager* gm = nullptr;

  void BuildMatch(GameManager::StatusNetwork network) {
    Scene::BuildScope build;
    Node::Create("AdManager")->AddComponent<AdManager>()->adUnitId = "unit";
    gm = Node::Create("GameManager")->AddComponent<GameManager>();
    gm->statusNetwork = network;
    gm->statusGame = GameManager::StatusGame::Playing;
    gm->timeGameplayText = Node::Create("Clock")->AddComponent<Label>();
    MatchScreens::BuildCommon(*gm);
    if (network == GameManager::StatusNetwork::Offline)
      MatchScreens::BuildOfflineResults(*gm);
    else
      MatchScreens::BuildOnlineResult(*gm);
  }
  // Presses an offer, watches its video to the end and closes it.
  void WatchThrough(Button* offer) {
    ASSERT_TRUE(offer->Interactable());
    offer->Click();
    WatchToTheEnd();
    Close();
  }
};

TEST_F(VideoOffersTest, OfflineTriple_PaysTwiceTheMatchMoneyMoreAndOnlyOnce) {
  Prefs::SetString("OfflineMode", "Level");
  Prefs::SetInt("Money", 7500);
  BuildMatch(GameManager::StatusNetwork::Offline);
  SetAds(0.0f);  // no video at first: the offer cannot be pressed
  Frames(1);
  gm->money = 38;
  gm->isOfflineWin = true;
  gm->statusGame = GameManager::StatusGame::End;
  Seconds(2.2f);
  Button* triple = ButtonAt("MatchCanvas/LevelResult/Window/ExtraMoney");
  ASSERT_NE(triple, nullptr);
  EXPECT_EQ(Prefs::GetInt("Money"), 7538);
  EXPECT_FALSE(triple->Interactable());
  SetAds(1.0f);
  Seconds(3);  // the failed load is tried again
  WatchThrough(triple);
  Seconds(1.05f);
  EXPECT_EQ(Prefs::GetInt("Money"), 7500 + 3 * 38);
  EXPECT_EQ(Text("MatchCanvas/LevelResult/Window/Money"), "MONEY: +114$");
  Seconds(3);
  EXPECT_TRUE(VideoReady()) << "the next video loaded";
  EXPECT_FALSE(triple->Interactable()) << "the money was tripled";
}

TEST_F(VideoOffersTest, OnlineDouble_PaysTheMatchRewardOnceMore) {
  Prefs::SetString("TypeGame", "IO Mode");
  Prefs::SetInt("Money", 100);
  BuildMatch(GameManager::StatusNetwork::Online);
  Seconds(1);
  ASSERT_TRUE(VideoReady());
  gm->isEndGame = true;
  Seconds(2.7f);
  EXPECT_EQ(Prefs::GetInt("Money"), 150);  // IO mode, no kills
  Button* x2 = ButtonAt("MatchCanvas/EndGameUI/Frame/Scroll/Content/Card/Buttons/DoubleMoney");
  ASSERT_NE(x2, nullptr);
  WatchThrough(x2);
  EXPECT_EQ(Prefs::GetInt("VideoAdRewarded"), 1);
  Seconds(1.6f);  // the payout, then the card's half second
  EXPECT_EQ(Prefs::GetInt("Money"), 200);
  EXPECT_FALSE(x2->Interactable());
  Seconds(3);
  EXPECT_EQ(Prefs::GetInt("Money"), 200);
}

}  // namespace
}  // namespace arena::test
