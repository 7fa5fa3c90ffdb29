#pragma once
// The ping label: "PING: " and the round-trip time to the room service in milliseconds.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Label;

class ShowPing : public Component {
 public:
  Ref<Label> pingText;  // the label on the same node, found at start

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace arena
