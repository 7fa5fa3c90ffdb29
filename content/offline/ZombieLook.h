#pragma once
// Dresses a zombie after its movement level, drawn when the zombie is created: the faster
// the zombie, the fresher its skin and the brighter its eyes, and each level wears its own
// rags, so a player can tell a shambler from a sprinter at a glance.
#include "platform/core/Component.h"

namespace arena {

class ZombieLook : public Component {
 protected:
  void OnStart() override;
};

}  // namespace arena
