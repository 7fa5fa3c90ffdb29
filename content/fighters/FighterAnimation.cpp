/*
 * Assembles the fighters' state machines in code: states with clips, named events timed within
 * them, and transitions driven by bools. A character id is mapped to a skill style, and the style
 * picks one of three controllers that are built together on first use and then shared. The three
 * differ only in the skill state.
 */
#include "content/fighters/FighterAnimation.h"

#include <array>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidClips.h"

namespace arena {
namespace {
using State = AnimatorController::State;

// Event times are fractions of the state's length: at 0.75 long, the weapon volume is open from
// about 0.26 to 0.47.
void AddSwing(AnimatorController::Layer& base) {
  State& s = base.AddState("Attack", 0.75f);
  s.clip = HumanoidClips::Swing();
  s.AddEvent(0.0f, "SetIsAttackingTrue");
  s.AddEvent(0.05f, "SetBoolAnimatorAttackFalse");
  s.AddEvent(0.3f, "AddForceForward", 450.0f);
  s.AddEvent(0.3f, "SoundSwing");
  s.AddEvent(0.35f, "SetBoxTriggerWeaponTrue");
  s.AddEvent(0.62f, "SetBoxTriggerWeaponFalse");
}

// Every style shares the opening events (up to 0.12) and the closing ones (from 0.85). The switch
// adds the clip and the events between, so the list stays in time order.
void AddSkill(AnimatorController::Layer& base, FighterAnimation::SkillStyle style) {
  using Style = FighterAnimation::SkillStyle;
  // Changing a length shifts every event with it: ZoomIn at 0.9 falls at 0.99 in a cast and at
  // 1.125 in the other styles.
  const float length = style == Style::Cast ? 1.1f : 1.25f;
  State& s = base.AddState("Attack2", length);
  s.AddEvent(0.0f, "SetIsAttackingTrue");
  s.AddEvent(0.05f, "SetBoolAnimatorAttackFalse2");
  s.AddEvent(0.08f, "ZoomOut");
  s.AddEvent(0.08f, "SoundSkill");
  s.AddEvent(0.12f, "PlayWaveEffect");
  switch (style) {
    case Style::Leap:
      s.clip = HumanoidClips::HeavySwing();
      s.AddEvent(0.38f, "AddForceJumpUp");
      // SoundJump is added twice, so the full initialiser is used to give each its own integer: 0
      // at take-off, 1 at 0.6.
      s.AddEvent(AnimationEvent{0.38f, "SoundJump", 0.0f, 0, {}});
      s.AddEvent(0.4f, "AddForceJumpForward");
      s.AddEvent(0.45f, "SetBoxTriggerWeaponTrue");
      s.AddEvent(0.6f, "StopVelocity");
      s.AddEvent(0.6f, "PlaySkillEffect");
      s.AddEvent(AnimationEvent{0.6f, "SoundJump", 0.0f, 1, {}});
      s.AddEvent(0.62f, "PlayTornadoEffect");
      s.AddEvent(0.62f, "SoundMagic");
      s.AddEvent(0.75f, "SetBoxTriggerWeaponFalse");
      break;
    case Style::Whirlwind:
      s.clip = HumanoidClips::Spin();
      s.AddEvent(0.25f, "SetBoxTriggerWeaponTrue");
      s.AddEvent(0.3f, "PlayTornadoEffect");
      s.AddEvent(0.3f, "SoundMagic");
      s.AddEvent(0.4f, "PlaySkillEffect");
      // Twice the push of the normal swing; StopVelocity follows at 0.76, just after the weapon
      // volume closes.
      s.AddEvent(0.45f, "AddForceForward", 900.0f);
      s.AddEvent(0.75f, "SetBoxTriggerWeaponFalse");
      s.AddEvent(0.76f, "StopVelocity");
      break;
    case Style::Cast:
      s.clip = HumanoidClips::Cast();
      s.AddEvent(0.45f, "PlayTornadoEffect");
      s.AddEvent(0.45f, "SoundMagic");
      s.AddEvent(0.5f, "PlaySkillEffect");
      // No blade touches in a cast, but its end still closes the swing: a bot gets its
      // navigation agent back here.
      s.AddEvent(0.8f, "SetBoxTriggerWeaponFalse");
      break;
  }
  s.AddEvent(0.85f, "StopWaveEffect");
  s.AddEvent(0.9f, "ZoomIn");
}

// No transition leads into Death, Hit1 or Hit2, so they have to be started by name, and none leads
// out of Death.
std::shared_ptr<const AnimatorController> Build(FighterAnimation::SkillStyle style) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Attack");
  c->AddBool("Attack2");
  c->AddBool("IsMove");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", 2.0f, true).clip = HumanoidClips::Idle();
  base.AddState("Move", 0.62f, true).clip = HumanoidClips::Run();
  AddSwing(base);
  AddSkill(base, style);
  base.AddState("Death", 1.3f).AddEvent(0.02f, "SoundDeath").clip = HumanoidClips::Die();
  base.defaultState = "Idle";
  base.AddTransition("Idle", "Move").When("IsMove", true).Fade(0.12f);
  base.AddTransition("Move", "Idle").When("IsMove", false).Fade(0.15f);
  // Attacks start only from the free states, so no transition cuts one attack short with the
  // other.
  for (const char* from : {"Idle", "Move"}) {
    base.AddTransition(from, "Attack2").When("Attack2", true).Fade(0.06f);
    base.AddTransition(from, "Attack").When("Attack", true).Fade(0.06f);
  }
  // Leaving depends on the clip's end alone. The attack's bool must be false by then, or Idle's
  // transition would start the same attack again.
  base.AddTransition("Attack", "Idle").ExitTime(1.0f).Fade(0.12f);
  base.AddTransition("Attack2", "Idle").ExitTime(1.0f).Fade(0.15f);

  auto& hit = c->AddLayer("Hit");
  // The mask keeps a reaction off the legs, so the base layer goes on driving them.
  hit.mask = HumanoidClips::UpperBody();
  hit.AddState("Empty", 1.0f, true);
  // A strike plays the reaction from 0.2 of its length: the hit sound sits after that.
  hit.AddState("Hit1", 0.45f).AddEvent(0.25f, "SoundHit").clip = HumanoidClips::Hit1();
  hit.AddState("Hit2", 0.45f).AddEvent(0.25f, "SoundHit").clip = HumanoidClips::Hit2();
  hit.defaultState = "Empty";
  hit.AddTransition("Hit1", "Empty").ExitTime(1.0f).Fade(0.1f);
  hit.AddTransition("Hit2", "Empty").ExitTime(1.0f).Fade(0.1f);
  return c;
}
}  // namespace

FighterAnimation::SkillStyle FighterAnimation::StyleOf(int idCharacter) {
  // Heavy weapons leap, blades and spears whirl, the casters cast.
  static constexpr std::array<SkillStyle, 12> styles = {
      SkillStyle::Leap,      SkillStyle::Leap, SkillStyle::Whirlwind, SkillStyle::Cast,
      SkillStyle::Whirlwind, SkillStyle::Leap, SkillStyle::Whirlwind, SkillStyle::Whirlwind,
      SkillStyle::Whirlwind, SkillStyle::Cast, SkillStyle::Leap,      SkillStyle::Leap};
  // Tested before the cast to size_t, which would turn -1 into a huge index. Leap is also the
  // style of ids 0 and 11, the ends to which the model builder clamps.
  if (idCharacter < 0 || idCharacter >= 12) return SkillStyle::Leap;
  return styles[static_cast<size_t>(idCharacter)];
}

std::shared_ptr<const AnimatorController> FighterAnimation::Controller(int idCharacter) {
  // The order must match the SkillStyle enumerators, since the style's value is the index: id 3
  // gives Cast, which is 2, the last entry.
  static const std::array<std::shared_ptr<const AnimatorController>, 3> controllers = {
      Build(SkillStyle::Leap), Build(SkillStyle::Whirlwind), Build(SkillStyle::Cast)};
  return controllers[static_cast<size_t>(StyleOf(idCharacter))];
}

}  // namespace arena
