#pragma once
// The online half of `--autoplay`: the fighter is played by AutoplayBrain as offline; once an
// online match shows its result card this reads it for a moment, as a player would, and
// presses HOME, so a headless game goes from the menu through a whole match and back.
#include "platform/core/Component.h"

namespace arena {

class AutoplayOnline : public Component {
 public:
  float readSeconds = 3.0f;  // the result card stays this long before HOME

 protected:
  void OnUpdate() override;

 private:
  float timeResult_ = 0;
  bool pressed_ = false;
};

}  // namespace arena
