#pragma once
// A panel with a close button. Closing can set the game speed back to normal (panels
// opened over a paused match).
#include "platform/core/Component.h"

namespace arena {

class UIPanel : public Component {
 public:
  bool isNormalTimeScale = false;
  void ClosePanel();
};

}  // namespace arena
