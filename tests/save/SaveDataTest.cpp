/*
 * Checks what SaveData::SeedMainMenu writes to Prefs on an empty store, on a second run and when
 * just one part is already present. Seeding is guarded by the flags FirstElo, FirstMoney and
 * FirstGem, so the tests set flags and values by hand, seed, and read the keys back. The fixture
 * empties the process-wide store around each of these tests; the key and number format tests at
 * the end touch no store and need no fixture.
 */
#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena {
namespace {

struct SaveTest : ::testing::Test {
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }
};

TEST_F(SaveTest, EmptyStore_IsSeededWithProfileModeAndRatings) {
  SaveData::SeedMainMenu();
  EXPECT_EQ(Prefs::GetInt("Money"), 7500);
  EXPECT_EQ(Prefs::GetInt("Gem"), 50);
  EXPECT_EQ(Prefs::GetInt("Elo"), 1000);
  EXPECT_EQ(Prefs::GetInt("IDTypeGame"), 0);
  EXPECT_EQ(Prefs::GetString("TypeGame"), "BattleRoyale");  // replaced by the menu's first refresh
  EXPECT_EQ(Prefs::GetString("CharacterIsOwned0"), "OK");
  for (const char* flag : {"FirstElo", "FirstMoney", "FirstGem"}) EXPECT_EQ(Prefs::GetString(flag), "OK");
  // The ratings differ by character but share a budget: weapon, jump and speed add up to 24 for
  // each one.
  for (int c = 0; c < SaveData::kCharacterCount; ++c) {
    const int sum = Prefs::GetInt(PrefsKeys::CharacterWeapon(c)) + Prefs::GetInt(PrefsKeys::CharacterJump(c)) +
                    Prefs::GetInt(PrefsKeys::CharacterSpeed(c));
    EXPECT_EQ(sum, 24) << "character " << c;
  }
  EXPECT_EQ(Prefs::GetInt("Character1Weapon"), 12);
  EXPECT_EQ(Prefs::GetInt("Character8Speed"), 13);
  EXPECT_EQ(Prefs::GetInt("Character11Jump"), 10);
}

// Money, gems, Elo and ratings sit behind their flags and survive the second run. The two scores
// and ownership of character 0 are written on each run, so 3 and 5 return to 0 and the emptied
// flag to "OK".
TEST_F(SaveTest, SeedingAgain_KeepsValuesButResetsScoresAndOwnership) {
  SaveData::SeedMainMenu();
  Prefs::SetInt("Money", 123);
  Prefs::SetInt("Gem", 4);
  Prefs::SetInt("Elo", 1200);
  Prefs::SetInt("Character0Weapon", 9);
  Prefs::SetInt("Score1", 3);
  Prefs::SetInt("Score2", 5);
  Prefs::SetString("CharacterIsOwned0", "");
  SaveData::SeedMainMenu();
  EXPECT_EQ(Prefs::GetInt("Money"), 123);
  EXPECT_EQ(Prefs::GetInt("Gem"), 4);
  EXPECT_EQ(Prefs::GetInt("Elo"), 1200);
  EXPECT_EQ(Prefs::GetInt("Character0Weapon"), 9);
  EXPECT_EQ(Prefs::GetInt("Score1"), 0);
  EXPECT_EQ(Prefs::GetInt("Score2"), 0);
  EXPECT_EQ(Prefs::GetString("CharacterIsOwned0"), "OK");
}

TEST_F(SaveTest, GuardsAreIndependent) {
  struct Case {
    const char* presentFlag;
    const char* keptKey;
    int keptValue;
  };
  for (const Case& c : {Case{"FirstMoney", "Money", 42}, Case{"FirstGem", "Gem", 7}, Case{"FirstElo", "Elo", 900}}) {
    // Wiping the store per row also clears the flags set by the previous row's seeding.
    Prefs::DeleteAll();
    Prefs::SetString(c.presentFlag, "OK");
    Prefs::SetInt(c.keptKey, c.keptValue);
    SaveData::SeedMainMenu();
    EXPECT_EQ(Prefs::GetInt(c.keptKey), c.keptValue) << c.presentFlag;
    // The other two parts are seeded.
    if (std::string(c.keptKey) != "Money") {
      EXPECT_EQ(Prefs::GetInt("Money"), 7500);
    }
    if (std::string(c.keptKey) != "Gem") {
      EXPECT_EQ(Prefs::GetInt("Gem"), 50);
    }
    if (std::string(c.keptKey) != "Elo") {
      EXPECT_EQ(Prefs::GetInt("Elo"), 1000);
    }
  }
  // A store with the money flag but no Elo flag gets its ratings and mode too.
  Prefs::DeleteAll();
  Prefs::SetString("FirstMoney", "OK");
  Prefs::SetInt("Money", 42);
  SaveData::SeedMainMenu();
  // Ratings and mode depend on the Elo flag, so a store holding just the money flag still receives
  // them while its 42 stays.
  EXPECT_EQ(Prefs::GetInt("Character3Jump"), 13);
  EXPECT_EQ(Prefs::GetString("TypeGame"), "BattleRoyale");
  EXPECT_EQ(Prefs::GetInt("Money"), 42);
}

TEST(PrefsKeys, CompositeKeysHaveNoPaddingOrSeparators) {
  EXPECT_EQ(PrefsKeys::CharacterLevelSpeed(10), "Character10LevelSpeed");
  EXPECT_EQ(PrefsKeys::CharacterLevelWeapon(3), "Character3LevelWeapon");
  EXPECT_EQ(PrefsKeys::ChapterStageClear(2, 7), "Chapter2Stage7Clear");
  EXPECT_EQ(PrefsKeys::TimeIDTry(21), "TimeIDTry21");
  EXPECT_EQ(PrefsKeys::StoredEnemySlot(PrefsKeys::LeagueList(4), 12, "Rune", 3, "ExtraValue"),
            "League4Enemy12Rune3ExtraValue");
  EXPECT_EQ(PrefsKeys::CharacterRoundOfLeagueClear(11, 0), "Character11RoundOfLeague0Clear");
  EXPECT_EQ(PrefsKeys::CurrentControl("Fire", "X"), "CurrentFireX");
}

// The digit count is a minimum width: 5 is padded to "05", while 123 keeps all its digits in a
// two-digit field.
TEST(NumberFormats, CountersAndResults) {
  EXPECT_EQ(TwoDigits(5), "05");
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(123), "123");
  EXPECT_EQ(ThreeDigits(7), "007");
  EXPECT_EQ(ThreeDigits(1234), "1234");
}

}  // namespace
}  // namespace arena
