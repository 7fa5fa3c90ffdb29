#pragma once
// Marks a weapon object: names the fighter who wields it. Whoever the weapon's box trigger
// volume enters reads the wielder's side, damage and kill credit from here. The volume is
// closed except during a swing (the attack clips open and close it).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Player;

class Weapon : public Component {
 public:
  Ref<Player> player;  // set on the fighter template
};

}  // namespace arena
