#pragma once
// Connects an actor's animation events to the combat sounds of the scene's
// SoundGameplayManager. The animation states carry these events:
//   SoundSwing  a swing leaves (whoosh)          SoundHit    a strike lands on this actor (punch)
//   SoundSkill  the skill move starts             SoundMagic  a skill effect bursts out
//   SoundJump   a leap takes off (int 0) or lands (any other int)
//   SoundDeath  the actor falls
// What a skill and a death sound like depends on the voice: a fighter's skill is the power
// chord and its death a last breath; a boss casts with the arcane sound, roars when it
// arrives and when it dies (with a blast); a zombie moans as it dies. A fighter's shield
// sounds when it goes up.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Animator;
class Player;

class SoundCues : public Component {
 public:
  enum class Voice { Fighter, Zombie, Boss };
  Voice voice = Voice::Fighter;

  std::string TypeName() const override { return "SoundCues"; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Skill();
  void Death();
  Ref<Animator> animator_;
  Ref<Player> player_;
  bool shieldWasUp_ = false;
};

}  // namespace arena
