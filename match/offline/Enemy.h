#pragma once
// A zombie or boss of the offline modes. It walks the arena's navigation mesh to its
// target (the local fighter, or for besieging zombies a protect object), swings its
// "AttackBox" at it, takes damage through the hit volumes of its body (EnemyMeshCollider)
// and, once its health is gone, is counted by the match controller and removed 4 s later.
//
// Layout the template provides (indices are data):
//   child 1        the body, tagged "Enemy": the visible model and its hit volumes, with an
//                  EnemyMeshCollider
//   child 4        bosses 1, 3 and 4: the skill effect with its box damage volume (Boss4: its
//                  child 0 holds the particle effects and the volume)
//   "AttackBox"    the melee hit box, a box trigger tagged "AttackBox", opened at each swing
//   "PositionHit"  where hit sparks appear
//   "Canvas"       head display: child 0 holds a label, the health bar background (its child 0
//                  is the fill) and the skill bar background (its child 0 is the fill)
// The animator has the bool parameters "Walk", "Run", "Attack", "Skill"; layer 0 the states
// "IdleNormal", "IdleBattle", "WalkFWD", "Run", "Attack01"-"Attack03", "Die", "Death_01",
// "Death_02"; layer 1 the state "Hit".
//
// Nothing here is networked; enemies exist only offline.
#include <string>

#include <glm/glm.hpp>

#include "fighters/EnemyStrikeSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class NavMeshAgent;
class Animator;
class RectTransform;
class ProtectObject;

class Enemy : public Component, public EnemyStrikeSource {
 public:
  enum class Type { Zombie = 0, Boss1 = 1, Boss2 = 2, Boss3 = 3, Boss4 = 4, Boss5 = 5, Boss6 = 6, Boss7 = 7 };
  enum class LevelZombie { Level1 = 0, Level2 = 1, Level3 = 2, Level4 = 3 };
  enum class Status { Idle = 0, Move = 1, Attack = 2, Skill = 3 };

  Ref<Node> target;       // what it walks to and strikes; none while idle with no fighter
  Ref<NavMeshAgent> nav;  // bound at set-up; removed at death
  Ref<Node> myTransform;
  Ref<Animator> animator;
  Ref<RectTransform> hpBar;  // fills over the head; none without a "Canvas"
  Ref<RectTransform> skillBar;
  Type type = Type::Zombie;                       // from the template
  LevelZombie levelZombie = LevelZombie::Level1;  // drawn at set-up for zombies
  Status status = Status::Idle;                   // a template may start a boss in Skill
  float hp = 100, maxHp = 100;                    // replaced at set-up
  float sp = 0, maxSP = 100;
  float speedRegenSP = 1;  // 2 after set-up
  bool isDeath = false;
  bool onceTimeDeath = true;
  bool isDisableEffect = false;  // a boss skill effect shows and timeEffect runs
  float timeEffect = 0;
  std::string skillBoss5;  // template of Boss5's area drop
  Ref<Node> skillBoss6;    // Boss6's pulsing damage zone (a child switched on and off)
  float timeMove = 0, maxTimeMove = 2;
  float timeAttack = 0, maxTimeAttack = 2;
  float timeSkill = 0, maxTimeSkill = 2;
  float distanceAttack = 3;  // closer than this it attacks
  float distanceSkill = 30;
  float damageAttack = 10;          // one melee hit; read through the "AttackBox"
  float damageSkill = 50;           // handed to the skill objects of Boss5 and Boss6
  bool isHitAnimation = false;      // the hit reaction plays (stunned)
  bool isResistanceEffect = false;  // hit reactions suppressed; damage still taken
  float tempHP = -1, tempSP = -1;
  float extraSP = 0;
  bool isActiveRun = false;  // sprint, from the template; ends after 6 s
  float timeActiveRun = 0;
  Ref<ProtectObject> protectObject;  // besieging zombies of Protect levels
  bool onceTimeSkill = false, onceTimeSkillAnimation = false, onceTimeSkillBox = false;
  bool isStartSkill = false;
  Ref<Node> goSkill;   // the copy of skillBoss5 of the current skill
  int countSkill = 0;  // Boss6 casts whose zone still pulses

  static constexpr float kSprintSeconds = 6.0f;
  static constexpr float kRemoveDelay = 4.0f;

  bool IsBoss() const { return type != Type::Zombie; }
  // What one of its "AttackBox" volumes deals to the fighter it enters.
  float StrikeDamage() const override { return damageAttack; }

  // Turns a step (slerp factor 0.2) towards a point on the horizontal plane.
  void FaceTarget(const glm::vec3& destination);
  // Opens the melee hit box for a swing.
  void ResetAttackBoxCollider();
  // Called by the animations at authored moments.
  void SetTrueResistanceEffect() { isResistanceEffect = true; }

  // Damage from a hit volume of the body (EnemyMeshCollider): the hit reaction unless
  // resisting, health and skill points, and hit sparks. A dead enemy ignores it.
  void TakeHit(float damage);

  std::string DumpState() const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void SetUp();
  void UpdateBars();
  bool HandleHitReaction();  // true: go straight to the step of the status
  void ClearResistanceInBaseStates();
  void HandleIdle();
  void HandleMove();
  void HandleAttack();
  void HandleSkill();
  void HandleSkillBoss1();
  void HandleSkillBoss3();
  void HandleSkillBoss4();
  void HandleSkillBoss5();
  void HandleSkillBoss6();
  void EndSkill();
  void HandleSkillEffectTimer();
  void HandleSprintTimer();
  void HandleDeath();
  void CountDeath();

  void ChooseTarget();
  float DistanceToTarget() const;
  void StopAgent();
  void SetAgentDestination(const glm::vec3& p);
  void SetAgentSpeed(float speed);
  float MoveSpeed() const;
  float AnimationSpeed() const;
  Node* SkillEffect() const;  // child 4
  void SetAnimBool(const std::string& name, bool value);
  bool LayerStateIs(int layer, const std::string& state) const;
  bool AdvanceSkillClock(const std::string& skillState);

  bool ranMove_ = false, ranAttack_ = false, ranSkill_ = false;
};

}  // namespace arena
