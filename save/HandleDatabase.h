#pragma once
// The game database of the main-menu scene: the designer-tuned stat tables from which
// items and stored opponents are drawn, and typed getters and setters over the
// preferences store for every progression record: the player's per-character record,
// equipment and rune slots, the stored campaign and league opponents, and the reward and
// clear flags. It keeps no state of its own besides the tables; every record lives in the
// store, so a value written here is seen by every later read.
//
// The opponents are generated once per installation, the first time the database starts
// (flags "FirstCreateDatabaseCampaign" and "FirstCreateDatabaseLeague"); nothing clears
// those flags, so a later start or a new version of the game keeps them.
//
// Stored values used as indices (a character id, an item rank, a level) are checked when
// read: a damaged value reads as its default with one log line per key, never a crash.
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace arena {

class HandleDatabase : public Component, public SceneSingleton<HandleDatabase> {
 public:
  static constexpr int kCharacterCount = 12;
  static constexpr int kSlotCount = 4;  // per kind: 0 HP, 1 Defense, 2 Attack, 3 Skill
  static constexpr int kChapterCount = 6;
  static constexpr int kStageCount = 10;
  static constexpr int kLeagueCount = 6;
  static constexpr int kGeneratedCharacters = 6;  // stored opponents use characters 0-5

  // --- design tables (set by the scene; entries 0-4 of the four base lists are read) ---
  std::vector<int> listStartHP, listStartAttack, listStartDefense, listStartSkill;
  // Entry 0 inclusive, entry 1 exclusive: what an opponent gains per level.
  std::vector<int> listExtraCharacterHP, listExtraCharacterNotHP;
  // Both entries inclusive: what an item gains per growth step.
  std::vector<int> listExtraInventoryHP, listExtraInventoryNotHP, listExtraRuneHP, listExtraRuneNotHP;

  // --- the player's per-character record ---
  int ReturnLevel(int idCharacter) const;
  int ReturnCurrentExp(int idCharacter) const;
  int ReturnHP(int idCharacter) const;
  int ReturnExtraHP(int idCharacter) const;
  int ReturnAttack(int idCharacter) const;
  int ReturnExtraAttack(int idCharacter) const;
  int ReturnDefense(int idCharacter) const;
  int ReturnExtraDefense(int idCharacter) const;
  int ReturnSkill(int idCharacter) const;
  int ReturnExtraSkill(int idCharacter) const;
  void SetLevel(int idCharacter, int value);
  void SetCurrentExp(int idCharacter, int value);
  void SetHP(int idCharacter, int value);
  void SetExtraHP(int idCharacter, int value);
  void SetAttack(int idCharacter, int value);
  void SetExtraAttack(int idCharacter, int value);
  void SetDefense(int idCharacter, int value);
  void SetExtraDefense(int idCharacter, int value);
  void SetSkill(int idCharacter, int value);
  void SetExtraSkill(int idCharacter, int value);
  // Combat power: HP, Attack, Defense and Skill with their bonuses, a plain sum.
  int ReturnCP(int idCharacter) const;
  static int ReturnGoldReceive(int level) { return 35 * level + 50; }
  static int ReturnExpReceive(int level) { return 15 * level + 25; }
  static int ReturnMaxExpByLevel(int level) { return 115 * level + 50; }

  // --- the player's equipment ("Inventory") and rune slots ---
  std::string ReturnOwnedInventory(int idCharacter, int idItem) const;
  std::string ReturnUnlockInventory(int idCharacter, int idItem) const;
  std::string ReturnOwnedRune(int idCharacter, int idItem) const;
  std::string ReturnUnlockRune(int idCharacter, int idItem) const;
  int ReturnValueInventory(int idCharacter, int idItem) const;
  int ReturnExtraValueInventory(int idCharacter, int idItem) const;
  int ReturnLevelInventory(int idCharacter, int idItem) const;
  int ReturnRankInventory(int idCharacter, int idItem) const;
  int ReturnValueRune(int idCharacter, int idItem) const;
  int ReturnExtraValueRune(int idCharacter, int idItem) const;
  int ReturnLevelRune(int idCharacter, int idItem) const;
  int ReturnRankRune(int idCharacter, int idItem) const;
  void SetUnlockInventory(int idCharacter, int idItem, const std::string& value);
  void SetUnlockRune(int idCharacter, int idItem, const std::string& value);
  void SetValueInventory(int idCharacter, int idItem, int value);
  void SetValueRune(int idCharacter, int idItem, int value);
  void SetExtraValueInventory(int idCharacter, int idItem, int ExtraValue);
  void SetExtraValueRune(int idCharacter, int idItem, int ExtraValue);
  void SetLevelInventory(int idCharacter, int idItem, int Level);
  void SetLevelRune(int idCharacter, int idItem, int Level);
  void SetRankInventory(int idCharacter, int idItem, int Rank);
  void SetRankRune(int idCharacter, int idItem, int Rank);
  // Grants an item: for slots 0-3 draws its value from the slot's base list widened by
  // the rank (see ItemValueRange), then stores the Owned flag. Level, rank and extra
  // value are left as they are; granting again draws again.
  void SetOwnedInventory(int idCharacter, int idItem, const std::string& value, int rank);
  void SetOwnedRune(int idCharacter, int idItem, const std::string& value, int rank);
  // The value range [lo, hi) of a granted item of a slot and rank (hi may equal lo: the
  // draw then gives lo). False for a slot outside 0-3.
  bool ItemValueRange(bool rune, int idItem, int rank, int* lo, int* hi) const;

  // --- stored opponents: list name "Chapter"+ch+"Stage"+s (id s) or "League"+i (id i) ---
  int ReturnIDCharacterEnemy(const std::string& name, int idEnemy) const;
  int ReturnLevelEnemy(const std::string& name, int idEnemy) const;
  int ReturnHPEnemy(const std::string& name, int idEnemy) const;
  int ReturnAttackEnemy(const std::string& name, int idEnemy) const;
  int ReturnDefenseEnemy(const std::string& name, int idEnemy) const;
  int ReturnSkillEnemy(const std::string& name, int idEnemy) const;
  int ReturnExtraHPEnemy(const std::string& name, int idEnemy) const;
  int ReturnExtraAttackEnemy(const std::string& name, int idEnemy) const;
  int ReturnExtraDefenseEnemy(const std::string& name, int idEnemy) const;
  int ReturnExtraSkillEnemy(const std::string& name, int idEnemy) const;
  void SetIDCharacterEnemy(const std::string& name, int idEnemy, int value);
  void SetLevelEnemy(const std::string& name, int idEnemy, int value);
  void SetHPEnemy(const std::string& name, int idEnemy, int value);
  void SetAttackEnemy(const std::string& name, int idEnemy, int value);
  void SetDefenseEnemy(const std::string& name, int idEnemy, int value);
  void SetSkillEnemy(const std::string& name, int idEnemy, int value);
  void SetExtraHPEnemy(const std::string& name, int idEnemy, int value);
  void SetExtraAttackEnemy(const std::string& name, int idEnemy, int value);
  void SetExtraDefenseEnemy(const std::string& name, int idEnemy, int value);
  void SetExtraSkillEnemy(const std::string& name, int idEnemy, int value);
  std::string ReturnOwnedInventoryEnemy(const std::string& name, int idEnemy, int idItem) const;
  std::string ReturnUnlockInventoryEnemy(const std::string& name, int idEnemy, int idItem) const;
  std::string ReturnOwnedRuneEnemy(const std::string& name, int idEnemy, int idItem) const;
  std::string ReturnUnlockRuneEnemy(const std::string& name, int idEnemy, int idItem) const;
  void SetOwnedInventoryEnemy(const std::string& name, int idEnemy, int idItem, const std::string& value);
  void SetUnlockInventoryEnemy(const std::string& name, int idEnemy, int idItem, const std::string& value);
  void SetOwnedRuneEnemy(const std::string& name, int idEnemy, int idItem, const std::string& value);
  void SetUnlockRuneEnemy(const std::string& name, int idEnemy, int idItem, const std::string& value);
  int ReturnValueInventoryEnemy(const std::string& name, int idEnemy, int idItem) const;
  int ReturnLevelInventoryEnemy(const std::string& name, int idEnemy, int idItem) const;
  int ReturnRankInventoryEnemy(const std::string& name, int idEnemy, int idItem) const;
  int ReturnValueRuneEnemy(const std::string& name, int idEnemy, int idItem) const;
  int ReturnExtraValueRuneEnemy(const std::string& name, int idEnemy, int idItem) const;
  int ReturnLevelRuneEnemy(const std::string& name, int idEnemy, int idItem) const;
  int ReturnRankRuneEnemy(const std::string& name, int idEnemy, int idItem) const;
  void SetValueInventoryEnemy(const std::string& name, int idEnemy, int idItem, int value);
  void SetLevelInventoryEnemy(const std::string& name, int idEnemy, int idItem, int Level);
  void SetRankInventoryEnemy(const std::string& name, int idEnemy, int idItem, int Rank);
  void SetValueRuneEnemy(const std::string& name, int idEnemy, int idItem, int value);
  void SetExtraValueRuneEnemy(const std::string& name, int idEnemy, int idItem, int ExtraValue);
  void SetLevelRuneEnemy(const std::string& name, int idEnemy, int idItem, int Level);
  void SetRankRuneEnemy(const std::string& name, int idEnemy, int idItem, int Rank);
  int ReturnCPEnemy(const std::string& name, int idEnemy) const;

  // Generation (each call draws anew; the start step runs them once per installation).
  void CreateDatabaseEnemyCampaign();
  void CreateDatabaseEnemyChapter(int idChapter);
  void CreateDatabaseEnemyLeague();
  // The stat tier of a generated opponent of character c (0-5) for stat 0 HP, 1 Attack,
  // 2 Defense, 3 Skill.
  static int Tier(int idCharacter, int stat);
  // Rank of items by a level: 0 below 5, 1 below 10, 2 from 10.
  static int RankByLevel(int level) { return level < 5 ? 0 : level < 10 ? 1 : 2; }

  // --- reward and clear flags ---
  std::string ReturnReward(int id) const;
  void SetReward(int id, const std::string& value);
  std::string ReturnClearStage(int idChapter, int idStage) const;
  void SetClearStage(int idChapter, int idStage, const std::string& value);
  std::string ReturnClearChapter(int idChapter) const;
  void SetClearChapter(int idChapter, const std::string& value);
  std::string ReturnClearRound(int idCharacter, int idRound) const;
  void SetClearRound(int idCharacter, int idRound, const std::string& value);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  struct Opponent {
    std::string name;
    int id, level, character, itemLevel, growth, rank, items, runes;
  };
  void BuildOpponent(const Opponent& o);
  int Entry(const std::vector<int>& list, int index) const;
  // A stored int that must lie in [lo, hi]; otherwise lo, reported once per key.
  int Checked(const std::string& key, int lo, int hi) const;
  mutable std::set<std::string> reported_;
};

}  // namespace arena
