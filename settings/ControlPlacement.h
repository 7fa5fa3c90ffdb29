#pragma once
// On a control of the fighting interface: when the scene starts, the control moves to the
// place stored for its type (plus its offset within its group), if the player placed it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "settings/ControlPositions.h"

namespace arena {

class ControlPlacement : public Component {
 public:
  ControlPositions::Type type = ControlPositions::Type::Fire;
  glm::vec2 offset{0.0f};  // from the group's keyed control (the turn pair)

  std::string TypeName() const override { return "ControlPlacement"; }

  // Moves the control to its stored place (nothing when never placed).
  void Apply();

 protected:
  void OnStart() override { Apply(); }
};

}  // namespace arena
