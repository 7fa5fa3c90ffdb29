#pragma once
// The striking part of a skill effect: a capsule trigger volume that is on for at most 1.6 s
// each time the effect object is switched on. The first activation registers the effect with
// the match controller, which removes effects whose owner fighter is gone.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Player;

class ExplosionEffect : public Component {
 public:
  static constexpr float kStrikeTime = 1.6f;

  Ref<Player> player;    // owner fighter, set on the fighter template
  float time = 0;        // how long the volume has been on
  bool onceTime = true;  // not yet registered with the match controller

  bool VolumeEnabled() const;

 protected:
  void OnActivate() override;
  void OnPhysicsStep() override;
};

}  // namespace arena
