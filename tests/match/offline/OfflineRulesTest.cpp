/*
 * Checks the pure offline formulas without a scene: enemy strength, skill points, objective health
 * and the plan of a level. The tests pass plain numbers to static functions and compare the
 * returned values, with inputs chosen on both sides of caps, floors and roundings. The scene tests
 * for the same rules expect matching numbers, so a changed formula has to be followed there too.
 */
#include <gtest/gtest.h>

#include "match/offline/OfflineRules.h"

namespace arena {
namespace {

TEST(OfflineRules, EnemyStrength_FollowsLevelOrWaveWithCaps) {
  struct Case {
    const char* name;
    bool boss, survival;
    // Means the wave when survival is set and the level otherwise.
    int progress;
    float hp, damage, swing;
  };
  // Zombie health fits 200 + 10 * progress and damage fits 5 + progress with a cap of 20: progress
  // 8 gives 280 and 13, while 30 would give 35 damage and is held at 20. The swing time is 2 for
  // zombies and 1 for bosses.
  const Case cases[] = {
      {"level 0 zombie", false, false, 0, 200, 5, 2},
      {"level 30 zombie (capped)", false, false, 30, 500, 20, 2},
      {"level 8 zombie", false, false, 8, 280, 13, 2},
      {"level 10 boss", true, false, 10, 1500, 20, 1},
      {"wave 3 zombie", false, true, 3, 230, 8, 2},
      {"wave 3 boss", true, true, 3, 1300, 16, 1},
      {"wave 16 boss (both capped)", true, true, 16, 2500, 35, 1},
  };
  for (const Case& c : cases) {
    const auto s =
        c.boss ? OfflineRules::BossStats(c.survival, c.progress) : OfflineRules::ZombieStats(c.survival, c.progress);
    EXPECT_EQ(s.maxHp, c.hp) << c.name;
    EXPECT_EQ(s.damageAttack, c.damage) << c.name;
    EXPECT_EQ(s.maxTimeAttack, c.swing) << c.name;
  }
}

// ExtraSP yields the skill points gained per point of health lost, so multiplying it by the damage
// that should fill the bar must give 100. The share shrinks by 1 % per level, or 4 % per wave.
TEST(OfflineRules, SkillPoints_FillAfterAShareOfHealthThatShrinksToAFloor) {
  // Level 0: 70 % of 200 HP (140 damage) fills 100 points.
  EXPECT_FLOAT_EQ(OfflineRules::ExtraSP(200, false, 0) * 140, 100);
  // Wave 9 in Survival: 70 - 36 = 34 is below 36, so the share is 35 %.
  EXPECT_FLOAT_EQ(OfflineRules::ExtraSP(1000, true, 9) * 350, 100);
  // Level 34: 70 - 34 = 36 stays.
  EXPECT_FLOAT_EQ(OfflineRules::ExtraSP(1000, false, 34) * 360, 100);
}

TEST(OfflineRules, ObjectiveHealthAndPortalGroups_ByLevel) {
  EXPECT_EQ(OfflineRules::ProtectObjectHealth(0), 1000);
  EXPECT_EQ(OfflineRules::ProtectObjectHealth(8), 1200);
  EXPECT_EQ(OfflineRules::ProtectObjectHealth(40), 2000);
  // Same health as at level 40, since 1000 + 25 * 60 = 2500 is above the cap of 2000.
  EXPECT_EQ(OfflineRules::ProtectObjectHealth(60), 2000);
  EXPECT_EQ(OfflineRules::PortalHealth(3), 2150);
  EXPECT_EQ(OfflineRules::PortalHealth(40), 4000);
  EXPECT_EQ(OfflineRules::PortalHealth(60), 4500);
  EXPECT_EQ(OfflineRules::PortalGroupSize(3), 3);
  EXPECT_EQ(OfflineRules::PortalGroupSize(40), 8);
  EXPECT_EQ(OfflineRules::PortalGroupSize(60), 10);
  EXPECT_EQ(OfflineRules::PortalGroupSize(49), 10);
}

TEST(OfflineRules, LevelPlan_TableOfLevels) {
  struct Case {
    int level, maxZombie, per, maxBoss, captives, protect, portals;
  };
  const Case cases[] = {
      {0, 14, 2, 1, 0, 0, 0},      // 15 -> 14, 15 / 20 = 0 raised to 1
      {1, 14, 2, 1, 1, 0, 0},      // 18 -> 14, one captive
      {2, 21, 3, 1, 0, 1, 0},      // 21 stays, one protect object
      {3, 21, 3, 1, 0, 0, 1},      // 24 -> 21, one portal
      {28, 98, 14, 4, 0, 0, 0},    // 99 -> 98, bosses from 99
      {18, 63, 9, 3, 0, 5, 0},     // Protect reaches all five objects
      {17, 63, 9, 3, 5, 0, 0},     // Rescue, 17 / 4 = 4 -> five captives
      {27, 91, 13, 4, 0, 0, 7},    // Destroy reaches a portal on every spawner
      {45, 147, 21, 7, 12, 0, 0},  // Rescue reaches all twelve captives
      {49, 161, 23, 8, 12, 0, 0},  // and stays there
  };
  for (const Case& c : cases) {
    // The type chooses which of the three objective counts is filled; the others stay 0. Level 49
    // would give 49 / 4 + 1 = 13 captives, held at the twelve the arena has.
    const auto p = OfflineRules::PlanLevel(c.level % 4, c.level);
    EXPECT_EQ(p.maxZombie, c.maxZombie) << "level " << c.level;
    EXPECT_EQ(p.perSpawner, c.per) << "level " << c.level;
    EXPECT_EQ(p.maxBoss, c.maxBoss) << "level " << c.level;
    EXPECT_EQ(p.captives, c.captives) << "level " << c.level;
    EXPECT_EQ(p.protectObjects, c.protect) << "level " << c.level;
    EXPECT_EQ(p.portals, c.portals) << "level " << c.level;
  }
}

}  // namespace
}  // namespace arena
