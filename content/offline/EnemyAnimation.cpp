/*
 * Builds the animation state machines of zombies, bosses and captives in code and hands each one
 * out as a shared, read-only controller. One builder makes every enemy graph, and zombies and
 * bosses differ only in which skill state, if any, has a way in. The graphs move by their
 * parameters, while timed events in the swing states answer back through handlers that
 * BindHandlers registers on each enemy's own Animator. Those handlers clear the parameters again
 * and close the melee box.
 */
#include "content/offline/EnemyAnimation.h"

#include "match/offline/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/physics/BoxCollider.h"

namespace arena {

namespace {

using Mode = AnimatorController::Condition::Mode;

// Seconds of each state at animation speed 1.
constexpr float kSwing = 0.9f;
constexpr float kSkillSwing = 1.3f;
constexpr float kHit = 0.45f;
constexpr float kDeath = 1.3f;

// Adds the exits of a state that may be interrupted at once by a swing, a skill or a change of
// gait. The name checks keep Run and WalkFWD from leading to themselves, and give just those two a
// way back to IdleNormal when their bool falls. A null skillState leaves the "Skill" parameter
// without effect.
void AddFreeStateTransitions(AnimatorController::Layer& base, const char* from, const char* skillState) {
  const std::string s = from;
  base.AddTransition(from, "Attack01").When("Attack", true).Fade(0.05f);
  if (skillState) base.AddTransition(from, skillState).When("Skill", true).Fade(0.05f);
  if (s != "Run") base.AddTransition(from, "Run").When("Run", true).Fade(0.15f);
  if (s != "WalkFWD") base.AddTransition(from, "WalkFWD").When("Walk", true).Fade(0.15f);
  if (s == "WalkFWD") base.AddTransition(from, "IdleNormal").When("Walk", false).Fade(0.2f);
  if (s == "Run") base.AddTransition(from, "IdleNormal").When("Run", false).Fade(0.2f);
}

// All three attack states are always added, but a skill state nobody names in skillState has no
// transition leading in.
std::shared_ptr<AnimatorController> Build(const char* skillState) {
  auto c = std::make_shared<AnimatorController>();
  for (const char* p : {"Walk", "Run", "Attack", "Skill"}) c->AddBool(p);
  auto& base = c->AddLayer("Base");
  base.AddState("IdleNormal", 2.0f, true).clip = HumanoidClips::Idle();
  base.AddState("IdleBattle", 1.4f, true).clip = HumanoidClips::Idle();
  base.AddState("WalkFWD", 1.1f, true).clip = HumanoidClips::Walk();
  base.AddState("Run", 0.7f, true).clip = HumanoidClips::Run();
  auto& attack = base.AddState("Attack01", kSwing);
  attack.clip = HumanoidClips::Swing();
  // Event times are fractions of the state's length: with kSwing at 0.9 s, 0.95 closes the box at
  // about 0.86 s. "Attack" has to be cleared during the swing, or IdleBattle would start Attack01
  // again straight after it.
  attack.AddEvent(0.02f, "ResetAttackParameter").AddEvent(0.35f, "SoundSwing").AddEvent(0.95f, "CloseAttackBox");
  auto& heavy = base.AddState("Attack02", kSkillSwing);
  heavy.clip = HumanoidClips::HeavySwing();
  auto& cast = base.AddState("Attack03", kSkillSwing);
  cast.clip = HumanoidClips::Cast();
  for (auto* skill : {&heavy, &cast})
    skill->AddEvent(0.0f, "SetTrueResistanceEffect")
        .AddEvent(0.02f, "ResetSkillParameter")
        .AddEvent(0.05f, "SoundSkill");
  // A death plays from 0.2 of its length: its sound sits just after that.
  for (const char* death : {"Die", "Death_01", "Death_02"})
    base.AddState(death, kDeath).AddEvent(0.22f, "SoundDeath").clip = HumanoidClips::Die();
  base.defaultState = "IdleNormal";

  for (const char* from : {"IdleNormal", "IdleBattle", "WalkFWD", "Run"})
    AddFreeStateTransitions(base, from, skillState);
  // A swing has no other exit, so it plays to its end whatever the parameters say.
  for (const char* swing : {"Attack01", "Attack02", "Attack03"})
    base.AddTransition(swing, "IdleBattle").ExitTime(1.0f).Fade(0.1f);

  auto& upper = c->AddLayer("Hit");
  upper.mask = HumanoidClips::UpperBody();
  upper.AddState("Empty", 1.0f, true);
  // A strike plays the reaction from 0.3 of its length: the hit sound sits after that.
  upper.AddState("Hit", kHit).AddEvent(0.32f, "SoundHit").clip = HumanoidClips::Hit1();
  upper.defaultState = "Empty";
  // No transition leads into "Hit", nor into the death states above, so they must be played
  // directly by name. "Hit" returns to "Empty" by itself; the deaths have no way out.
  upper.AddTransition("Hit", "Empty").ExitTime(1.0f).Fade(0.1f);
  return c;
}

}  // namespace

EnemyAnimation::ControllerPtr EnemyAnimation::Zombie() {
  static const ControllerPtr controller = Build(nullptr);
  return controller;
}

EnemyAnimation::ControllerPtr EnemyAnimation::Boss(bool skillIsAttack03) {
  // Both variants are built on the first call, whichever is asked for, and then shared by all
  // bosses.
  static const ControllerPtr attack02 = Build("Attack02");
  static const ControllerPtr attack03 = Build("Attack03");
  return skillIsAttack03 ? attack03 : attack02;
}

EnemyAnimation::ControllerPtr EnemyAnimation::Captive() {
  static const ControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddInteger("WeaponType_int");
    // The starting value 4 agrees with the default state "Caged"; another value would make the
    // captive leave the cage pose at once.
    c->AddInteger("Animation_int", 4);
    c->AddFloat("Head_Horizontal_f");
    c->AddFloat("Speed_f");
    auto& base = c->AddLayer("Base");
    base.AddState("Caged", 1.2f, true).clip = HumanoidClips::Defend();
    base.AddState("Idle", 2.0f, true).clip = HumanoidClips::Idle();
    base.AddState("Walk", 1.0f, true).clip = HumanoidClips::Walk();
    base.defaultState = "Caged";
    base.AddTransition("Idle", "Caged").When("Animation_int", Mode::Equals, 4).Fade(0.2f);
    base.AddTransition("Walk", "Caged").When("Animation_int", Mode::Equals, 4).Fade(0.2f);
    base.AddTransition("Caged", "Idle").When("Animation_int", Mode::NotEqual, 4).Fade(0.2f);
    // At exactly 0.1 neither speed condition holds, so the current state stays.
    base.AddTransition("Idle", "Walk").When("Speed_f", Mode::Greater, 0.1f).Fade(0.15f);
    base.AddTransition("Walk", "Idle").When("Speed_f", Mode::Less, 0.1f).Fade(0.15f);
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

void EnemyAnimation::BindHandlers(Animator& animator, Enemy& enemy) {
  Animator* a = &animator;
  Enemy* e = &enemy;
  animator.RegisterHandler("ResetAttackParameter", e, [a] { a->SetBool("Attack", false); });
  animator.RegisterHandler("ResetSkillParameter", e, [a] { a->SetBool("Skill", false); });
  animator.RegisterHandler("SetTrueResistanceEffect", e, [e] { e->SetTrueResistanceEffect(); });
  // The box is looked up when the event fires, and a missing node or collider is passed over.
  animator.RegisterHandler("CloseAttackBox", e, [e] {
    if (Node* box = e->GetNode()->FindChild("AttackBox"))
      if (auto* volume = box->GetComponent<BoxCollider>()) volume->SetEnabled(false);
  });
}

}  // namespace arena
