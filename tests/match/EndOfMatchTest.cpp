/*
 * These tests bring offline and online matches to their end and check the screens, the label texts
 * and the values left in Prefs. A test stores its mode and balances first, builds the match with
 * Offline() or Online(), then sets fields on gm and lets simulated time run. Offline results go
 * through EndAndShowResult(), while the online tests either fill the card directly or raise
 * isEndGame. Tests that loop over cases destroy the scene at the end of a pass, but Prefs outlive
 * it, so a pass must store again whatever it needs fresh.
 */
#include "MatchFlowScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace arena::test {
namespace {

using StatusGame = GameManager::StatusGame;

class EndOfMatchTest : public MatchFlowTest {
 protected:
  // Ends the match now and runs the banner out: the result shows.
  void EndAndShowResult() {
    // The wait is split around the banner's end: at 2.0 s the banner must still show, and the
    // extra 0.1 s carries the match past it, so callers can check the result screen at once.
    gm->statusGame = StatusGame::End;
    Seconds(2.0f);
    EXPECT_TRUE(Shown("MatchCanvas/Banner")) << "the banner lasts 2 s";
    Seconds(0.1f);
  }
  // The screen name is joined to "MatchCanvas/" and the found node is used without a null check,
  // so it must name an existing child of the canvas.
  EndGamePanel* Panel(const char* screen) {
    return Scene::Find(std::string("MatchCanvas/") + screen)->GetComponent<EndGamePanel>();
  }
};

TEST_F(EndOfMatchTest, LevelWin_PaysUnlocksTheNextLevelAndTriplesOnceByVideo) {
  Prefs::SetString("OfflineMode", "Level");
  Prefs::SetInt("Money", 7500);
  Prefs::SetInt("Level", 4);
  Offline();
  Frames(1);
  gm->money = 38;
  gm->isOfflineWin = true;
  EndAndShowResult();
  EXPECT_TRUE(Shown("MatchCanvas/LevelResult"));
  EXPECT_FALSE(Shown("MatchCanvas/SurvivalResult"));
  EXPECT_EQ(Panel("LevelResult")->statusEndGame, EndGamePanel::StatusEndGame::Win);
  EXPECT_EQ(Text("MatchCanvas/LevelResult/Window/Status"), "WIN!");
  EXPECT_EQ(Text("MatchCanvas/LevelResult/Window/Money"), "MONEY: +38$");
  // The offer is three times the match's money: 3 x 38 = 114.
  EXPECT_EQ(Text("MatchCanvas/LevelResult/Window/ExtraMoney/Offer"), "+114$");
  EXPECT_EQ(Prefs::GetInt("Money"), 7538);
  EXPECT_EQ(Prefs::GetInt("MoneyResult"), 38);
  EXPECT_EQ(Prefs::GetInt("Level"), 5);
  EXPECT_EQ(Prefs::GetInt("CountRateGame"), 1);
  Seconds(3);  // shown once: nothing more is paid
  EXPECT_EQ(Prefs::GetInt("Money"), 7538);

  Button* extra = Scene::Find("MatchCanvas/LevelResult/Window/ExtraMoney")->GetComponent<Button>();
  EXPECT_FALSE(extra->Interactable()) << "no video is loaded";
  // The button reads this stored answer while frames run, so one frame must pass before it accepts
  // the click.
  Prefs::SetString("RequestRewardAds", "OK");
  Frames(1);
  extra->Click();
  // The click stores 3 for this offer, where the online bonus button stores 1. The test then calls
  // the reward method itself, as no real video plays here.
  EXPECT_EQ(Prefs::GetInt("VideoAdRewarded"), 3);
  Panel("LevelResult")->WatchAdsX3Money();
  // The first 38 is already in the balance, so the reward adds the missing 76: 7538 + 76 = 7614,
  // which is 7500 + 114.
  EXPECT_EQ(Prefs::GetInt("Money"), 7500 + 114);
  EXPECT_EQ(Text("MatchCanvas/LevelResult/Window/Money"), "MONEY: +114$");
  EXPECT_FALSE(Scene::Find("MatchCanvas/LevelResult/Window/ExtraMoney")->GetComponent<Button>()->Interactable());
  // A second reward call must leave the balance at 7614, whatever the button's state.
  Panel("LevelResult")->WatchAdsX3Money();
  EXPECT_EQ(Prefs::GetInt("Money"), 7500 + 114);
}

TEST_F(EndOfMatchTest, LevelLoss_PaysButKeepsTheLevel) {
  Prefs::SetString("OfflineMode", "Level");
  Prefs::SetInt("Level", 4);
  Offline();
  Frames(1);
  // isOfflineWin is left alone here, and the result is then a loss. No Money was stored either, so
  // the balance ends at exactly these 6.
  gm->money = 6;
  EndAndShowResult();
  EXPECT_EQ(Text("MatchCanvas/LevelResult/Window/Status"), "LOSE!");
  EXPECT_EQ(Prefs::GetInt("Money"), 6);
  EXPECT_EQ(Prefs::GetInt("Level"), 4);
  EXPECT_TRUE(Shown("MatchCanvas/LevelResult/Window/ExtraMoney")) << "6$ can be tripled";
}

TEST_F(EndOfMatchTest, LevelLoss_WithNoMoneyOffersNoVideo) {
  Prefs::SetString("OfflineMode", "Level");
  // A video is available, so it is the zero money that hides the offer, not a missing video.
  Prefs::SetString("RequestRewardAds", "OK");
  Offline();
  Frames(1);
  gm->money = 0;
  EndAndShowResult();
  EXPECT_EQ(Text("MatchCanvas/LevelResult/Window/Money"), "MONEY: +0$");
  EXPECT_FALSE(Shown("MatchCanvas/LevelResult/Window/ExtraMoney")) << "tripling nothing is no offer";
  EXPECT_TRUE(Shown("MatchCanvas/LevelResult/Window/Home"));
  EXPECT_TRUE(Shown("MatchCanvas/LevelResult/Window/Retry"));
}

// The buttons that show sit side by side around the card's centre: HOME and RETRY alone share
// the middle, a card with the video offer keeps its three places.
TEST_F(EndOfMatchTest, LevelLoss_TheButtonsThatShowAreCentred) {
  struct Case {
    int money;
    // The x is an offset from the window's centre, not a screen position.
    std::vector<std::pair<const char*, float>> shown;  // left to right, with the centre's x
  };
  // Neighbouring buttons are 330 apart in both layouts. Two of them sit half a step either side of
  // the centre, at -165 and 165; three sit at -330, 0 and 330, which moves Home from -165 to 0
  // once the offer shows.
  const Case cases[] = {{0, {{"Home", -165}, {"Retry", 165}}}, {6, {{"ExtraMoney", -330}, {"Home", 0}, {"Retry", 330}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    Prefs::SetString("OfflineMode", "Level");
    Offline();
    Frames(1);
    gm->money = c.money;
    EndAndShowResult();
    ASSERT_EQ(Text("MatchCanvas/LevelResult/Window/Status"), "LOSE!");
    const std::string window = "MatchCanvas/LevelResult/Window";
    EXPECT_EQ(Shown((window + "/ExtraMoney").c_str()), c.money > 0);
    // Measuring from the window's own centre keeps the expected offsets independent of where the
    // window lies on the canvas.
    const float middle = Scene::Find(window)->GetComponent<RectTransform>()->Rect().Center().x;
    for (const auto& [name, x] : c.shown) {
      const std::string path = window + "/" + name;
      ASSERT_TRUE(Shown(path.c_str())) << name;
      const UiRect rect = Scene::Find(path)->GetComponent<RectTransform>()->Rect();
      EXPECT_NEAR(rect.Center().x - middle, x, 0.5f) << name;
    }
    // The next case builds the same node paths again, so this scene must be gone before its
    // lookups.
    Scene::DestroyEverything();
  }
}

TEST_F(EndOfMatchTest, SurvivalResult_ShowsTimeAndKillsAndKeepsTheLevel) {
  Prefs::SetString("OfflineMode", "Survival");
  Prefs::SetInt("Level", 2);
  Offline();
  gm->typeOffline = GameManager::TypeOffline::Survival;
  Frames(1);
  // The fraction is dropped, not rounded: 125.7 s is 2 minutes and 5 whole seconds, shown as
  // 02:05. The kill counts below are padded to three digits.
  gm->timePlayingGameOffline = 125.7f;
  gm->zombieKilled = 7;
  gm->bossKilled = 1;
  gm->money = 24;
  EndAndShowResult();
  EXPECT_FALSE(Shown("MatchCanvas/LevelResult"));
  ASSERT_TRUE(Shown("MatchCanvas/SurvivalResult"));
  EXPECT_EQ(Text("MatchCanvas/SurvivalResult/Window/Time/Value"), "02:05");
  EXPECT_EQ(Text("MatchCanvas/SurvivalResult/Window/Zombies/Value"), "007");
  EXPECT_EQ(Text("MatchCanvas/SurvivalResult/Window/Bosses/Value"), "001");
  EXPECT_EQ(Text("MatchCanvas/SurvivalResult/Window/Money"), "MONEY: +24$");
  EXPECT_EQ(Prefs::GetInt("Money"), 24);
  EXPECT_EQ(Prefs::GetInt("Level"), 2);
}

// Beside HOME the way on: NEXT LEVEL after a win, RETRY after a loss; the stars follow the
// result (none lit over LOSE!).
TEST_F(EndOfMatchTest, LevelResult_NextAfterAWinRetryAfterALossStarsByTheResult) {
  // A loss gets no stars even at 120 of 120. For a win the share decides: the full 120 gives
  // three, half gives two and a quarter gives one.
  EXPECT_EQ(EndGamePanel::StarsFor(false, 120, 120), 0);
  EXPECT_EQ(EndGamePanel::StarsFor(true, 120, 120), 3);
  EXPECT_EQ(EndGamePanel::StarsFor(true, 60, 120), 2);
  EXPECT_EQ(EndGamePanel::StarsFor(true, 30, 120), 1);
  // The Next and Retry buttons load this scene by name, so an empty one is registered unless the
  // name is already taken.
  if (!Scene::HasScene("GameplayOffline")) Scene::RegisterScene("GameplayOffline", [] {});
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "loss");
    Prefs::SetString("OfflineMode", "Level");
    Offline();
    Frames(1);
    gm->isOfflineWin = win;
    EndAndShowResult();
    EXPECT_TRUE(Shown("MatchCanvas/LevelResult/Window/Home"));
    EXPECT_EQ(Shown("MatchCanvas/LevelResult/Window/Next"), win);
    EXPECT_EQ(Shown("MatchCanvas/LevelResult/Window/Retry"), !win);
    int lit = 0;
    for (int i = 0; i < 3; ++i) {
      const glm::vec4 c =
          Scene::Find("MatchCanvas/LevelResult/Window/Stars/Star" + std::to_string(i))->GetComponent<Image>()->Color();
      // A star counts as lit by its colour: the red channel must be above 0.9.
      lit += c.r > 0.9f ? 1 : 0;
    }
    EXPECT_EQ(lit, win ? 3 : 0) << "no fighter in this scene: a win counts as unhurt";
    Scene::Find(win ? "MatchCanvas/LevelResult/Window/Next" : "MatchCanvas/LevelResult/Window/Retry")
        ->GetComponent<Button>()
        ->Click();
    Seconds(2.2f);
    EXPECT_EQ(Scene::ActiveSceneName(), "GameplayOffline") << "both load the offline match";
    Scene::DestroyEverything();
  }
}

// The Survival result keeps the longest run: a shorter run shows the best one kept.
TEST_F(EndOfMatchTest, SurvivalResult_ShowsTheBestTimeKept) {
  // The order matters. The first run stores 125.7 as the best, and the shorter 61.0 must then
  // leave it alone, so both passes expect 02:05. This works because Prefs survive the scene's
  // destruction between them.
  for (float run : {125.7f, 61.0f}) {
    SCOPED_TRACE(run);
    Prefs::SetString("OfflineMode", "Survival");
    Offline();
    gm->typeOffline = GameManager::TypeOffline::Survival;
    Frames(1);
    gm->timePlayingGameOffline = run;
    EndAndShowResult();
    EXPECT_EQ(Text("MatchCanvas/SurvivalResult/Window/Best/Value"), "02:05");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("BestSurvivalTime"), 125.7f);
    EXPECT_TRUE(Shown("MatchCanvas/SurvivalResult/Window/Retry"));
    Scene::DestroyEverything();
  }
}

TEST_F(EndOfMatchTest, OnlineCard_FollowsTheModeTable) {
  struct Case {
    const char* mode;
    // k is the player's own count, given to Fighter() and expected back on the card. place goes
    // into gm->position and stays 0 in the Solo and Deathmatch rows, whose place text does not
    // follow it.
    int k, place, score1, score2;
    const char* title;
    // badge is the index of the one active node among the card's first three children, gold the
    // expected goldReceive, and change the difference added to Elo.
    int badge, gold, change;
    const char *placeText, *changeText;
  };
  // In the Deathmatch rows a count of 3 ranks between the other fighters' 5 and 1, hence 2ND in
  // both. The team score decides the rest: 10 to 10 still gives badge 0 and +12, while 9 to 10
  // gives badge 1 and -7.
  const Case cases[] = {
      {"Solo Mode", 5, 0, 0, 0, "SOLO MODE", 0, 100, 5, "1ST", "+5"},
      {"Solo Mode", 2, 0, 0, 0, "SOLO MODE", 1, 50, -3, "2ND", "-3"},
      {"Deathmatch Mode", 3, 0, 10, 10, "DEATHMATCH", 0, 260, 12, "2ND", "+12"},
      {"Deathmatch Mode", 3, 0, 9, 10, "DEATHMATCH", 1, 110, -7, "2ND", "-7"},
      {"Battle Royale Mode", 0, 8, 0, 0, "BATTLE ROYALE", 2, 90, -20, "8TH", "-20"},
      {"Battle Royale Mode", 2, 1, 0, 0, "BATTLE ROYALE", 2, 410, 29, "1ST", "+29"},
      {"IO Mode", 1, 11, 0, 0, "IO MODE", 2, 70, -2, "11TH", "-2"},
      {"IO Mode", 12, 3, 0, 0, "IO MODE", 2, 290, 20, "3RD", "+20"},
  };
  const char* card = "MatchCanvas/EndGameUI/Frame/Scroll/Content/Card";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " k=" + std::to_string(c.k));
    Prefs::SetString("TypeGame", c.mode);
    // Filling the card writes the new rating back, so each row starts again from 1000. Without
    // this the second row would begin at 1005.
    Prefs::SetInt("Elo", 1000);
    Online();
    // The character id indexes this list from zero, so idCharacter 2 must put texture 13 on the
    // card.
    gm->listAvatarTexture = {11, 12, 13};
    Player* me = Fighter(c.k);
    me->idCharacter = 2;
    me->namePlayer = "Aria";
    gm->mainPlayer = me;
    Fighter(5);  // two more fighters for the Deathmatch ranking
    Fighter(1);
    gm->position = c.place;
    gm->scoreTeam1 = c.score1;
    gm->scoreTeam2 = c.score2;
    Frames(1);
    // The card is filled by a direct call, so no banner has to run out first.
    Node* n = gm->FillOnlineResultCard();
    // The checks below reach the labels by child index, so they depend on the order of the card's
    // children; moving a child means updating these indices.
    ASSERT_EQ(n, Scene::Find(card));
    EXPECT_EQ(gm->goldReceive, c.gold);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(n->GetChild(i)->ActiveSelf(), i == c.badge) << "badge " << i;
    EXPECT_EQ(n->GetChild(3)->GetComponent<Image>()->Texture(), 13u);
    EXPECT_EQ(n->GetChild(3)->GetChild(0)->GetChild(0)->GetComponent<Label>()->Text(), "Aria");
    EXPECT_EQ(n->GetChild(5)->GetChild(0)->GetChild(0)->GetComponent<Label>()->Text(), c.title);
    EXPECT_EQ(n->GetChild(6)->GetChild(1)->GetComponent<Label>()->Text(), c.placeText);
    EXPECT_EQ(n->GetChild(7)->GetChild(1)->GetComponent<Label>()->Text(), std::to_string(c.k));
    EXPECT_EQ(n->GetChild(10)->GetChild(1)->GetChild(0)->GetChild(2)->GetComponent<Label>()->Text(),
              std::to_string(c.gold));
    EXPECT_EQ(Prefs::GetInt("Elo"), 1000 + c.change);
    EXPECT_EQ(n->GetChild(12)->GetChild(1)->GetComponent<Label>()->Text(), std::to_string(1000 + c.change));
    EXPECT_EQ(n->GetChild(13)->GetChild(0)->GetComponent<Label>()->Text(), c.changeText);
    Scene::DestroyEverything();
  }
  // 11 takes TH, not the ST its last digit would suggest.
  EXPECT_EQ(GameManager::PlaceText(4), "4TH");
  EXPECT_EQ(GameManager::PlaceText(11), "11TH");
}

// The online end: banner, then the card and the payout half a second later; the bonus
// video pays the same again and shows the marker and the doubled amount.
TEST_F(EndOfMatchTest, OnlinePayout_ComesHalfASecondAfterTheCardAndOnceMoreWithTheBonus) {
  Prefs::SetString("TypeGame", "IO Mode");
  Prefs::SetString("RequestRewardAds", "OK");
  Prefs::SetInt("Money", 100);
  Online();
  gm->mainPlayer = Fighter(1);
  Frames(1);
  // The online end is started by this flag, where the offline tests set statusGame.
  gm->isEndGame = true;
  // This is just past the 2 s banner: the card is up, but the balance is still 100.
  Seconds(2.1f);
  EXPECT_TRUE(Shown("MatchCanvas/EndGameUI"));
  EXPECT_EQ(Prefs::GetInt("CountRateGame"), 1);
  EXPECT_EQ(Prefs::GetInt("Money"), 100);
  Seconds(0.5f);
  // One kill in IO Mode earns 70, so 100 becomes 170.
  EXPECT_EQ(Prefs::GetInt("Money"), 170);
  const char* box = "MatchCanvas/EndGameUI/Frame/Scroll/Content/Card/Money/Row/Box";
  Node* x2 = Scene::Find("MatchCanvas/EndGameUI/Frame/Scroll/Content/Card/Buttons/DoubleMoney");
  EXPECT_TRUE(x2->GetComponent<Button>()->Interactable()) << "a video is loaded";
  EXPECT_FALSE(Scene::Find(box)->GetChild(1)->ActiveSelf());
  x2->GetComponent<Button>()->Click();
  EXPECT_EQ(Prefs::GetInt("VideoAdRewarded"), 1);
  gm->HandleWathAdsToClaimX2();
  Seconds(0.6f);
  // The bonus pays the same 70 again, giving 240, while the card's label shows both payments
  // together: 2 x 70 = 140.
  EXPECT_EQ(Prefs::GetInt("Money"), 240);
  EXPECT_TRUE(Scene::Find(box)->GetChild(1)->ActiveSelf());
  EXPECT_EQ(Scene::Find(box)->GetChild(2)->GetComponent<Label>()->Text(), "140");
  EXPECT_FALSE(x2->GetComponent<Button>()->Interactable());
}

TEST_F(EndOfMatchTest, Pause_FreezesOfflinePlayAndBothLeaveButtonsRestoreTime) {
  for (int leave = 0; leave < 2; ++leave) {
    SCOPED_TRACE(leave == 0 ? "home" : "restart");
    Offline();
    Frames(1);
    gm->PanelSetting();
    EXPECT_TRUE(Shown("MatchCanvas/PausePanel"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const float clock = gm->timePlayingGameOffline;
    // Of the three enemies asked for, one is logged despite the pause; the other two must not
    // follow while the time scale is 0.
    gm->CreateMultiZombie(3);
    Seconds(3);
    EXPECT_EQ(gm->timePlayingGameOffline, clock) << "the clock is frozen";
    EXPECT_EQ(SpawnLog().size(), 1u) << "the enemy stream waits";
    if (leave == 0)
      gm->ButtonReturnHome();
    else
      gm->ButtonRestart();
    // The time scale is global, so leaving the match at 0 would freeze whatever runs next.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Image* overlay = gm->bgTranstation.Get();
    EXPECT_TRUE(overlay->GetNode()->ActiveInHierarchy());
    Seconds(1);
    // One second after leaving, the overlay's fade is halfway.
    EXPECT_NEAR(overlay->Color().a, 0.5f, 0.05f);
    Scene::DestroyEverything();
    // The spawn log is not part of the scene, so it is emptied by hand; otherwise the second pass
    // would count the first pass's enemy too.
    SpawnLog().clear();
  }
  // Online never freezes.
  Online();
  Frames(1);
  gm->PanelSetting();
  EXPECT_TRUE(Shown("MatchCanvas/PausePanel"));
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(EndOfMatchTest, Resume_HidesThePausePanelAndRunsOn) {
  Offline();
  Frames(1);
  gm->PanelSetting();
  gm->ButtonResume();
  EXPECT_FALSE(Shown("MatchCanvas/PausePanel"));
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// The scene opens under a black overlay that clears over 2 s; the avatar group hides after
// 0.2 s and the main light comes on.
TEST_F(EndOfMatchTest, SceneStart_FadesInAndHidesTheAvatarGroup) {
  // The light must exist before Offline(), after which gm already points at it. It starts switched
  // off so that its coming on can be seen.
  Node* sun = Node::Create("Sun");
  sun->SetActive(false);
  Offline();
  EXPECT_EQ(gm->mainDirectionLight.Get(), sun);
  Image* overlay = gm->bgTranstation.Get();
  Frames(1);
  EXPECT_TRUE(overlay->GetNode()->ActiveInHierarchy());
  EXPECT_TRUE(gm->listAvatarGO->ActiveSelf());
  Seconds(0.25f);
  EXPECT_FALSE(gm->listAvatarGO->ActiveSelf());
  EXPECT_TRUE(sun->ActiveSelf());
  // With the 0.25 s above this makes one second, half of the 2 s fade, so alpha is near 0.5. The
  // last 1.1 s goes past its end.
  Seconds(0.75f);
  EXPECT_NEAR(overlay->Color().a, 0.5f, 0.05f);
  Seconds(1.1f);
  EXPECT_FALSE(overlay->GetNode()->ActiveInHierarchy());
}

}  // namespace
}  // namespace arena::test
