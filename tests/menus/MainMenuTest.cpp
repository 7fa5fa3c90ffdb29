/*
 * Loads the real main menu scene into the fixture's engine and checks what it shows against what
 * it keeps in the preferences. The tests steer it from both sides: they write preferences, then
 * either load the scene or call UpdateMainMenuUI, and they press buttons and read the preferences
 * back. Changes that take time, such as the fade before a scene switch or the sweep that ends
 * character trials, need frames to run, and trials also need clockSeconds to be moved first. The
 * preferences last across loads within one test, so the order of cases matters.
 */
#include "MenuTestScene.h"

namespace arena::test {
namespace {

// The fixture has just emptied the preferences, so every value read here was put there by the one
// load of the menu.
TEST_F(MenuTest, FirstStart_SeedsTheStoreAndChoosesIOMode) {
  MainMenu* menu = LoadMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Prefs::GetInt("Money"), 7500);
  EXPECT_EQ(Prefs::GetInt("Gem"), 50);
  EXPECT_EQ(Prefs::GetInt("Elo"), 1000);
  EXPECT_EQ(Prefs::GetString("TypeGame"), "IO Mode");  // the seed "BattleRoyale" is replaced at the first refresh
  EXPECT_EQ(Prefs::GetString("OfflineMode"), "");
  EXPECT_TRUE(Active("Canvas/Modes/IO/Highlight"));
  EXPECT_FALSE(Active("Canvas/Modes/Level/Highlight"));
  EXPECT_EQ(Text("Canvas/Profile/Elo"), "ELO: 1000");
  EXPECT_EQ(Text("Canvas/Money/Value"), "7500");
  EXPECT_EQ(Text("Canvas/Gem/Value"), "50");
  EXPECT_EQ(Text("Canvas/Modes/Level"), "LEVEL 1");
  EXPECT_TRUE(Active("Canvas/NamePlayerPanel"));  // no name given yet
  EXPECT_EQ(Time::TargetFrameRate(), 120);
}

TEST_F(MenuTest, FirstFrame_TapsReachTheButtonsUnderTheClearingCurtain) {
  UiService ui(false);
  engine.AddService(&ui);
  Prefs::SetString("FirstPlayername", "OK");  // a returning player: no name panel over the menu
  MainMenu* menu = LoadMenu();
  ASSERT_NE(menu, nullptr);
  // The curtain must still be active at this point, or the raycast below would say nothing about
  // taps passing through it.
  ASSERT_TRUE(menu->bgTranstation->GetNode()->ActiveInHierarchy());  // the fade-in has just begun
  const glm::vec2 at = NodeRect(Scene::Find("Canvas/Modes/Deathmatch")).Center();
  EXPECT_EQ(ui.Raycast(at), Scene::Find("Canvas/Modes/Deathmatch"));
  // A tap is a press and a release at the same point; both go through the service, not through
  // Button::Click, so hit testing is part of the check.
  for (auto phase : {UiService::Pointer::Phase::Down, UiService::Pointer::Phase::Up}) {
    UiService::Pointer p;
    p.phase = phase;
    p.position = at;
    ui.HandlePointer(p);
  }
  EXPECT_EQ(Prefs::GetInt("IDTypeGame"), 1);
  EXPECT_TRUE(Active("Canvas/Modes/Deathmatch/Highlight"));
  // The service is a local of this test while the engine belongs to the fixture and lives longer,
  // so it is taken out before it is destroyed.
  engine.RemoveService(&ui);
}

TEST_F(MenuTest, ModeTable_StoresTheModeAndPlayLoadsItsScene) {
  struct Case {
    int type;
    const char* typeGame;
    const char* offlineMode;
    const char* highlight;
    const char* scene;
  };
  const Case cases[] = {
      {0, "IO Mode", "", "Canvas/Modes/IO/Highlight", "Gameplay"},
      {1, "Deathmatch Mode", "", "Canvas/Modes/Deathmatch/Highlight", "Gameplay"},
      {2, "Solo Mode", "", "Canvas/Modes/Solo/Highlight", "Gameplay"},
      {3, "Battle Royale Mode", "", "Canvas/Modes/BattleRoyale/Highlight", "Gameplay"},
      {4, "", "Level", "Canvas/Modes/Level/Highlight", "GameplayOffline"},
      {5, "", "Survival", "Canvas/Modes/Survival/Highlight", "GameplayOffline"},
  };
  // The rows share one store, so each row also checks that the previous mode is cleared: row 4
  // must empty the TypeGame that row 3 left as "Battle Royale Mode".
  for (const Case& c : cases) {
    MainMenu* menu = LoadMenu();
    menu->ButtonModeGame(c.type);
    EXPECT_EQ(Prefs::GetInt("IDTypeGame"), c.type);
    EXPECT_EQ(Prefs::GetString("TypeGame"), c.typeGame);
    EXPECT_EQ(Prefs::GetString("OfflineMode"), c.offlineMode);
    EXPECT_TRUE(Active(c.highlight)) << c.type;
    ButtonAt("Canvas/PlayButton/Button")->Click();
    // 30 frames are half a second, too short for the fade; the 40 after them bring the total to
    // about 1.17 seconds, by which time the new scene must be active.
    Frames(30);
    EXPECT_EQ(Scene::ActiveSceneName(), "MainMenu");  // still fading out
    Frames(40);
    EXPECT_EQ(Scene::ActiveSceneName(), c.scene) << c.type;
  }
  // An unknown type is stored but changes nothing else.
  MainMenu* menu = LoadMenu();
  // The last table row left OfflineMode at "Survival", which is why that value is expected to
  // remain after the unknown type.
  menu->ButtonModeGame(9);
  EXPECT_EQ(Prefs::GetInt("IDTypeGame"), 9);
  EXPECT_EQ(Prefs::GetString("OfflineMode"), "Survival");
}

TEST_F(MenuTest, RatingPrompt_ShowsAfterSixMatchesUntilRatedOrRefused) {
  struct Case {
    int count;
    const char* rateGame;
    bool shown;
    int countAfter;
  };
  // Six is the first count that shows the panel, and showing it sets the count back to 0. Nine
  // would be enough too, but the stored "OK" holds the panel back and leaves the count alone.
  for (const Case& c : {Case{5, "", false, 5}, Case{6, "", true, 0}, Case{9, "OK", false, 9}}) {
    Prefs::SetInt("CountRateGame", c.count);
    Prefs::SetString("RateGame", c.rateGame);
    LoadMenu();
    EXPECT_EQ(Active("Canvas/RateGamePanel"), c.shown) << c.count;
    EXPECT_EQ(Prefs::GetInt("CountRateGame"), c.countAfter);
  }
  MainMenu* menu = LoadMenu();
  menu->RateGame();
  EXPECT_EQ(Prefs::GetString("RateGame"), "OK");
  ASSERT_EQ(opened.size(), 1u);  // the game's own store page, from the click
  Prefs::SetInt("CountRateGame", 7);
  LoadMenu();
  EXPECT_FALSE(Active("Canvas/RateGamePanel"));
  // The scene has been loaded again since the menu pointer was taken, so the current menu is
  // fetched before it is used.
  menu = MainMenu::Instance;
  menu->LinkToGooglePlay(32);
  menu->LinkToGooglePlay(33);  // no such game: only the click
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(MenuTest, CharacterButtons_OwnedTrialAndLocked) {
  MainMenu* menu = LoadMenu();
  // Owned: play on, try off with "TRY", buy hidden, selected shown.
  EXPECT_TRUE(ButtonAt("Canvas/PlayButton/Button")->Interactable());
  EXPECT_FALSE(ButtonAt("Canvas/TryButton")->Interactable());
  EXPECT_EQ(Text("Canvas/TryButton"), "TRY");
  EXPECT_FALSE(Active("Canvas/BuyButton"));
  EXPECT_TRUE(Active("Canvas/Selected"));

  // Locked, no trial, no video loaded: play off, try off, buy shown (10000 needed).
  Prefs::SetInt("CurrentCharacter", 3);
  // -1 means no trial. An absent key would read as 0, which counts as a trial begun at midnight.
  Prefs::SetInt("TimeIDTry3", -1);
  menu->UpdateMainMenuUI();
  EXPECT_FALSE(ButtonAt("Canvas/PlayButton/Button")->Interactable());
  EXPECT_FALSE(ButtonAt("Canvas/TryButton")->Interactable());
  EXPECT_TRUE(Active("Canvas/BuyButton"));
  EXPECT_FALSE(ButtonAt("Canvas/BuyButton/Button")->Interactable());
  Prefs::SetString("RequestRewardAds", "OK");
  // The seeded 7500 is below the price; exactly 10000 is already enough to turn the buy button on.
  Prefs::SetInt("Money", 10000);
  menu->UpdateMainMenuUI();
  EXPECT_TRUE(ButtonAt("Canvas/TryButton")->Interactable());
  EXPECT_TRUE(ButtonAt("Canvas/BuyButton/Button")->Interactable());

  // Trial begun at second 1000: 02:00 at 1000, ends at the first sweep at or after 1120.
  Prefs::SetInt("TimeIDTry3", 1000);
  clockSeconds = 1000;
  menu->UpdateMainMenuUI();
  EXPECT_EQ(Text("Canvas/TryButton"), "02:00");
  EXPECT_TRUE(ButtonAt("Canvas/PlayButton/Button")->Interactable());
  EXPECT_FALSE(Active("Canvas/BuyButton"));
  // 55 of the 120 seconds are used, which leaves 65, shown as 01:05. The text follows from the
  // sweep, without a call to UpdateMainMenuUI.
  clockSeconds = 1055;
  Frames(70);  // one sweep
  EXPECT_EQ(Text("Canvas/TryButton"), "01:05");
  // At 119 seconds the trial still stands and its start time is untouched; one second later it
  // reaches 120 and is set to -1.
  clockSeconds = 1119;
  Frames(70);
  EXPECT_EQ(Prefs::GetInt("TimeIDTry3"), 1000);
  clockSeconds = 1120;
  Frames(70);
  EXPECT_EQ(Prefs::GetInt("TimeIDTry3"), -1);
  EXPECT_EQ(Text("Canvas/TryButton"), "TRY");
}

TEST_F(MenuTest, TrialSweep_CoversIds0To21AndEndsTrialsAcrossMidnightEarly) {
  MainMenu* menu = LoadMenu();
  (void)menu;
  Prefs::SetInt("TimeIDTry5", 86390);
  Prefs::SetInt("TimeIDTry20", 86390);
  Prefs::SetInt("TimeIDTry22", 86390);  // outside the sweep
  // Only 20 real seconds lie between 86390 and 10 past midnight, but the start time holds no day,
  // so the difference is far above 120 and the trial ends.
  clockSeconds = 10;                    // the absolute difference is 86380
  Frames(70);
  EXPECT_EQ(Prefs::GetInt("TimeIDTry5"), -1);
  EXPECT_EQ(Prefs::GetInt("TimeIDTry20"), -1);
  EXPECT_EQ(Prefs::GetInt("TimeIDTry22"), 86390);
  // An absent key reads as a trial begun at midnight: running at 00:00:10, ended by 00:02:00.
  EXPECT_FALSE(Prefs::HasKey("TimeIDTry7"));
  clockSeconds = 120;
  Frames(70);
  EXPECT_EQ(Prefs::GetInt("TimeIDTry7"), -1);
  // Owned characters are never swept.
  EXPECT_EQ(Prefs::GetInt("TimeIDTry0"), 0);
}

TEST_F(MenuTest, RatingRows_ShowBarsAndLevels) {
  MainMenu* menu = LoadMenu();
  Prefs::SetInt("CurrentCharacter", 1);  // weapon 12, jump 6, speed 6
  Prefs::SetInt("Character1LevelWeapon", 4);
  Prefs::SetInt("Character1LevelJump", 0);
  menu->UpdateMainMenuUI();
  auto width = [](const char* path) { return Scene::Find(path)->GetComponent<RectTransform>()->Width(); };
  auto height = [](const char* path) { return Scene::Find(path)->GetComponent<RectTransform>()->Height(); };
  // Weapon 12 at level 4: max = now = 12/15 * 240 = 192, start = 8/15 * 240 = 128.
  EXPECT_FLOAT_EQ(width("Canvas/GroupInformation/RowATTACK/BarMax"), 192);
  EXPECT_FLOAT_EQ(width("Canvas/GroupInformation/RowATTACK/BarCurrent"), 192);
  EXPECT_FLOAT_EQ(width("Canvas/GroupInformation/RowATTACK/BarStart"), 128);
  EXPECT_FLOAT_EQ(height("Canvas/GroupInformation/RowATTACK/BarStart"), 14);
  // Levels are stored from 0 and shown from 1, so stored level 4 reads LV.5. There the current bar
  // has reached the maximum and the upgrade button is off.
  EXPECT_EQ(Text("Canvas/GroupInformation/RowATTACK/Level"), "LV.5");
  EXPECT_FALSE(ButtonAt("Canvas/GroupInformation/RowATTACK/Upgrade")->Interactable());
  // Jump 6 at level 0: max 96, now = start = 32.
  EXPECT_FLOAT_EQ(width("Canvas/GroupInformation/RowSKILL/BarMax"), 96);
  EXPECT_FLOAT_EQ(width("Canvas/GroupInformation/RowSKILL/BarCurrent"), 32);
  EXPECT_EQ(Text("Canvas/GroupInformation/RowSKILL/Level"), "LV.1");
  EXPECT_TRUE(ButtonAt("Canvas/GroupInformation/RowSKILL/Upgrade")->Interactable());
  EXPECT_EQ(Text("Canvas/GroupInformation/Portrait"), "BARBARIAN");
  // Only the selected model is shown.
  EXPECT_TRUE(Active("Stage/ListCharacter/Character1"));
  EXPECT_FALSE(Active("Stage/ListCharacter/Character0"));
}

}  // namespace
}  // namespace arena::test
