/*
 * Turns each getter and setter call into a preferences key and one read or write, and fills the
 * store with generated campaign and league opponents. Reads of levels, ranks and opponents'
 * character ids go through Checked, while stats, item values and flags come back as stored.
 * Generation runs from OnStart: the campaign and league builders work out a plan for each
 * opponent, and BuildOpponent draws its numbers and saves them through the same setters the rest
 * of the game can call. Granted player items and generated ones share ItemValueRange, so a change
 * to that formula moves both. The design lists must be filled before OnStart, because Entry
 * replaces a missing number with 0 and the result is then saved.
 */
#include "save/HandleDatabase.h"

#include <algorithm>
#include <climits>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"

namespace arena {
namespace K = PrefsKeys;

namespace {
constexpr const char* kInventory = "Inventory";
constexpr const char* kRune = "Rune";
// Applied when a level is read, not when it is written: 9999 comes back as it is, while a stored
// 10000 or -1 reads as 0.
constexpr int kMaxLevel = 9999;

// Tier of a generated opponent's base stats by character: HP, Attack, Defense, Skill.
constexpr int kTiers[HandleDatabase::kGeneratedCharacters][4] = {
    {2, 2, 2, 2}, {3, 1, 3, 1}, {1, 2, 2, 3}, {0, 3, 2, 3}, {1, 3, 1, 3}, {1, 2, 3, 2},
};

// The four key helpers below keep key building in one place. A getter and its setter must pass the
// same field word, since a mismatch would compile and simply read a different record.
std::string Player(int c, const char* field) { return K::CharacterRecord(c, field); }
std::string Slot(int c, const char* kind, int k, const char* suffix) { return K::CharacterSlot(c, kind, k, suffix); }
std::string Enemy(const std::string& name, int n, const char* field) { return K::StoredEnemy(name, n, field); }
std::string EnemySlot(const std::string& name, int n, const char* kind, int k, const char* suffix) {
  return K::StoredEnemySlot(name, n, kind, k, suffix);
}
// The upper bound is left out, so Draw(0, 6) gives 0 to 5. Callers whose table holds an inclusive
// maximum add 1 themselves.
int Draw(int lo, int hiExclusive) { return Random::Range(lo, hiExclusive); }
}  // namespace

void HandleDatabase::OnCreate() { RegisterInstance(); }

void HandleDatabase::OnDestroy() { UnregisterInstance(); }

// Each list has its own flag, so one can be generated without redrawing the other. The flag is set
// after its list is built: if generation stops early, the flag is still empty and the next start
// builds the list again. The test is for empty text, so any other stored text counts as done.
void HandleDatabase::OnStart() {
  // Both lists and their flag are written in this one frame, so the store never keeps a
  // half-generated database.
  if (Prefs::GetString(K::FirstCreateDatabaseCampaign).empty()) {
    CreateDatabaseEnemyCampaign();
    Prefs::SetString(K::FirstCreateDatabaseCampaign, K::kFlagSet);
  }
  if (Prefs::GetString(K::FirstCreateDatabaseLeague).empty()) {
    CreateDatabaseEnemyLeague();
    Prefs::SetString(K::FirstCreateDatabaseLeague, K::kFlagSet);
  }
}

// Looks up a design table without ever indexing past its end; a negative index or a short or empty
// list gives 0, which lets generation go on with a weaker opponent.
int HandleDatabase::Entry(const std::vector<int>& list, int index) const {
  if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
  // The insert succeeds only the first time, which limits the log to one line. The list has no
  // name here, so the key is its size and the index: two empty lists asked for entry 0 share one
  // line.
  if (reported_.insert("list#" + std::to_string(list.size()) + "#" + std::to_string(index)).second)
    Log::Warning("game database: a stat table has no entry " + std::to_string(index) + "; using 0");
  return 0;
}

// Both bounds are accepted. A value out of range is replaced only in the result; the store keeps
// it until a setter overwrites it, so each later read is corrected again but no longer logged.
int HandleDatabase::Checked(const std::string& key, int lo, int hi) const {
  const int v = Prefs::GetInt(key);
  if (v >= lo && v <= hi) return v;
  if (reported_.insert(key).second)
    Log::Warning("game database: " + key + " holds " + std::to_string(v) + ", out of range; reading " +
                 std::to_string(lo));
  return lo;
}

// --- the player's record ---

int HandleDatabase::ReturnLevel(int c) const { return Checked(Player(c, "Level"), 0, kMaxLevel); }
// Experience and the stats below are returned without a range check, negative numbers included,
// because they are used here as amounts and not as indices.
int HandleDatabase::ReturnCurrentExp(int c) const { return Prefs::GetInt(Player(c, "Exp")); }
int HandleDatabase::ReturnHP(int c) const { return Prefs::GetInt(Player(c, "HP")); }
int HandleDatabase::ReturnExtraHP(int c) const { return Prefs::GetInt(Player(c, "ExtraHP")); }
int HandleDatabase::ReturnAttack(int c) const { return Prefs::GetInt(Player(c, "Attack")); }
int HandleDatabase::ReturnExtraAttack(int c) const { return Prefs::GetInt(Player(c, "ExtraAttack")); }
int HandleDatabase::ReturnDefense(int c) const { return Prefs::GetInt(Player(c, "Defense")); }
int HandleDatabase::ReturnExtraDefense(int c) const { return Prefs::GetInt(Player(c, "ExtraDefense")); }
int HandleDatabase::ReturnSkill(int c) const { return Prefs::GetInt(Player(c, "Skill")); }
int HandleDatabase::ReturnExtraSkill(int c) const { return Prefs::GetInt(Player(c, "ExtraSkill")); }
// The setters store what they are given without clamping. A level outside 0 to 9999 is therefore
// accepted here but reads back as 0 through ReturnLevel.
void HandleDatabase::SetLevel(int c, int v) { Prefs::SetInt(Player(c, "Level"), v); }
void HandleDatabase::SetCurrentExp(int c, int v) { Prefs::SetInt(Player(c, "Exp"), v); }
void HandleDatabase::SetHP(int c, int v) { Prefs::SetInt(Player(c, "HP"), v); }
void HandleDatabase::SetExtraHP(int c, int v) { Prefs::SetInt(Player(c, "ExtraHP"), v); }
void HandleDatabase::SetAttack(int c, int v) { Prefs::SetInt(Player(c, "Attack"), v); }
void HandleDatabase::SetExtraAttack(int c, int v) { Prefs::SetInt(Player(c, "ExtraAttack"), v); }
void HandleDatabase::SetDefense(int c, int v) { Prefs::SetInt(Player(c, "Defense"), v); }
void HandleDatabase::SetExtraDefense(int c, int v) { Prefs::SetInt(Player(c, "ExtraDefense"), v); }
void HandleDatabase::SetSkill(int c, int v) { Prefs::SetInt(Player(c, "Skill"), v); }
void HandleDatabase::SetExtraSkill(int c, int v) { Prefs::SetInt(Player(c, "ExtraSkill"), v); }

// Makes eight separate reads on each call and caches nothing, so it follows every change at once.
// Level, experience and the slot values are not part of the sum; an item counts only once its
// value has been added to one of the Extra fields.
int HandleDatabase::ReturnCP(int c) const {
  return ReturnHP(c) + ReturnExtraHP(c) + ReturnAttack(c) + ReturnExtraAttack(c) + ReturnDefense(c) +
         ReturnExtraDefense(c) + ReturnSkill(c) + ReturnExtraSkill(c);
}

// --- the player's slots ---

std::string HandleDatabase::ReturnOwnedInventory(int c, int k) const {
  // The Owned and Unlock flags are independent texts returned as stored; neither getter looks at
  // the other flag.
  return Prefs::GetString(Slot(c, kInventory, k, "Owned"));
}
std::string HandleDatabase::ReturnUnlockInventory(int c, int k) const {
  return Prefs::GetString(Slot(c, kInventory, k, "Unlock"));
}
std::string HandleDatabase::ReturnOwnedRune(int c, int k) const { return Prefs::GetString(Slot(c, kRune, k, "Owned")); }
std::string HandleDatabase::ReturnUnlockRune(int c, int k) const {
  return Prefs::GetString(Slot(c, kRune, k, "Unlock"));
}
int HandleDatabase::ReturnValueInventory(int c, int k) const { return Prefs::GetInt(Slot(c, kInventory, k, "Value")); }
int HandleDatabase::ReturnExtraValueInventory(int c, int k) const {
  return Prefs::GetInt(Slot(c, kInventory, k, "ExtraValue"));
}
int HandleDatabase::ReturnLevelInventory(int c, int k) const {
  return Checked(Slot(c, kInventory, k, "Level"), 0, kMaxLevel);
}
// With INT_MAX as the upper bound only a negative rank is refused, and it reads as 0. Code that
// uses the rank as an index must still check it against its own table size.
int HandleDatabase::ReturnRankInventory(int c, int k) const {
  return Checked(Slot(c, kInventory, k, "Rank"), 0, INT_MAX);
}
int HandleDatabase::ReturnValueRune(int c, int k) const { return Prefs::GetInt(Slot(c, kRune, k, "Value")); }
int HandleDatabase::ReturnExtraValueRune(int c, int k) const { return Prefs::GetInt(Slot(c, kRune, k, "ExtraValue")); }
int HandleDatabase::ReturnLevelRune(int c, int k) const { return Checked(Slot(c, kRune, k, "Level"), 0, kMaxLevel); }
int HandleDatabase::ReturnRankRune(int c, int k) const { return Checked(Slot(c, kRune, k, "Rank"), 0, INT_MAX); }
void HandleDatabase::SetUnlockInventory(int c, int k, const std::string& v) {
  Prefs::SetString(Slot(c, kInventory, k, "Unlock"), v);
}
void HandleDatabase::SetUnlockRune(int c, int k, const std::string& v) {
  Prefs::SetString(Slot(c, kRune, k, "Unlock"), v);
}
// Overwrites the drawn value directly. The character's Extra fields are separate records and do
// not follow, so a caller that changes an item's value must update the matching bonus itself.
void HandleDatabase::SetValueInventory(int c, int k, int v) { Prefs::SetInt(Slot(c, kInventory, k, "Value"), v); }
void HandleDatabase::SetValueRune(int c, int k, int v) { Prefs::SetInt(Slot(c, kRune, k, "Value"), v); }
void HandleDatabase::SetExtraValueInventory(int c, int k, int v) {
  Prefs::SetInt(Slot(c, kInventory, k, "ExtraValue"), v);
}
void HandleDatabase::SetExtraValueRune(int c, int k, int v) { Prefs::SetInt(Slot(c, kRune, k, "ExtraValue"), v); }
void HandleDatabase::SetLevelInventory(int c, int k, int v) { Prefs::SetInt(Slot(c, kInventory, k, "Level"), v); }
void HandleDatabase::SetLevelRune(int c, int k, int v) { Prefs::SetInt(Slot(c, kRune, k, "Level"), v); }
void HandleDatabase::SetRankInventory(int c, int k, int v) { Prefs::SetInt(Slot(c, kInventory, k, "Rank"), v); }
void HandleDatabase::SetRankRune(int c, int k, int v) { Prefs::SetInt(Slot(c, kRune, k, "Rank"), v); }

bool HandleDatabase::ItemValueRange(bool rune, int k, int rank, int* lo, int* hi) const {
  // The lists stand in slot order: HP, Defense, Attack, Skill. Tier numbers its stats differently,
  // with Attack before Defense, so the two kinds of index must not be mixed.
  const std::vector<int>* lists[kSlotCount] = {&listStartHP, &listStartDefense, &listStartAttack, &listStartSkill};
  // On false the outputs are left untouched, which is why the callers set them to 0 first.
  if (k < 0 || k >= kSlotCount) return false;
  const std::vector<int>& list = *lists[k];
  const int divisor = k == 0 ? 4 : 1;  // HP items give a quarter of the base HP
  // Gear uses base entries 0 and 2, runes entries 2 and 4. For an HP rune of rank 2, with entries
  // 2 and 4 holding 100 and 200, lo is 10 + 100 / 4 = 35 and hi is 20 + 200 / 4 = 70, so the draw
  // gives 35 to 69. The division drops any fraction.
  const int first = rune ? 2 : 0;
  *lo = rank * 5 + Entry(list, first) / divisor;
  *hi = rank * 10 + Entry(list, first + 2) / divisor;
  return true;
}

// The rank only shapes the draw and is not saved; the caller stores it with SetRankInventory. For
// a slot outside 0 to 3 no value is drawn, yet the flag is still written. The draw does not depend
// on the text passed, so storing an empty flag also replaces the value.
void HandleDatabase::SetOwnedInventory(int c, int k, const std::string& value, int rank) {
  int lo = 0, hi = 0;
  if (ItemValueRange(false, k, rank, &lo, &hi)) SetValueInventory(c, k, Draw(lo, hi));
  Prefs::SetString(Slot(c, kInventory, k, "Owned"), value);
}

// Works as SetOwnedInventory does, but with the rune range, whose base entries lie two places
// further along the list.
void HandleDatabase::SetOwnedRune(int c, int k, const std::string& value, int rank) {
  int lo = 0, hi = 0;
  if (ItemValueRange(true, k, rank, &lo, &hi)) SetValueRune(c, k, Draw(lo, hi));
  Prefs::SetString(Slot(c, kRune, k, "Owned"), value);
}

// --- stored opponents ---

int HandleDatabase::ReturnIDCharacterEnemy(const std::string& name, int n) const {
  // Accepts the ids of all 12 characters although generation writes only 0 to 5. A damaged id
  // reads as character 0.
  return Checked(Enemy(name, n, "IDCharacter"), 0, kCharacterCount - 1);
}
int HandleDatabase::ReturnLevelEnemy(const std::string& name, int n) const {
  return Checked(Enemy(name, n, "Level"), 0, kMaxLevel);
}
// The opponent's stats are returned unchecked, like the player's. BuildOpponent also reads the
// Extra ones back while it adds up item bonuses.
int HandleDatabase::ReturnHPEnemy(const std::string& name, int n) const { return Prefs::GetInt(Enemy(name, n, "HP")); }
int HandleDatabase::ReturnAttackEnemy(const std::string& name, int n) const {
  return Prefs::GetInt(Enemy(name, n, "Attack"));
}
int HandleDatabase::ReturnDefenseEnemy(const std::string& name, int n) const {
  return Prefs::GetInt(Enemy(name, n, "Defense"));
}
int HandleDatabase::ReturnSkillEnemy(const std::string& name, int n) const {
  return Prefs::GetInt(Enemy(name, n, "Skill"));
}
int HandleDatabase::ReturnExtraHPEnemy(const std::string& name, int n) const {
  return Prefs::GetInt(Enemy(name, n, "ExtraHP"));
}
int HandleDatabase::ReturnExtraAttackEnemy(const std::string& name, int n) const {
  return Prefs::GetInt(Enemy(name, n, "ExtraAttack"));
}
int HandleDatabase::ReturnExtraDefenseEnemy(const std::string& name, int n) const {
  return Prefs::GetInt(Enemy(name, n, "ExtraDefense"));
}
int HandleDatabase::ReturnExtraSkillEnemy(const std::string& name, int n) const {
  return Prefs::GetInt(Enemy(name, n, "ExtraSkill"));
}
// Opponent setters write straight to the store, one key per call, so an opponent is complete only
// after BuildOpponent has made its last call.
void HandleDatabase::SetIDCharacterEnemy(const std::string& name, int n, int v) {
  Prefs::SetInt(Enemy(name, n, "IDCharacter"), v);
}
void HandleDatabase::SetLevelEnemy(const std::string& name, int n, int v) { Prefs::SetInt(Enemy(name, n, "Level"), v); }
void HandleDatabase::SetHPEnemy(const std::string& name, int n, int v) { Prefs::SetInt(Enemy(name, n, "HP"), v); }
void HandleDatabase::SetAttackEnemy(const std::string& name, int n, int v) {
  Prefs::SetInt(Enemy(name, n, "Attack"), v);
}
void HandleDatabase::SetDefenseEnemy(const std::string& name, int n, int v) {
  Prefs::SetInt(Enemy(name, n, "Defense"), v);
}
void HandleDatabase::SetSkillEnemy(const std::string& name, int n, int v) { Prefs::SetInt(Enemy(name, n, "Skill"), v); }
void HandleDatabase::SetExtraHPEnemy(const std::string& name, int n, int v) {
  Prefs::SetInt(Enemy(name, n, "ExtraHP"), v);
}
void HandleDatabase::SetExtraAttackEnemy(const std::string& name, int n, int v) {
  Prefs::SetInt(Enemy(name, n, "ExtraAttack"), v);
}
void HandleDatabase::SetExtraDefenseEnemy(const std::string& name, int n, int v) {
  Prefs::SetInt(Enemy(name, n, "ExtraDefense"), v);
}
void HandleDatabase::SetExtraSkillEnemy(const std::string& name, int n, int v) {
  Prefs::SetInt(Enemy(name, n, "ExtraSkill"), v);
}

// An opponent's slots are found by list name, opponent id and slot together; the list name alone
// is not enough.
std::string HandleDatabase::ReturnOwnedInventoryEnemy(const std::string& name, int n, int k) const {
  return Prefs::GetString(EnemySlot(name, n, kInventory, k, "Owned"));
}
std::string HandleDatabase::ReturnUnlockInventoryEnemy(const std::string& name, int n, int k) const {
  return Prefs::GetString(EnemySlot(name, n, kInventory, k, "Unlock"));
}
std::string HandleDatabase::ReturnOwnedRuneEnemy(const std::string& name, int n, int k) const {
  return Prefs::GetString(EnemySlot(name, n, kRune, k, "Owned"));
}
std::string HandleDatabase::ReturnUnlockRuneEnemy(const std::string& name, int n, int k) const {
  return Prefs::GetString(EnemySlot(name, n, kRune, k, "Unlock"));
}
void HandleDatabase::SetOwnedInventoryEnemy(const std::string& name, int n, int k, const std::string& v) {
  Prefs::SetString(EnemySlot(name, n, kInventory, k, "Owned"), v);
}
void HandleDatabase::SetUnlockInventoryEnemy(const std::string& name, int n, int k, const std::string& v) {
  Prefs::SetString(EnemySlot(name, n, kInventory, k, "Unlock"), v);
}
void HandleDatabase::SetOwnedRuneEnemy(const std::string& name, int n, int k, const std::string& v) {
  Prefs::SetString(EnemySlot(name, n, kRune, k, "Owned"), v);
}
void HandleDatabase::SetUnlockRuneEnemy(const std::string& name, int n, int k, const std::string& v) {
  Prefs::SetString(EnemySlot(name, n, kRune, k, "Unlock"), v);
}
int HandleDatabase::ReturnValueInventoryEnemy(const std::string& name, int n, int k) const {
  return Prefs::GetInt(EnemySlot(name, n, kInventory, k, "Value"));
}
int HandleDatabase::ReturnLevelInventoryEnemy(const std::string& name, int n, int k) const {
  return Checked(EnemySlot(name, n, kInventory, k, "Level"), 0, kMaxLevel);
}
int HandleDatabase::ReturnRankInventoryEnemy(const std::string& name, int n, int k) const {
  return Checked(EnemySlot(name, n, kInventory, k, "Rank"), 0, INT_MAX);
}
int HandleDatabase::ReturnValueRuneEnemy(const std::string& name, int n, int k) const {
  return Prefs::GetInt(EnemySlot(name, n, kRune, k, "Value"));
}
// BuildOpponent does not write this field: the growth of a generated rune is already inside its
// Value.
int HandleDatabase::ReturnExtraValueRuneEnemy(const std::string& name, int n, int k) const {
  return Prefs::GetInt(EnemySlot(name, n, kRune, k, "ExtraValue"));
}
int HandleDatabase::ReturnLevelRuneEnemy(const std::string& name, int n, int k) const {
  return Checked(EnemySlot(name, n, kRune, k, "Level"), 0, kMaxLevel);
}
int HandleDatabase::ReturnRankRuneEnemy(const std::string& name, int n, int k) const {
  return Checked(EnemySlot(name, n, kRune, k, "Rank"), 0, INT_MAX);
}
void HandleDatabase::SetValueInventoryEnemy(const std::string& name, int n, int k, int v) {
  Prefs::SetInt(EnemySlot(name, n, kInventory, k, "Value"), v);
}
void HandleDatabase::SetLevelInventoryEnemy(const std::string& name, int n, int k, int v) {
  Prefs::SetInt(EnemySlot(name, n, kInventory, k, "Level"), v);
}
void HandleDatabase::SetRankInventoryEnemy(const std::string& name, int n, int k, int v) {
  Prefs::SetInt(EnemySlot(name, n, kInventory, k, "Rank"), v);
}
void HandleDatabase::SetValueRuneEnemy(const std::string& name, int n, int k, int v) {
  Prefs::SetInt(EnemySlot(name, n, kRune, k, "Value"), v);
}
void HandleDatabase::SetExtraValueRuneEnemy(const std::string& name, int n, int k, int v) {
  Prefs::SetInt(EnemySlot(name, n, kRune, k, "ExtraValue"), v);
}
void HandleDatabase::SetLevelRuneEnemy(const std::string& name, int n, int k, int v) {
  Prefs::SetInt(EnemySlot(name, n, kRune, k, "Level"), v);
}
void HandleDatabase::SetRankRuneEnemy(const std::string& name, int n, int k, int v) {
  Prefs::SetInt(EnemySlot(name, n, kRune, k, "Rank"), v);
}

// Uses the same eight-part sum as ReturnCP, so the two results can be compared directly. Item and
// rune values are already in the Extra fields, and adding the slots here would count them twice.
int HandleDatabase::ReturnCPEnemy(const std::string& name, int n) const {
  return ReturnHPEnemy(name, n) + ReturnExtraHPEnemy(name, n) + ReturnAttackEnemy(name, n) +
         ReturnExtraAttackEnemy(name, n) + ReturnDefenseEnemy(name, n) + ReturnExtraDefenseEnemy(name, n) +
         ReturnSkillEnemy(name, n) + ReturnExtraSkillEnemy(name, n);
}

// --- generation ---

int HandleDatabase::Tier(int c, int stat) {
  // The result is an index into a base list, not a stat. Character 3 has tier 0 for HP and tier 3
  // for Attack, so it starts from listStartHP[0] and listStartAttack[3]. Arguments out of range
  // give tier 0.
  if (c < 0 || c >= kGeneratedCharacters || stat < 0 || stat > 3) return 0;
  return kTiers[c][stat];
}

// Writes one opponent over whatever its keys held. The number fields of Opponent have no defaults,
// so the caller must set all of them. Slots beyond the item and rune counts keep their old
// records; the builders below give a fixed name and id the same counts each time, so a rebuild
// covers the same slots.
void HandleDatabase::BuildOpponent(const Opponent& o) {
  const std::string& name = o.name;
  SetIDCharacterEnemy(name, o.id, o.character);
  SetLevelEnemy(name, o.id, o.level);
  // All four slots of both kinds are unlocked, even those that stay without an item.
  for (int k = 0; k < kSlotCount; ++k) {
    SetUnlockInventoryEnemy(name, o.id, k, K::kFlagSet);
    SetUnlockRuneEnemy(name, o.id, k, K::kFlagSet);
  }
  // Base stats: the tier entry plus one draw per level (upper bound excluded).
  auto stat = [&](const std::vector<int>& base, int tierStat, const std::vector<int>& extra) {
    int v = Entry(base, Tier(o.character, tierStat));
    // Each level gets its own draw, so the total varies less than one draw multiplied by the level
    // would. At level 0 the loop is skipped and the base entry stands alone.
    for (int i = 0; i < o.level; ++i) v += Draw(Entry(extra, 0), Entry(extra, 1));
    return v;
  };
  SetHPEnemy(name, o.id, stat(listStartHP, 0, listExtraCharacterHP));
  // The second argument is a Tier column, where Defense is 2 and Attack is 1, the reverse of their
  // slot numbers.
  SetDefenseEnemy(name, o.id, stat(listStartDefense, 2, listExtraCharacterNotHP));
  SetAttackEnemy(name, o.id, stat(listStartAttack, 1, listExtraCharacterNotHP));
  SetSkillEnemy(name, o.id, stat(listStartSkill, 3, listExtraCharacterNotHP));
  // The bonuses must be zero before the item loops, because addExtra adds to the stored number.
  // Without this a rebuild would pile new bonuses on top of the old ones.
  SetExtraHPEnemy(name, o.id, 0);
  SetExtraDefenseEnemy(name, o.id, 0);
  SetExtraAttackEnemy(name, o.id, 0);
  SetExtraSkillEnemy(name, o.id, 0);

  // Items: a value drawn from the slot's range, then one inclusive growth draw per step,
  // added to the bonus of the slot's stat (0 HP, 1 Defense, 2 Attack, 3 Skill).
  auto addExtra = [&](int k, int v) {
    switch (k) {
      // Gear and rune of the same slot feed one bonus: an HP item of 12 and an HP rune of 30 leave
      // ExtraHP at 42.
      case 0: SetExtraHPEnemy(name, o.id, ReturnExtraHPEnemy(name, o.id) + v); break;
      case 1: SetExtraDefenseEnemy(name, o.id, ReturnExtraDefenseEnemy(name, o.id) + v); break;
      case 2: SetExtraAttackEnemy(name, o.id, ReturnExtraAttackEnemy(name, o.id) + v); break;
      case 3: SetExtraSkillEnemy(name, o.id, ReturnExtraSkillEnemy(name, o.id) + v); break;
    }
  };
  auto item = [&](bool rune, int k) {
    int lo = 0, hi = 0;
    // The result can be ignored because both loops below keep k under kSlotCount.
    ItemValueRange(rune, k, o.rank, &lo, &hi);
    int v = Draw(lo, hi);
    const std::vector<int>& g = rune ? (k == 0 ? listExtraRuneHP : listExtraRuneNotHP)
                                     : (k == 0 ? listExtraInventoryHP : listExtraInventoryNotHP);
    // The 1 added makes the table's maximum reachable. With entries 1 and 3 and a growth of 4, the
    // item gains 4 to 12. An empty table leads to Draw(0, 1), which adds 0.
    for (int i = 0; i < o.growth; ++i) v += Draw(Entry(g, 0), Entry(g, 1) + 1);
    return v;
  };
  // Slots are filled from 0 upwards, so an opponent with two items has the HP and Defense ones.
  // The second test keeps a larger count within the four slots.
  for (int k = 0; k < o.items && k < kSlotCount; ++k) {
    SetOwnedInventoryEnemy(name, o.id, k, K::kFlagSet);
    const int v = item(false, k);
    SetRankInventoryEnemy(name, o.id, k, o.rank);
    SetLevelInventoryEnemy(name, o.id, k, o.itemLevel);
    SetValueInventoryEnemy(name, o.id, k, v);
    // The same v goes to the slot and to the bonus; a second call to item would draw another
    // number and the two would disagree.
    addExtra(k, v);
  }
  for (int k = 0; k < o.runes && k < kSlotCount; ++k) {
    SetOwnedRuneEnemy(name, o.id, k, K::kFlagSet);
    const int v = item(true, k);
    SetRankRuneEnemy(name, o.id, k, o.rank);
    SetLevelRuneEnemy(name, o.id, k, o.itemLevel);
    SetValueRuneEnemy(name, o.id, k, v);
    addExtra(k, v);
  }
}

void HandleDatabase::CreateDatabaseEnemyCampaign() {
  for (int ch = 0; ch < kChapterCount; ++ch) CreateDatabaseEnemyChapter(ch);
}

// Redraws all ten stages of one chapter and leaves the others alone. For chapter 2, stage 7: level
// 9, character (2 + 7 + 3) % 6 = 0, item level 6, rank 1, four items and three runes.
void HandleDatabase::CreateDatabaseEnemyChapter(int ch) {
  // Runs from 4 in chapter 0 to 9 in chapter 5, so chapter 0 has items of rank 0 and the later
  // chapters rank 1.
  const int itemLevel = ch + 4;
  for (int s = 0; s < kStageCount; ++s) {
    Opponent o;
    o.name = K::ChapterStageList(ch, s);
    o.id = s;
    o.level = ch + s;
    o.character = (ch + s + 3) % kGeneratedCharacters;
    // The saved item level equals the number of growth draws, which keeps the level shown in the
    // record in step with the value.
    o.itemLevel = o.growth = itemLevel;
    o.rank = RankByLevel(itemLevel);
    // Stages 0 to 4 carry as many items as their number; from stage 5 on the four slots are full.
    o.items = s < 5 ? s : 4;
    // Runes begin once the items are complete: 1, 2, 3 and 4 for stages 5 to 8, and the min holds
    // stage 9 at 4.
    o.runes = s < 5 ? 0 : std::min(s, 8) - 4;
    BuildOpponent(o);
  }
}

void HandleDatabase::CreateDatabaseEnemyLeague() {
  // Drawn once, outside the loop, so that the whole list is shifted together. With offset 4 the
  // characters are 4, 5, 0, 1, 2, 3; no character repeats, because there are as many league
  // opponents as generated characters.
  const int offset = Draw(0, kGeneratedCharacters);
  for (int i = 0; i < kLeagueCount; ++i) {
    Opponent o;
    o.name = K::LeagueList(i);
    o.id = i;
    // Gives levels 1, 3, 5, 7, 9 and 11, and through RankByLevel the ranks 0, 0, 1, 1, 1 and 2.
    o.level = 2 * i + 1;
    o.character = (i + offset) % kGeneratedCharacters;
    o.itemLevel = o.growth = o.level;
    o.rank = RankByLevel(o.level);
    // The first opponent has three items and the others four.
    o.items = i < 2 ? i + 3 : 4;
    // The first two opponents have no runes; the next four have 1, 2, 3 and 4.
    o.runes = i < 2 ? 0 : std::min(i, 5) - 1;
    BuildOpponent(o);
  }
}

// --- reward and clear flags ---

std::string HandleDatabase::ReturnReward(int id) const { return Prefs::GetString(K::Reward(id)); }
// The text is stored as given, and no reward is paid out here; the caller does that separately.
void HandleDatabase::SetReward(int id, const std::string& v) { Prefs::SetString(K::Reward(id), v); }
std::string HandleDatabase::ReturnClearStage(int ch, int s) const {
  return Prefs::GetString(K::ChapterStageClear(ch, s));
}
// Marks this stage alone. The chapter has its own flag, which does not follow from its stages and
// must be set through SetClearChapter.
void HandleDatabase::SetClearStage(int ch, int s, const std::string& v) {
  Prefs::SetString(K::ChapterStageClear(ch, s), v);
}
std::string HandleDatabase::ReturnClearChapter(int ch) const { return Prefs::GetString(K::ChapterClear(ch)); }
void HandleDatabase::SetClearChapter(int ch, const std::string& v) { Prefs::SetString(K::ChapterClear(ch), v); }
// League rounds are recorded per character, so clearing a round with one leaves it open for the
// others, whereas the stage and chapter flags take no character.
std::string HandleDatabase::ReturnClearRound(int c, int r) const {
  return Prefs::GetString(K::CharacterRoundOfLeagueClear(c, r));
}
void HandleDatabase::SetClearRound(int c, int r, const std::string& v) {
  Prefs::SetString(K::CharacterRoundOfLeagueClear(c, r), v);
}

}  // namespace arena
