/*
 * Checks the generated opponents, the campaign, league, training and reward pages, and the duel
 * results that move progress on. Most tests write progress into the preferences, open a page
 * through its menu button, and compare texts, bar widths, tints and button states with it. The
 * pages pick up stored progress when they are opened, so a test that changes it later closes and
 * reopens the page, loads the menu again, or asks the reward page to refresh. Chapters, stages,
 * rounds and characters are stored from 0 and shown from 1.
 */
#include "MenuTestScene.h"
#include "platform/ui/ScrollRect.h"
#include "save/HandleDatabase.h"
#include "save/PrefsKeys.h"

namespace arena::test {
namespace {

TEST_F(MenuTest, MenuScene_GeneratesTheOpponentsOnceWithItsTables) {
  LoadMenu();
  HandleDatabase* db = HandleDatabase::Instance;
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(Prefs::GetString("FirstCreateDatabaseCampaign"), "OK");
  EXPECT_EQ(Prefs::GetString("FirstCreateDatabaseLeague"), "OK");
  EXPECT_EQ(db->ReturnHPEnemy("Chapter0Stage0", 0), db->listStartHP[0]);
  // This power is kept to compare after the second load: opponents generated anew could differ
  // from it, and the first stage's opponent must be weaker.
  const int cp = db->ReturnCPEnemy("Chapter5Stage9", 9);
  EXPECT_GT(cp, db->ReturnCPEnemy("Chapter0Stage0", 0));
  LoadMenu();  // entering the menu again keeps them
  EXPECT_EQ(HandleDatabase::Instance->ReturnCPEnemy("Chapter5Stage9", 9), cp);
}

}  // namespace
}  // namespace arena::test

#include "menus/CampaignPage.h"
#include "menus/LeaguePage.h"
#include "menus/RewardPage.h"
#include "menus/TrainingPage.h"
#include "platform/ui/Image.h"

namespace arena::test {
namespace {

// Adds to the menu fixture the steps the page tests share: opening and closing a page by its
// buttons, reading tints and widths, and marking stages as cleared. It stores a given player name,
// so the name panel does not lie over the menu.
struct PagesTest : MenuTest {
  void SetUp() override {
    // The base set-up empties the preferences, so it has to run before the player name is stored.
    MenuTest::SetUp();
    Prefs::SetString("FirstPlayername", "OK");
  }
  // Opens a page from its menu button.
  template <class Page>
  Page* Open(const char* button, const char* page) {
    ButtonAt((std::string("Canvas/Progression/") + button).c_str())->Click();
    Node* n = Scene::Find(std::string("Pages/") + page);
    // A page that did not become active gives nullptr, so a caller's ASSERT_NE separates a button
    // that failed to open its page from a page with wrong contents.
    return n && n->ActiveInHierarchy() ? n->GetComponent<Page>() : nullptr;
  }
  void Close(const char* page) { ButtonAt((std::string("Pages/") + page + "/Back").c_str())->Click(); }
  static bool Interactable(const std::string& path) {
    Button* b = ButtonAt(path.c_str());
    // A missing node or button also reads as not interactable.
    return b && b->IsInteractable();
  }
  static glm::vec4 Tint(const std::string& path) { return Scene::Find(path)->GetComponent<Image>()->Color(); }
  static float Width(const std::string& path) { return Scene::Find(path)->GetComponent<RectTransform>()->Width(); }
  static void ClearStages(int ch, int from, int to) {
    // Both ends are included, so 0 to 3 clears four stages. The chapter's own clear mark is not
    // written, and an open page is not refreshed.
    for (int s = from; s <= to; ++s) Prefs::SetString(PrefsKeys::ChapterStageClear(ch, s), "OK");
  }
};

constexpr const char* kCampaign = "Pages/CampaignPage/";
const glm::vec4 kWhite{1, 1, 1, 1};

TEST_F(PagesTest, Campaign_WithNoProgressOpensOnTheFirstStageWithEverythingLocked) {
  LoadMenu();
  CampaignPage* page = Open<CampaignPage>("Campaign", "CampaignPage");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->currentChapter, 0);
  EXPECT_EQ(Text("Pages/CampaignPage/Stage"), "STAGE 1");
  EXPECT_FALSE(Interactable(std::string(kCampaign) + "Next"));
  EXPECT_FALSE(Interactable(std::string(kCampaign) + "Previous"));
  EXPECT_FALSE(Active("Pages/CampaignPage/Stamp"));
  for (int ch = 0; ch < 6; ++ch) {
    const std::string entry = std::string(kCampaign) + "Chapters/Content/Chapter" + std::to_string(ch);
    EXPECT_EQ(Interactable(entry), ch == 0) << ch;
    EXPECT_EQ(Active((entry + "/Highlight").c_str()), ch == 0);
    if (ch > 0) {
      // Locked chapters have their picture darkened to 100 of 255; the first chapter is open from
      // the start and is left out of this check.
      EXPECT_FLOAT_EQ(Tint(entry + "/Picture").r, 100.0f / 255.0f);
    }
    EXPECT_FLOAT_EQ(Width(entry + "/Picture/Bar"), 0);
    EXPECT_EQ(Text((entry + "/Picture/Percent").c_str()), "0%");
  }
  // The player's character without records: LV.1, 0 CP, eight locks.
  EXPECT_EQ(Text("Pages/CampaignPage/PlayerInfo/Stats/Level"), "LV.1");
  EXPECT_EQ(Text("Pages/CampaignPage/PlayerInfo/Stats/Power"), "0 CP");
  for (const char* row : {"Equipment", "Runes"})
    for (int k = 0; k < 4; ++k) {
      const std::string slot = std::string(kCampaign) + "PlayerInfo/Slots/" + row + "/List/Slot" + std::to_string(k);
      // A player slot without a record shows its lock alone, with neither frame nor item. The
      // opponent's slots further down differ: open but empty, they show the frame without an item.
      EXPECT_TRUE(Active((slot + "/Lock").c_str()));
      EXPECT_FALSE(Active((slot + "/Frame").c_str()));
      EXPECT_FALSE(Active((slot + "/Item").c_str()));
    }
  // The opponent of chapter 1, stage 1: character 3, level 0, no items, every slot open.
  HandleDatabase* db = HandleDatabase::Instance;
  EXPECT_EQ(Text("Pages/CampaignPage/EnemyPortrait/Picture/TitleBar"), "CHARACTER #4");
  EXPECT_EQ(Text("Pages/CampaignPage/EnemyInfo/Stats/Level"), "LV.1");
  EXPECT_EQ(Text("Pages/CampaignPage/EnemyInfo/Stats/Power"),
            std::to_string(db->ReturnCPEnemy("Chapter0Stage0", 0)) + " CP");
  EXPECT_TRUE(Active("Pages/CampaignPage/EnemyInfo/Slots/Runes/List/Slot3/Frame"));
  EXPECT_FALSE(Active("Pages/CampaignPage/EnemyInfo/Slots/Runes/List/Slot3/Item"));
  EXPECT_EQ(Prefs::GetInt("CurrentStage"), 0);
}

TEST_F(PagesTest, Campaign_StepsThroughStagesAndOpensTheNextChapterWhenCleared) {
  ClearStages(0, 0, 3);
  LoadMenu();
  CampaignPage* page = Open<CampaignPage>("Campaign", "CampaignPage");
  ASSERT_NE(page, nullptr);
  // Stages 0 to 3 are cleared, so the page opens on index 4, the first one not cleared. Next is
  // off there because that stage has not been won.
  EXPECT_EQ(Text("Pages/CampaignPage/Stage"), "STAGE 5");
  EXPECT_TRUE(Interactable(std::string(kCampaign) + "Previous"));
  EXPECT_FALSE(Interactable(std::string(kCampaign) + "Next"));
  EXPECT_EQ(Text("Pages/CampaignPage/Chapters/Content/Chapter0/Picture/Percent"), "40%");
  // Four of ten stages are 40%, and 154 is 40% of a full bar of 385.
  EXPECT_FLOAT_EQ(Width("Pages/CampaignPage/Chapters/Content/Chapter0/Picture/Bar"), 154);
  ButtonAt("Pages/CampaignPage/Previous")->Click();
  EXPECT_EQ(Text("Pages/CampaignPage/Stage"), "STAGE 4");
  EXPECT_TRUE(Interactable(std::string(kCampaign) + "Next"));
  EXPECT_TRUE(Active("Pages/CampaignPage/Stamp"));
  // Stepping stores the stage at once, as an index: stage 4 on the page is 3 in the preferences.
  // Its opponent has level 3 and is shown as LV.4.
  EXPECT_EQ(Prefs::GetInt("CurrentStage"), 3);
  EXPECT_EQ(Text("Pages/CampaignPage/EnemyInfo/Stats/Level"), "LV.4");
  ButtonAt("Pages/CampaignPage/Next")->Click();
  EXPECT_EQ(Text("Pages/CampaignPage/Stage"), "STAGE 5");
  // Stepping wraps around at both ends.
  page->currentStage = 0;
  // The methods are called directly because the wrap goes past the range the buttons allow: index
  // 0 steps back to 9, and 9 steps on to 0 even though Next is off.
  page->ButtonPreviosStage();
  EXPECT_EQ(page->currentStage, 9);
  EXPECT_FALSE(Interactable(std::string(kCampaign) + "Next"));
  page->ButtonNextStage();
  EXPECT_EQ(page->currentStage, 0);
  Close("CampaignPage");

  // These six complete the ten stages of the chapter while the page is closed, so the chapter's
  // clear mark appears only when the page is opened again.
  ClearStages(0, 4, 9);
  EXPECT_EQ(Prefs::GetString("Chapter0Clear"), "");  // set when the page next looks
  page = Open<CampaignPage>("Campaign", "CampaignPage");
  EXPECT_EQ(Prefs::GetString("Chapter0Clear"), "OK");
  // With no uncleared stage left to open on, the page shows the first one.
  EXPECT_EQ(Text("Pages/CampaignPage/Stage"), "STAGE 1");
  EXPECT_EQ(Text("Pages/CampaignPage/Chapters/Content/Chapter0/Picture/Percent"), "100%");
  EXPECT_TRUE(Active("Pages/CampaignPage/Chapters/Content/Chapter0/Cleared"));
  EXPECT_TRUE(Interactable(std::string(kCampaign) + "Chapters/Content/Chapter1"));
  EXPECT_EQ(Tint(std::string(kCampaign) + "Chapters/Content/Chapter1/Picture"), kWhite);
  // Clearing a chapter opens just the next one; chapter index 2 still waits for index 1.
  EXPECT_FALSE(Interactable(std::string(kCampaign) + "Chapters/Content/Chapter2"));
  ButtonAt("Pages/CampaignPage/Chapters/Content/Chapter1")->Click();
  EXPECT_EQ(Prefs::GetInt("CurrentChapter"), 1);
  EXPECT_TRUE(Active("Pages/CampaignPage/Chapters/Content/Chapter1/Highlight"));
  EXPECT_FALSE(Active("Pages/CampaignPage/Chapters/Content/Chapter0/Highlight"));
  EXPECT_EQ(Text("Pages/CampaignPage/EnemyInfo/Stats/Level"), "LV.2");  // chapter 1, stage 0: level 1

  // A damaged chapter number shows chapter 1.
  Close("CampaignPage");
  Prefs::SetInt("CurrentChapter", 42);
  page = Open<CampaignPage>("Campaign", "CampaignPage");
  EXPECT_EQ(page->currentChapter, 0);
}

TEST_F(PagesTest, League_HidesOpponentsNotYetReached) {
  LoadMenu();
  HandleDatabase* db = HandleDatabase::Instance;
  const std::string ladder = "Pages/LeaguePage/Ladder/Content/Round";
  struct Case {
    int stored, round;
    float bar;
  };
  // The bar is the round's share of six on a width of 240, so round 3 gives 3 / 6 * 240 = 120. The
  // values -1 and 17 lie outside the ladder and are shown as round 0.
  for (const Case& c : {Case{0, 0, 0.0f}, Case{3, 3, 120.0f}, Case{-1, 0, 0.0f}, Case{17, 0, 0.0f}}) {
    // The round is stored before the page is opened, and the page is closed at the end of each
    // case, so each opening reads the new value.
    Prefs::SetInt("CurrentRound", c.stored);
    LeaguePage* page = Open<LeaguePage>("League", "LeaguePage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentRound, c.round);
    EXPECT_FLOAT_EQ(Width("Pages/LeaguePage/Progress/Bar"), c.bar);
    for (int i = 0; i < 6; ++i) {
      const std::string entry = ladder + std::to_string(i);
      const int character = db->ReturnIDCharacterEnemy("League" + std::to_string(i), i);
      EXPECT_EQ(Active((entry + "/Highlight").c_str()), i == c.round);
      EXPECT_EQ(Active((entry + "/Beaten").c_str()), i < c.round);
      const glm::vec4 tint = Tint(entry + "/Picture");
      // Each entry is in one of three states: the current opponent in full colour, those already
      // beaten darkened, and those ahead tinted black with the name replaced by question marks.
      if (i == c.round) {
        EXPECT_EQ(tint, kWhite);
      }
      if (i < c.round) {
        EXPECT_FLOAT_EQ(tint.r, 100.0f / 255.0f);
      }
      if (i > c.round) {
        EXPECT_EQ(tint, glm::vec4(0, 0, 0, 1));
        EXPECT_EQ(Text((entry + "/Picture/TitleBar").c_str()), "???????");
      } else {
        EXPECT_EQ(Text((entry + "/Picture/TitleBar").c_str()), "CHARACTER #" + std::to_string(character + 1));
      }
    }
    const std::string name = "League" + std::to_string(c.round);
    EXPECT_EQ(Text("Pages/LeaguePage/EnemyInfo/Stats/Power"), std::to_string(db->ReturnCPEnemy(name, c.round)) + " CP");
    // The opponent's level is twice the round plus one, and the label adds one more: round 3 has
    // level 7 and reads LV.8.
    EXPECT_EQ(Text("Pages/LeaguePage/EnemyInfo/Stats/Level"), "LV." + std::to_string(2 * c.round + 2));
    Close("LeaguePage");
  }
  EXPECT_EQ(Prefs::GetInt("CurrentRound"), 17);  // a damaged round is shown as round 1, not rewritten
}

TEST_F(PagesTest, Training_StoresEachChoiceAtOnceAndReopensOnTheFirstChoices) {
  LoadMenu();
  TrainingPage* page = Open<TrainingPage>("Training", "TrainingPage");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text("Pages/TrainingPage/StageBlock/Label"), "STAGE #1");
  EXPECT_TRUE(Active("Pages/TrainingPage/Difficulty/EASY/Highlight"));
  EXPECT_TRUE(Active("Pages/TrainingPage/Opponents/Content/Opponent0/Highlight"));
  ButtonAt("Pages/TrainingPage/Opponents/Content/Opponent7")->Click();
  EXPECT_EQ(Prefs::GetInt("IDEnemyTraining"), 7);
  EXPECT_EQ(Text("Pages/TrainingPage/EnemyPortrait/Picture/TitleBar"), "CHARACTER #8");
  EXPECT_TRUE(Active("Pages/TrainingPage/Opponents/Content/Opponent7/Highlight"));
  EXPECT_FALSE(Active("Pages/TrainingPage/Opponents/Content/Opponent0/Highlight"));
  ButtonAt("Pages/TrainingPage/Difficulty/HARD")->Click();
  EXPECT_EQ(Prefs::GetInt("LevelAI"), 2);
  EXPECT_TRUE(Active("Pages/TrainingPage/Difficulty/HARD/Highlight"));
  EXPECT_FALSE(Active("Pages/TrainingPage/Difficulty/EASY/Highlight"));
  const int arenas = static_cast<int>(page->listStageSprite.size());
  // With a single arena the step below would come straight back to the first one, so the checks
  // for the second need at least two.
  ASSERT_GE(arenas, 2);
  ButtonAt("Pages/TrainingPage/StageBlock/NextArena")->Click();
  EXPECT_EQ(Prefs::GetInt("CurrentMap"), 1);
  EXPECT_EQ(Text("Pages/TrainingPage/StageBlock/Label"), "STAGE #2");
  // One step has already been taken, so the number of arenas minus one completes the circle: with
  // three arenas, 1 goes to 2 and then to 0.
  for (int i = 1; i < arenas; ++i) page->ButtonSelectStage();
  EXPECT_EQ(Text("Pages/TrainingPage/StageBlock/Label"), "STAGE #1");  // cycled round
  // Moves the arena off 0 again, so that all three stored choices differ from their first values
  // before the page is reopened and must put them back.
  ButtonAt("Pages/TrainingPage/StageBlock/NextArena")->Click();
  Close("TrainingPage");
  Open<TrainingPage>("Training", "TrainingPage");
  EXPECT_EQ(Prefs::GetInt("CurrentMap"), 0);
  EXPECT_EQ(Prefs::GetInt("IDEnemyTraining"), 0);
  EXPECT_EQ(Prefs::GetInt("LevelAI"), 0);
  EXPECT_EQ(Text("Pages/TrainingPage/EnemyPortrait/Picture/TitleBar"), "CHARACTER #1");
}

TEST_F(PagesTest, Rewards_ShowProgressAndPayEachEarnedPrizeOnce) {
  // Seven cleared stages earn the first prize, whose progress stops at its goal of 5/5, but not
  // the second, which stands at 7/10.
  ClearStages(0, 0, 6);
  // Both indices count from 0: character 1 is the second row, and round 2 is the third round,
  // which earns the row's Prize2.
  Prefs::SetString("Character1RoundOfLeague2Clear", "OK");
  LoadMenu();
  const int money = Prefs::GetInt("Money"), gems = Prefs::GetInt("Gem");
  RewardPage* page = Open<RewardPage>("Rewards", "RewardPage");
  ASSERT_NE(page, nullptr);
  const std::string row0 = "Pages/RewardPage/Rows/Content/Row0/Prizes/";
  const std::string row1 = "Pages/RewardPage/Rows/Content/Row1/Prizes/";
  EXPECT_EQ(Text((row0 + "Prize0/Progress/Track").c_str()), "5/5");
  EXPECT_TRUE(Active((row0 + "Prize0/Claim").c_str()));
  EXPECT_FALSE(Active((row0 + "Prize0/Progress").c_str()));
  EXPECT_TRUE(Interactable(row0 + "Prize0/Claim/Button"));
  EXPECT_EQ(Tint(row0 + "Prize0"), page->lightBackground);
  EXPECT_EQ(Text((row0 + "Prize1/Progress/Track").c_str()), "7/10");
  EXPECT_FLOAT_EQ(Width(row0 + "Prize1/Progress/Track/Bar"), 344 * 0.7f);
  EXPECT_FALSE(Active((row0 + "Prize1/Claim").c_str()));
  EXPECT_EQ(Tint(row0 + "Prize1"), page->normalBackground);
  EXPECT_EQ(Text((row0 + "Prize2/Progress/Track").c_str()), "0/1");
  EXPECT_TRUE(Interactable(row1 + "Prize2/Claim/Button"));  // round 3 won with character 2
  EXPECT_EQ(Text((row1 + "Prize0/Chapter").c_str()), "CHAPTER #2");
  EXPECT_EQ(Text((row1 + "Prize0/Portrait/Picture/TitleBar").c_str()), "CHARACTER #2");

  // Two presses in one frame pay once.
  Button* claim = ButtonAt((row0 + "Prize0/Claim/Button").c_str());
  claim->Click();
  claim->Click();
  // This call goes around the button, so switching the button off is not enough to keep a prize
  // from being paid twice; the claim itself has to refuse one already marked.
  page->ButtonClaimReward(0);
  EXPECT_EQ(Prefs::GetInt("Money"), money + 2000);
  EXPECT_EQ(Prefs::GetString("Reward0"), "OK");
  EXPECT_TRUE(Active("Pages/RewardPage/RewardPopup"));
  EXPECT_EQ(Text("Pages/RewardPage/RewardPopup/Window/Text"), "2,000 GOLDS");
  EXPECT_EQ(Text("Canvas/Money/Value"), std::to_string(money + 2000));
  EXPECT_FALSE(Interactable(row0 + "Prize0/Claim/Button"));
  // A claimed prize keeps its claim area and light background and does not fall back to the
  // progress bar; only the button goes off.
  EXPECT_TRUE(Active((row0 + "Prize0/Claim").c_str()));
  EXPECT_EQ(Tint(row0 + "Prize0"), page->lightBackground);

  // A prize not earned pays nothing; once earned, an odd prize pays 20 gems.
  page->ButtonClaimReward(1);
  EXPECT_EQ(Prefs::GetInt("Gem"), gems);
  EXPECT_EQ(Prefs::GetString("Reward1"), "");
  // Only stage index 9 is added, leaving 7 and 8 uncleared, and that is enough: the prize depends
  // on the tenth stage being cleared, not on ten cleared stages.
  ClearStages(0, 9, 9);
  page->UpdateRewardPageUI();
  ButtonAt((row0 + "Prize1/Claim/Button").c_str())->Click();
  EXPECT_EQ(Prefs::GetInt("Gem"), gems + 20);
  EXPECT_EQ(Text("Pages/RewardPage/RewardPopup/Window/Text"), "20 GEMS");
  ButtonAt((row1 + "Prize2/Claim/Button").c_str())->Click();  // id 6: money
  // Two money prizes of 2000 each have been paid by now, ids 0 and 6; the gem prize between them
  // left the money unchanged.
  EXPECT_EQ(Prefs::GetInt("Money"), money + 4000);

  // Reopened, claimed prizes stay claimed.
  LoadMenu();
  // The scene was loaded anew, so the button states can come only from the stored claims.
  Open<RewardPage>("Rewards", "RewardPage");
  EXPECT_FALSE(Interactable(row0 + "Prize0/Claim/Button"));
  EXPECT_FALSE(Interactable(row1 + "Prize2/Claim/Button"));
  EXPECT_EQ(Prefs::GetInt("Money"), money + 4000);
}

TEST_F(PagesTest, Rewards_ListScrollsWhenLongerThanTheScreen) {
  LoadMenu();
  Open<RewardPage>("Rewards", "RewardPage");
  auto* scroll = Scene::Find("Pages/RewardPage/Rows")->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->MaxOffset().y, 500);
  // The campaign page is not opened in this test, so its chapter list must have its scroll range
  // without having been shown.
  auto* chapters = Scene::Find("Pages/CampaignPage/Chapters")->GetComponent<ScrollRect>();
  EXPECT_GT(chapters->MaxOffset().y, 100);
}

}  // namespace
}  // namespace arena::test

#include "menus/OfflineDuel.h"

namespace arena::test {
namespace {

// Applies results directly, without a fight or an open page, and reads their effect from the
// preferences. Later steps build on the rounds and money left by earlier ones.
TEST_F(PagesTest, DuelResults_ClearTheStageOrAdvanceTheRoundAndPayTheFight) {
  LoadMenu();
  using Kind = OfflineDuel::Kind;
  const int money = Prefs::GetInt("Money");
  OfflineDuel::Request campaign;
  campaign.kind = Kind::Campaign;
  campaign.chapter = 2;
  campaign.stage = 3;
  campaign.idCharacter = 0;
  campaign.levelEnemy = 5;
  OfflineDuel::ApplyResult(campaign, false);  // a loss changes nothing
  EXPECT_EQ(Prefs::GetString("Chapter2Stage3Clear"), "");
  EXPECT_EQ(Prefs::GetInt("Money"), money);
  OfflineDuel::ApplyResult(campaign, true);
  EXPECT_EQ(Prefs::GetString("Chapter2Stage3Clear"), "OK");
  // The prize grows with the opponent's level: 35 * 5 + 50 = 225 for level 5.
  EXPECT_EQ(Prefs::GetInt("Money"), money + 35 * 5 + 50);
  // 100 experience at level 0 (50 needed) is level 1 with 50 over.
  EXPECT_EQ(Prefs::GetInt("Character0Level"), 1);
  EXPECT_EQ(Prefs::GetInt("Character0Exp"), 50);

  OfflineDuel::Request league;
  league.kind = Kind::League;
  league.round = 0;
  league.idCharacter = 4;
  league.levelEnemy = 1;
  OfflineDuel::ApplyResult(league, true);
  EXPECT_EQ(Prefs::GetString("Character4RoundOfLeague0Clear"), "OK");
  EXPECT_EQ(Prefs::GetInt("CurrentRound"), 1);
  OfflineDuel::ApplyResult(league, true);  // an old round won again does not move the ladder
  EXPECT_EQ(Prefs::GetInt("CurrentRound"), 1);
  // Round 5 is the last of the six. Winning it stores 6, one past the last index, which stands for
  // a beaten ladder.
  Prefs::SetInt("CurrentRound", 5);
  league.round = 5;
  OfflineDuel::ApplyResult(league, true);
  EXPECT_EQ(Prefs::GetInt("CurrentRound"), 6);

  // The money is read again because the win in the campaign has already changed it since the first
  // reading.
  const int before = Prefs::GetInt("Money");
  // A request left at its defaults pays nothing, even when it is won.
  OfflineDuel::Request training;
  OfflineDuel::ApplyResult(training, true);
  EXPECT_EQ(Prefs::GetInt("Money"), before);
  EXPECT_FLOAT_EQ(OfflineDuel::SkillForDifficulty(0), 0.2f);
  EXPECT_LT(OfflineDuel::SkillForLevel(0), OfflineDuel::SkillForLevel(14));
}

TEST_F(PagesTest, FightButtons_OpenOnlyForReachableOpponents) {
  ClearStages(0, 0, 3);
  LoadMenu();
  CampaignPage* campaign = Open<CampaignPage>("Campaign", "CampaignPage");
  ASSERT_NE(campaign, nullptr);
  EXPECT_TRUE(Interactable("Pages/CampaignPage/Fight"));  // stage 5, after four cleared
  campaign->ButtonPreviosStage();
  EXPECT_TRUE(Interactable("Pages/CampaignPage/Fight"));  // a cleared stage can be fought again
  campaign->currentStage = 0;
  campaign->ButtonPreviosStage();  // wraps to stage 10, not reached yet
  EXPECT_FALSE(Interactable("Pages/CampaignPage/Fight"));
  // Four steps lead from index 9 over 0, 1 and 2 to index 3, a cleared stage that may be fought
  // again.
  campaign->ButtonNextStage();
  campaign->ButtonNextStage();
  campaign->ButtonNextStage();
  campaign->ButtonNextStage();  // stage 4
  campaign->ButtonFight();
  // ButtonFight leaves the chosen duel in Pending, where the opponent must match the one the
  // database gives for that stage.
  const OfflineDuel::Request r = OfflineDuel::Pending();
  EXPECT_EQ(r.kind, OfflineDuel::Kind::Campaign);
  EXPECT_EQ(r.stage, 3);
  EXPECT_EQ(r.idEnemy, HandleDatabase::Instance->ReturnIDCharacterEnemy("Chapter0Stage3", 3));
  EXPECT_EQ(r.levelEnemy, 3);

  // A character neither owned nor on trial cannot fight.
  LoadMenu();
  Prefs::SetInt("CurrentCharacter", 5);
  // Without -1 the absent key would read as a trial begun at midnight, not as no trial.
  Prefs::SetInt("TimeIDTry5", -1);
  Open<CampaignPage>("Campaign", "CampaignPage");
  EXPECT_FALSE(Interactable("Pages/CampaignPage/Fight"));

  // The ladder beaten: every opponent shows as beaten and there is nobody left to fight.
  LoadMenu();
  // Goes back to an owned character; otherwise Fight would be off because of the character, and
  // the check would say nothing about the ladder.
  Prefs::SetInt("CurrentCharacter", 0);
  Prefs::SetInt("CurrentRound", 6);
  LeaguePage* league = Open<LeaguePage>("League", "LeaguePage");
  ASSERT_NE(league, nullptr);
  // 6 is kept as a valid value for the beaten ladder, unlike 17, which is shown as round 0. The
  // bar is then full at 240.
  EXPECT_EQ(league->currentRound, 6);
  EXPECT_FALSE(Interactable("Pages/LeaguePage/Fight"));
  EXPECT_FLOAT_EQ(Width("Pages/LeaguePage/Progress/Bar"), 240);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(Active(("Pages/LeaguePage/Ladder/Content/Round" + std::to_string(i) + "/Beaten").c_str()));
  EXPECT_EQ(Text("Pages/LeaguePage/EnemyInfo/Stats/Level"), "LV.12");  // the last opponent stays on show
  Close("LeaguePage");
  // With the same character and a round inside the ladder, the button comes back on.
  Prefs::SetInt("CurrentRound", 2);
  Open<LeaguePage>("League", "LeaguePage");
  EXPECT_TRUE(Interactable("Pages/LeaguePage/Fight"));
}

}  // namespace
}  // namespace arena::test
