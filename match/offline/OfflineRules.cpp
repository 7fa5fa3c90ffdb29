/*
 * Derives enemy strength and match size from a level or wave by linear formulas with a cap. The
 * stats builders fix the health first, because ExtraSP divides by it; PlanLevel sizes zombies and
 * bosses for each objective, then fills the one count its objective uses.
 */
#include "match/offline/OfflineRules.h"

#include "match/GameManager.h"

#include <algorithm>

namespace arena {

OfflineRules::EnemyStats OfflineRules::BossStats(bool survival, int progress) {
  EnemyStats s;
  s.maxTimeAttack = 1;
  const int base = survival ? progress * 100 : progress * 50;
  // The cap is reached at level 30 (1500 + 1000) or at wave 15.
  s.maxHp = static_cast<float>(std::min(base + 1000, 2500));
  s.damageAttack = static_cast<float>(std::min((survival ? progress * 2 : progress) + 10, 35));
  s.extraSP = ExtraSP(s.maxHp, survival, progress);
  return s;
}

OfflineRules::EnemyStats OfflineRules::ZombieStats(bool survival, int progress) {
  EnemyStats s;
  s.maxTimeAttack = 2;
  s.maxHp = static_cast<float>(std::min(progress * 10 + 200, 500));
  s.damageAttack = static_cast<float>(std::min(progress + 5, 20));
  s.extraSP = ExtraSP(s.maxHp, survival, progress);
  return s;
}

float OfflineRules::ExtraSP(float maxHp, bool survival, int progress) {
  const int a = survival ? progress * 4 : progress;
  // The share stops falling at 35: a = 34 still gives 36, and a = 35 or more gives 35.
  const int f = 70 - a < 36 ? 35 : 70 - a;
  // A level 10 zombie has 300 health and f = 60, so 180 damage fills the 100 points, about 0.56
  // each.
  return 100.0f / (maxHp * static_cast<float>(f) / 100.0f);
}

float OfflineRules::ProtectObjectHealth(int level) { return static_cast<float>(std::min(level * 25 + 1000, 2000)); }

float OfflineRules::PortalHealth(int level) { return static_cast<float>(std::min(level * 50 + 2000, 4500)); }

int OfflineRules::PortalGroupSize(int level) { return std::min(level / 7, 7) + 3; }

int OfflineRules::BossCountFor(int zombieTotal) {
  const int bosses = zombieTotal / 20;
  return bosses == 0 ? 1 : bosses;
}

OfflineRules::LevelPlan OfflineRules::PlanLevel(int type, int level) {
  LevelPlan plan;
  const int total = LevelZombieTotal(level);
  plan.maxBoss = BossCountFor(total);
  // Level 10 has a total of 45: 6 per spawner, 42 zombies in all, and 45 / 20 = 2 bosses.
  plan.perSpawner = total / kSpawnerCount;
  plan.maxZombie = plan.perSpawner * kSpawnerCount;
  using Objective = GameManager::TypeOffline;
  // One more object appears every four levels until the cap: level 9 gives 9 / 4 + 1 = 3.
  switch (static_cast<Objective>(type)) {
    case Objective::Rescue: plan.captives = std::min(level / 4, kCaptiveCount - 1) + 1; break;
    case Objective::Protect: plan.protectObjects = std::min(level / 4, kProtectObjectCount - 1) + 1; break;
    case Objective::Destroy: plan.portals = std::min(level / 4, kSpawnerCount - 1) + 1; break;
    default: break;
  }
  return plan;
}

}  // namespace arena
