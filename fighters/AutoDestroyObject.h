#pragma once
// Destroys its own object timeDelay seconds (scaled) after the object is created.
#include "platform/core/Component.h"

namespace arena {

class AutoDestroyObject : public Component {
 public:
  float timeDelay = 0.5f;

 protected:
  void OnCreate() override;
};

}  // namespace arena
