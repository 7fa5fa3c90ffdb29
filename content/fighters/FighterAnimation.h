#pragma once
// The fighters' animation controllers. Layer 0 ("Base"): "Idle" and "Move" (the free
// states), "Attack" (the normal swing), "Attack2" (the character's skill move) and "Death";
// layer 1 ("Hit", upper body): "Empty", "Hit1", "Hit2". Bool parameters "Attack", "Attack2",
// "IsMove". The clips' events call the fighter's action handlers: the swing opens the
// weapon's hit volume at 35 % and closes it at 62 %; the skill moves zoom the camera out,
// play the wave effect, push the fighter, launch the skill effect ("PlaySkillEffect", bound
// by the template) and the tornado, and zoom back in.
#include <memory>

namespace arena {

class AnimatorController;

class FighterAnimation {
 public:
  enum class SkillStyle { Leap, Whirlwind, Cast };
  static SkillStyle StyleOf(int idCharacter);
  // One shared controller per skill style.
  static std::shared_ptr<const AnimatorController> Controller(int idCharacter);
};

}  // namespace arena
