#pragma once
// The animation controllers of the offline actors. Enemies: bool parameters "Walk", "Run",
// "Attack", "Skill"; layer 0 states "IdleNormal", "IdleBattle", "WalkFWD", "Run",
// "Attack01"-"Attack03", "Die", "Death_01", "Death_02"; layer 1 (upper body) "Empty" and
// "Hit". Captives: int "WeaponType_int", "Animation_int" (4 is the caged pose), float
// "Head_Horizontal_f", "Speed_f".
//
// Events the enemy templates answer (handlers registered by the templates):
//   ResetAttackParameter / ResetSkillParameter  clear "Attack" / "Skill" once the swing shows
//   SetTrueResistanceEffect                     a skill swing is not interrupted by hits
//   CloseAttackBox                              the melee hit box closes at the end of a swing
#include <memory>

namespace arena {

class AnimatorController;
class Animator;
class Enemy;

class EnemyAnimation {
 public:
  using ControllerPtr = std::shared_ptr<const AnimatorController>;
  // Zombies swing "Attack01"; bosses also cast their skill as "Attack02" or "Attack03".
  static ControllerPtr Zombie();
  static ControllerPtr Boss(bool skillIsAttack03);
  static ControllerPtr Captive();
  // Registers the enemy's event handlers on its animator.
  static void BindHandlers(Animator& animator, Enemy& enemy);
};

}  // namespace arena
