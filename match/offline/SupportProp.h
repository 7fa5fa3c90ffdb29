#pragma once
// A pickup lying in the arena. A health pack refills the fighter's health and armor when
// the fighter walks in while it is ready and hurt, then recharges for 120 s (its bar grows
// back). A fighter at full health leaves it untouched. An ammo prop has no pickup volume.
//
// Display: "Canvas" c0/c0/c0 is the recharge fill. The pickup volume is the sphere of
// child 0.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class RectTransform;
class Player;

class SupportProp : public Component {
 public:
  enum class Type { HP = 0, Ammo = 1 };

  Type type = Type::HP;
  bool isReady = false;
  float time = 0, maxTime = 120;
  Ref<RectTransform> bar;
  Ref<Player> player;
  int idGun = 0, levelGun = 0, ammo1 = 0, maxAmmo1 = 0, ammo2 = 0, maxAmmo2 = 0;

  // A fighter walked in: refills it when ready, of type HP, and the fighter is hurt.
  void HandlePickUp(Player& fighter);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace arena
