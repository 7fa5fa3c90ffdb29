/*
 * Splits one enemy strike between armor and health; health may end below zero, and the caller
 * deals with that.
 */
#include "fighters/FighterRules.h"

namespace arena {

void FighterRules::AbsorbEnemyStrike(float& armor, float& hp, float damage) {
  const float a = armor;
  const float armorPart = kArmorShare * damage;
  if (a - armorPart >= 0.0f) {
    armor = a - armorPart;
    hp -= kHealthShare * damage;
  } else if (a != 0.0f) {
    armor = 0.0f;
    // Armor 10 against a strike of 60: armorPart is 30, so health loses 12 + 40 = 52.
    hp -= kHealthShare * damage + 2.0f * (armorPart - a);
  } else {
    hp -= damage;
  }
}

}  // namespace arena
