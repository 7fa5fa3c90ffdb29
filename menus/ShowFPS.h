#pragma once
// A frames-per-second label: the frame time is smoothed (a tenth of each change) and the
// label shows "FPS: " and the rate rounded up.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Label;

class ShowFPS : public Component {
 public:
  Ref<Label> fpsText;
  float deltaTime = 0;

 protected:
  void OnUpdate() override;
};

}  // namespace arena
