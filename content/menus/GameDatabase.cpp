#include "content/menus/GameDatabase.h"

#include "platform/core/Node.h"
#include "save/HandleDatabase.h"

namespace arena {

HandleDatabase* BuildGameDatabase() {
  auto* db = Node::Create("HandleDatabase")->AddComponent<HandleDatabase>();
  // Base stats by tier: an opponent's tier comes from its character; items and runes of a
  // slot draw between two tiers (HP items a quarter of the HP tiers).
  db->listStartHP = {400, 500, 600, 700, 800};
  db->listStartAttack = {40, 50, 60, 70, 80};
  db->listStartDefense = {10, 15, 20, 25, 30};
  db->listStartSkill = {20, 25, 30, 35, 40};
  // What an opponent gains per level (upper bound excluded).
  db->listExtraCharacterHP = {20, 40};
  db->listExtraCharacterNotHP = {2, 5};
  // What an item gains per growth step (both bounds included).
  db->listExtraInventoryHP = {10, 20};
  db->listExtraInventoryNotHP = {2, 4};
  db->listExtraRuneHP = {15, 25};
  db->listExtraRuneNotHP = {3, 5};
  return db;
}

}  // namespace arena
