/*
 * Exercises HandleDatabase as a component in a running scene: its first frame generates the
 * campaign and league opponents from tuned tables and random draws, and stores them in Prefs.
 * Tests then read them back through the getters or straight by key, which pins both the rules and
 * the stored key names. Prefs and Random are process-wide, so the fixture empties the one and
 * seeds the other before each test. The tables must be filled before the frame that generates,
 * because stored opponents are not drawn again.
 */
#include "save/HandleDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace arena {
namespace {

// Tables with round numbers, so that every range below can be worked out by hand.
void Tune(HandleDatabase* db) {
  // Start lists hold one base value per tier, 0 to 4, for opponents, and item ranges are derived
  // from them too. The Extra lists hold the lower and upper bound of one growth draw.
  db->listStartHP = {400, 500, 600, 700, 800};
  db->listStartAttack = {40, 50, 60, 70, 80};
  db->listStartDefense = {10, 15, 20, 25, 30};
  db->listStartSkill = {20, 25, 30, 35, 40};
  db->listExtraCharacterHP = {20, 40};
  db->listExtraCharacterNotHP = {2, 5};
  db->listExtraInventoryHP = {10, 20};
  db->listExtraInventoryNotHP = {2, 4};
  db->listExtraRuneHP = {15, 25};
  db->listExtraRuneNotHP = {3, 5};
}

struct DatabaseTest : ::testing::Test {
  Engine engine;
  // Kept so that a failed range check can print it and the draws can be repeated.
  uint64_t seed = 0;
  void SetUp() override {
    Prefs::DeleteAll();
    // Adding 1 keeps the seed from being zero.
    seed = static_cast<uint64_t>(std::rand()) + 1;
    Random::SetSeed(seed);
  }
  void TearDown() override {
    // The scene goes before the store is emptied, so no live database object is left when its
    // records vanish.
    Scene::DestroyEverything();
    Prefs::DeleteAll();
  }
  // A database object in the scene, started (so its opponents exist).
  HandleDatabase* Start() {
    Node* node = Node::Create("HandleDatabase");
    auto* db = node->AddComponent<HandleDatabase>();
    Tune(db);
    // One frame is enough to start the component and generate its opponents; Tune has to come
    // before it.
    engine.RunFrame(1.0f / 60.0f);
    return db;
  }
  // Gives the whole store as one text, so that two runs can be compared for any difference at
  // once.
  static std::string Dump() {
    std::ostringstream out;
    Prefs::Current().DumpJson(out);
    return out.str();
  }
};

TEST_F(DatabaseTest, Formulas_AtTheirBoundaries) {
  struct Case {
    int level, gold, exp, maxExp;
  };
  // The rows lie on straight lines: gold is 50 + 35 x level, experience 25 + 15 x level and the
  // maximum 50 + 115 x level. Level 10 thus gives 400, 175 and 1200.
  for (const Case& c : {Case{0, 50, 25, 50}, Case{1, 85, 40, 165}, Case{10, 400, 175, 1200}}) {
    EXPECT_EQ(HandleDatabase::ReturnGoldReceive(c.level), c.gold) << c.level;
    EXPECT_EQ(HandleDatabase::ReturnExpReceive(c.level), c.exp) << c.level;
    EXPECT_EQ(HandleDatabase::ReturnMaxExpByLevel(c.level), c.maxExp) << c.level;
  }
  HandleDatabase* db = Start();
  EXPECT_EQ(HandleDatabase::Instance, db);
  EXPECT_EQ(db->ReturnLevel(4), 0);  // no record: LV.1 on screen
  EXPECT_EQ(db->ReturnCP(4), 0);
  db->SetHP(4, 100);
  db->SetExtraHP(4, 20);
  db->SetAttack(4, 30);
  db->SetExtraAttack(4, 5);
  db->SetDefense(4, 10);
  db->SetExtraDefense(4, 0);
  db->SetSkill(4, 7);
  db->SetExtraSkill(4, 3);
  db->SetLevel(4, 6);
  db->SetCurrentExp(4, 33);
  // The total adds the four stats and their four extras: 100 + 20 + 30 + 5 + 10 + 0 + 7 + 3 = 175.
  // Level and experience do not count towards it.
  EXPECT_EQ(db->ReturnCP(4), 175);
  EXPECT_EQ(Prefs::GetInt("Character4HP"), 100);
  EXPECT_EQ(Prefs::GetInt("Character4ExtraAttack"), 5);
  EXPECT_EQ(Prefs::GetInt("Character4Level"), 6);
  EXPECT_EQ(Prefs::GetInt("Character4Exp"), 33);
  EXPECT_EQ(db->ReturnCP(5), 0);
}

TEST_F(DatabaseTest, GrantedItems_DrawWithinTheirSlotAndRankRange) {
  HandleDatabase* db = Start();
  struct Case {
    bool rune;
    int slot, rank, lo, hi;  // [lo, hi)
  };
  // An item ranges from entry 0 + 5 x rank up to entry 2 + 10 x rank of its start list, and a rune
  // uses entries 2 and 4 instead. For the rank 2 attack item that is 40 + 10 = 50 up to 60 + 20 =
  // 80; for the rank 1 skill rune, 30 + 5 = 35 up to 40 + 10 = 50.
  const Case cases[] = {
      {false, 0, 0, 100, 150},  // HP entries are quartered
      {false, 1, 1, 15, 30},    // Defense: 1*5+10 .. 1*10+20
      {true, 1, 1, 25, 40},     // Defense rune: entries 2 and 4
      {false, 2, 2, 50, 80},    // Attack
      {true, 0, 0, 150, 200},   // HP rune
      {true, 3, 1, 35, 50},     // Skill rune
  };
  for (const Case& c : cases) {
    int lo = 0, hi = 0;
    ASSERT_TRUE(db->ItemValueRange(c.rune, c.slot, c.rank, &lo, &hi));
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
    int smallest = 1 << 30, largest = -1;
    // The narrowest range here has 15 values, so 300 equal draws are practically impossible and
    // the check that largest exceeds smallest is dependable.
    for (int i = 0; i < 300; ++i) {
      if (c.rune) {
        db->SetOwnedRune(2, c.slot, "OK", c.rank);
      } else {
        db->SetOwnedInventory(2, c.slot, "OK", c.rank);
      }
      const int v = c.rune ? db->ReturnValueRune(2, c.slot) : db->ReturnValueInventory(2, c.slot);
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
    }
    EXPECT_GE(smallest, c.lo) << "seed " << seed;
    EXPECT_LT(largest, c.hi) << "seed " << seed;
    EXPECT_GT(largest, smallest) << "granting again draws again; seed " << seed;
  }
  EXPECT_EQ(db->ReturnOwnedInventory(2, 1), "OK");
  EXPECT_EQ(Prefs::GetString("Character2Rune3Owned"), "OK");
  // The rank passed to a grant selects the range of the draw and is not itself stored.
  EXPECT_EQ(db->ReturnLevelInventory(2, 1), 0);  // a grant leaves level and rank alone
  EXPECT_EQ(db->ReturnRankInventory(2, 1), 0);

  // A slot outside 0-3 stores the flag and draws nothing.
  db->SetOwnedInventory(3, 4, "OK", 1);
  EXPECT_EQ(Prefs::GetString("Character3Inventory4Owned"), "OK");
  EXPECT_FALSE(Prefs::HasKey("Character3Inventory4Value"));

  // An empty range gives its lower bound.
  db->listStartSkill = {30, 30, 30, 30, 30};
  db->SetOwnedInventory(3, 3, "OK", 0);
  EXPECT_EQ(db->ReturnValueInventory(3, 3), 30);
}

TEST_F(DatabaseTest, SlotSettersAndFlags_UseTheirStoredKeys) {
  HandleDatabase* db = Start();
  db->SetUnlockInventory(1, 2, "OK");
  db->SetUnlockRune(1, 3, "OK");
  db->SetValueRune(1, 3, 44);
  db->SetExtraValueInventory(1, 0, 7);
  db->SetLevelRune(1, 3, 2);
  db->SetRankInventory(1, 0, 1);
  EXPECT_EQ(Prefs::GetString("Character1Inventory2Unlock"), "OK");
  EXPECT_EQ(db->ReturnUnlockRune(1, 3), "OK");
  EXPECT_EQ(Prefs::GetInt("Character1Rune3Value"), 44);
  EXPECT_EQ(Prefs::GetInt("Character1Inventory0ExtraValue"), 7);
  EXPECT_EQ(Prefs::GetInt("Character1Rune3Level"), 2);
  EXPECT_EQ(Prefs::GetInt("Character1Inventory0Rank"), 1);
  db->SetReward(13, "OK");
  db->SetClearStage(2, 7, "OK");
  db->SetClearChapter(3, "OK");
  db->SetClearRound(10, 5, "OK");
  EXPECT_EQ(Prefs::GetString("Reward13"), "OK");
  EXPECT_EQ(Prefs::GetString("Chapter2Stage7Clear"), "OK");
  EXPECT_EQ(Prefs::GetString("Chapter3Clear"), "OK");
  EXPECT_EQ(Prefs::GetString("Character10RoundOfLeague5Clear"), "OK");
  // A stage without a record reads as an empty string, which is how "not cleared" is told from
  // "OK".
  EXPECT_EQ(db->ReturnClearStage(2, 6), "");
  EXPECT_EQ(db->ReturnClearRound(10, 5), "OK");
  // A stage whose chapter is complete does not set the chapter flag by itself.
  for (int s = 0; s < 10; ++s) db->SetClearStage(4, s, "OK");
  EXPECT_EQ(db->ReturnClearChapter(4), "");
}

TEST_F(DatabaseTest, Campaign_FirstAndLastStagesFollowTheirParameters) {
  HandleDatabase* db = Start();
  const std::string first = "Chapter0Stage0";
  // Level 0 means no growth draws, so the stats are the bare table entries and can be compared
  // exactly. The tier differs by stat as well as by character: character 3 takes its HP from tier
  // 0 but its attack from tier 3.
  EXPECT_EQ(db->ReturnLevelEnemy(first, 0), 0);
  EXPECT_EQ(db->ReturnIDCharacterEnemy(first, 0), 3);
  EXPECT_EQ(db->ReturnHPEnemy(first, 0), 400);      // tier 0
  EXPECT_EQ(db->ReturnAttackEnemy(first, 0), 70);   // tier 3
  EXPECT_EQ(db->ReturnDefenseEnemy(first, 0), 20);  // tier 2
  EXPECT_EQ(db->ReturnSkillEnemy(first, 0), 35);    // tier 3
  EXPECT_EQ(db->ReturnCPEnemy(first, 0), 400 + 70 + 20 + 35);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(db->ReturnOwnedInventoryEnemy(first, 0, k), "");
    EXPECT_EQ(db->ReturnOwnedRuneEnemy(first, 0, k), "");
  }
  EXPECT_EQ(Prefs::GetInt("Chapter0Stage0Enemy0ExtraHP"), 0);

  const std::string last = "Chapter5Stage9";
  EXPECT_EQ(db->ReturnLevelEnemy(last, 9), 14);
  EXPECT_EQ(db->ReturnIDCharacterEnemy(last, 9), 5);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(db->ReturnOwnedInventoryEnemy(last, 9, k), "OK");
    EXPECT_EQ(db->ReturnOwnedRuneEnemy(last, 9, k), "OK");
    EXPECT_EQ(db->ReturnLevelInventoryEnemy(last, 9, k), 9);
    EXPECT_EQ(db->ReturnRankRuneEnemy(last, 9, k), 1);
  }
  // Base HP of character 5 (tier 1) plus fourteen draws of 20-39.
  EXPECT_GE(db->ReturnHPEnemy(last, 9), 500 + 14 * 20);
  EXPECT_LE(db->ReturnHPEnemy(last, 9), 500 + 14 * 39);

  // Item counts by stage, every slot unlocked, and each bonus the sum of its items.
  const int items[10] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4};
  const int runes[10] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 4};
  for (int ch = 0; ch < 6; ++ch) {
    for (int s = 0; s < 10; ++s) {
      // A stage's opponent is stored under an index equal to the stage number, which is why s is
      // passed along with the name.
      const std::string name = "Chapter" + std::to_string(ch) + "Stage" + std::to_string(s);
      int owned = 0, ownedRunes = 0, extra[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(db->ReturnUnlockInventoryEnemy(name, s, k), "OK") << name;
        EXPECT_EQ(db->ReturnUnlockRuneEnemy(name, s, k), "OK") << name;
        if (db->ReturnOwnedInventoryEnemy(name, s, k) == "OK") {
          ++owned;
          // Slots run HP, defense, attack, skill, so extra[1] is compared with defense and
          // extra[2] with attack further down. Item and rune of the same slot feed the same bonus.
          extra[k] += db->ReturnValueInventoryEnemy(name, s, k);
          EXPECT_EQ(db->ReturnRankInventoryEnemy(name, s, k), ch == 0 ? 0 : 1);
        }
        if (db->ReturnOwnedRuneEnemy(name, s, k) == "OK") {
          ++ownedRunes;
          extra[k] += db->ReturnValueRuneEnemy(name, s, k);
        }
      }
      EXPECT_EQ(owned, items[s]) << name;
      EXPECT_EQ(ownedRunes, runes[s]) << name;
      EXPECT_EQ(db->ReturnLevelEnemy(name, s), ch + s);
      // Characters advance with chapter and stage and wrap after six: chapter 5, stage 9 gives 17
      // % 6 = 5.
      EXPECT_EQ(db->ReturnIDCharacterEnemy(name, s), (ch + s + 3) % 6);
      EXPECT_EQ(db->ReturnExtraHPEnemy(name, s), extra[0]) << name;
      EXPECT_EQ(db->ReturnExtraDefenseEnemy(name, s), extra[1]) << name;
      EXPECT_EQ(db->ReturnExtraAttackEnemy(name, s), extra[2]) << name;
      EXPECT_EQ(db->ReturnExtraSkillEnemy(name, s), extra[3]) << name;
    }
  }
  EXPECT_EQ(db->ReturnCPEnemy("Chapter6Stage0", 0), 0);  // never generated
}

// Start is not used here because the growth tables must change before anything is generated. Equal
// bounds make each growth step a fixed amount, so subtracting seven steps leaves the first draw to
// be checked against its own range.
TEST_F(DatabaseTest, ItemGrowth_AddsOneInclusiveDrawPerStep) {
  Node* node = Node::Create("HandleDatabase");
  auto* db = node->AddComponent<HandleDatabase>();
  Tune(db);
  db->listExtraInventoryNotHP = {2, 2};
  db->listExtraRuneNotHP = {4, 4};
  db->CreateDatabaseEnemyChapter(3);  // item level and growth 7, rank 1
  // From stage 5 on all four item slots are filled, so the defense slot holds an item in each of
  // these stages.
  for (int s = 5; s < 10; ++s) {
    const std::string name = "Chapter3Stage" + std::to_string(s);
    // Defense item: 15..29 drawn, then 7 x 2.
    const int defense = db->ReturnValueInventoryEnemy(name, s, 1) - 14;
    EXPECT_GE(defense, 15);
    EXPECT_LT(defense, 30);
    // Defense rune: 25..39 drawn, then 7 x 4.
    const int rune = db->ReturnValueRuneEnemy(name, s, 1);
    // Stage 5 has a single rune, and slot 1 is relied on to hold one from stage 6, where there are
    // two.
    if (s >= 6) {
      EXPECT_GE(rune - 28, 25);
      EXPECT_LT(rune - 28, 40);
    }
  }
}

TEST_F(DatabaseTest, League_LevelsRanksCountsAndConsecutiveCharacters) {
  HandleDatabase* db = Start();
  const int ranks[6] = {0, 0, 1, 1, 1, 2};
  const int items[6] = {3, 4, 4, 4, 4, 4};
  const int runes[6] = {0, 0, 1, 2, 3, 4};
  // The first character is read, not assumed; the others must follow it and wrap. A start of 4
  // gives 4, 5, 0, 1, 2, 3, so each character appears once.
  const int start = db->ReturnIDCharacterEnemy("League0", 0);
  for (int i = 0; i < 6; ++i) {
    const std::string name = "League" + std::to_string(i);
    EXPECT_EQ(db->ReturnLevelEnemy(name, i), 2 * i + 1);
    EXPECT_EQ(db->ReturnIDCharacterEnemy(name, i), (start + i) % 6);
    int owned = 0, ownedRunes = 0;
    for (int k = 0; k < 4; ++k) {
      if (db->ReturnOwnedInventoryEnemy(name, i, k) == "OK") {
        ++owned;
        EXPECT_EQ(db->ReturnRankInventoryEnemy(name, i, k), ranks[i]);
        EXPECT_EQ(db->ReturnLevelInventoryEnemy(name, i, k), 2 * i + 1);
      }
      if (db->ReturnOwnedRuneEnemy(name, i, k) == "OK") ++ownedRunes;
      EXPECT_EQ(db->ReturnExtraValueRuneEnemy(name, i, k), 0);
    }
    EXPECT_EQ(owned, items[i]) << name;
    EXPECT_EQ(ownedRunes, runes[i]) << name;
  }
}

TEST_F(DatabaseTest, Opponents_AreGeneratedOnceAndSurviveARestart) {
  std::string pattern = (std::filesystem::temp_directory_path() / "arena-db-XXXXXX").string();
  // mkdtemp writes the final name over the X characters in place, so the path is copied only
  // afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  std::string error;
  std::string first;
  {
    // The block ends the first store's life before the second one opens the same directory. Prefs
    // is handed a raw pointer, so the store must be uninstalled before it is destroyed.
    auto store = PrefsStore::Open(dir, &error);
    ASSERT_TRUE(store) << error;
    Prefs::Install(store.get());
    Start();
    EXPECT_EQ(Prefs::GetString("FirstCreateDatabaseCampaign"), "OK");
    EXPECT_EQ(Prefs::GetString("FirstCreateDatabaseLeague"), "OK");
    Prefs::SetString("Chapter0Stage3Clear", "OK");  // progress made before quitting
    // Commit the frame's changes before taking the dump that the reopened store has to match.
    store->CommitFrame();
    first = Dump();
    Scene::DestroyEverything();
    Prefs::Uninstall(store.get());
  }
  {
    // Another run, another seed, and a later version with other tables: nothing is redrawn.
    Random::SetSeed(seed + 99);
    auto store = PrefsStore::Open(dir, &error);
    ASSERT_TRUE(store) << error;
    Prefs::Install(store.get());
    HandleDatabase* db = Start();
    db->listStartHP = {1, 1, 1, 1, 1};
    // Start has already run one frame with the usual tables; this one runs with the changed HP
    // table. Neither may alter a stored value, as the whole dump is compared.
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Dump(), first);
    EXPECT_EQ(Prefs::GetString("Chapter0Stage3Clear"), "OK");
    Scene::DestroyEverything();
    Prefs::Uninstall(store.get());
  }
  std::filesystem::remove_all(dir);
}

TEST_F(DatabaseTest, DamagedRecords_ReadAsTheirDefaultWithOneLogLine) {
  HandleDatabase* db = Start();
  std::vector<std::string> lines;
  Log::Sink old = Log::SetSink([&](Log::Level, const std::string& line) { lines.push_back(line); });
  // Character numbers run from 0 to 5, so 57 is out of range and reads as 0. Reading it a second
  // time checks that the same record is not logged again.
  Prefs::SetInt("Chapter1Stage2Enemy2IDCharacter", 57);
  Prefs::SetString("League3Enemy3Level", "garbage");  // another type reads as 0
  Prefs::SetInt("Character0Inventory1Rank", -3);
  Prefs::SetInt("Character0Level", -1);
  EXPECT_EQ(db->ReturnIDCharacterEnemy("Chapter1Stage2", 2), 0);
  EXPECT_EQ(db->ReturnIDCharacterEnemy("Chapter1Stage2", 2), 0);
  EXPECT_EQ(db->ReturnLevelEnemy("League3", 3), 0);
  EXPECT_EQ(db->ReturnRankInventory(0, 1), 0);
  EXPECT_EQ(db->ReturnLevel(0), 0);
  // Restored before the assertions, since the sink writes to a local list and a failed ASSERT
  // returns from the test at once.
  Log::SetSink(old);
  // Five reads give three lines: one for the character number despite its two reads, and one each
  // for the negative rank and level. The text stored as a level reads as 0, a valid level.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("Chapter1Stage2Enemy2IDCharacter"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace arena
