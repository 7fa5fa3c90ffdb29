#pragma once
// Carries a skill effect straight ahead from its launch point on the fighter. Each time the
// effect object is switched on it starts from the pivot's pose at a speed set by the owner's
// jump level (18 units/s at level 4, 36 at level 13), is multiplied by `drug` every physics
// step, and switches the object off again after repeatingTime seconds.
//
// The effect leaves the fighter's tree at its first launch, so that it flies on its own while
// the fighter moves; the match controller removes it once its owner is gone.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class ExplosionEffect;

class FrontMover : public Component {
 public:
  Ref<ExplosionEffect> explosionEffect;  // the one on this object when not set
  Ref<Node> pivot;                       // launch point on the fighter
  Ref<Node> effect;                      // the visible particle effect
  float startSpeed = 0;
  float drug = 1;           // speed factor per physics step; 1 keeps the speed
  float repeatingTime = 1;  // seconds after launch at which the object switches itself off

  void Play();
  void StopEffect();

 protected:
  void OnActivate() override;
  void OnPhysicsStep() override;

 private:
  Routine StopLater(float seconds);
};

}  // namespace arena
