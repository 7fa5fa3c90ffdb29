#pragma once
// The numbers of the offline modes that need no scene: how strong a zombie or boss is
// when it is created, how sturdy protect objects and portals are on a level, and how the
// map builder sizes a Level match. Pure functions over the stored level number L or the
// survival wave W, in whole-number arithmetic that truncates, so they can be checked alone.
namespace arena {

class OfflineRules {
 public:
  // Width of a full bar over an object; bars are 60 high.
  static constexpr float kBarWidth = 1215.0f;
  static constexpr float kBarHeight = 60.0f;

  // What an enemy gets at creation. `progress` is W in Survival and L otherwise.
  struct EnemyStats {
    float maxHp = 0;
    float damageAttack = 0;
    float maxTimeAttack = 0;  // seconds between swings
    float extraSP = 0;        // skill points per point of damage taken
  };
  static EnemyStats BossStats(bool survival, int progress);
  static EnemyStats ZombieStats(bool survival, int progress);
  // Damage worth f % of the maximum health fills 100 skill points; f falls from 70 with the
  // level (4 per wave in Survival) and never below 35.
  static float ExtraSP(float maxHp, bool survival, int progress);

  static float ProtectObjectHealth(int level);  // L x 25 + 1000, 2000 at most
  static float PortalHealth(int level);         // L x 50 + 2000, 4500 at most
  static int PortalGroupSize(int level);        // min(L / 7, 7) + 3: 3 to 10 zombies

  // The size of a Level match of objective `type` (a GameManager::TypeOffline, 0-3) on
  // stored level `level`.
  struct LevelPlan {
    int maxZombie = 0;  // rounded down to a multiple of the 7 spawners
    int perSpawner = 0;
    int maxBoss = 0;         // from the unrounded total, at least 1
    int captives = 0;        // Rescue: captives shown and to free
    int protectObjects = 0;  // Protect: objects shown
    int portals = 0;         // Destroy: portals shown and to destroy
  };
  static constexpr int kSpawnerCount = 7;
  static constexpr int kCaptiveCount = 12;
  static constexpr int kProtectObjectCount = 5;
  static LevelPlan PlanLevel(int type, int level);
  // The unrounded zombie total and the boss count of a Level match.
  static int LevelZombieTotal(int level) { return level * 3 + 15; }
  static int BossCountFor(int zombieTotal);
  // Zombies of the first survival wave (and of wave W when called with it).
  static int SurvivalWaveSize(int wave) { return wave * 5 + 10; }
};

}  // namespace arena
