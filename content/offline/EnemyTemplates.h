#pragma once
// The enemy templates of the offline modes: one zombie (its look follows the movement level
// it draws at creation) and the seven bosses, each with its own silhouette, colours and
// skill object, plus the area drop of Boss5 ("SkillBoss5").
//
// Child layout of every enemy (indices are part of the contract with the enemy logic):
//   0 "Shadow"       a dark disc under the feet
//   1 "Body"         tagged "Enemy": the model and the hit volume, with an EnemyMeshCollider
//   2 "AttackBox"    the melee hit box (box trigger tagged "AttackBox", closed between swings)
//   3 "PositionHit"  where hit sparks appear
//   4                bosses: the skill effect ("SkillEffect"; Boss4: its child 0 "Burst" holds
//                    the particles and the volume) or, for Boss2 and Boss5 whose skill is
//                    elsewhere, an ornament that stays after death
//   "Canvas"         the head display: name, health bar, skill bar
//   "ToxicZone"      Boss6: its pulsing damage zone (skillBoss6)
//
// Bosses 1, 3, 4, 5 and 6 start in Skill, so each opens with its skill timeline; Boss7
// sprints from the start. Tuning of the templates lives here, once.
#include <string>
#include <vector>

namespace arena {

class Node;

class EnemyTemplates {
 public:
  static constexpr float kAgentRadius = 0.5f;
  static constexpr float kAgentHeight = 2.0f;
  static constexpr float kAgentAngularSpeed = 540.0f;  // degrees per second
  // How carefully a zombie steers around the others (0 cheapest .. 3 best): a horde needs
  // little, and late waves hold hundreds of them.
  static constexpr int kAgentAvoidanceQuality = 1;
  static constexpr float kZombieReach = 3.0f;
  static constexpr float kBossReach = 4.5f;

  static void Register();
  static std::vector<std::string> ZombieTemplates();  // "Zombie"
  static std::vector<std::string> BossTemplates();    // "Boss1" .. "Boss7"
  static constexpr const char* kSkillBoss5 = "SkillBoss5";
  // Builds a boss of kind 1-7 as a template root.
  static Node* BuildBoss(int kind);
  static Node* BuildZombie();
};

}  // namespace arena
