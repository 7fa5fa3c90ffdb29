#pragma once
// Keeps the viewport of the camera on its node where an interface rect of an expanding
// screen canvas (see Canvas.h) would be: hung from `anchor` of the canvas's safe rect (the
// pivot at the same point), `offset` from it, `size` big, in interface units of the
// 1920x1080 reference. So a corner view (the mini-map) keeps its shape and its place
// beside the interface on any screen shape, notch included.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace arena {

class CameraViewport : public Component {
 public:
  glm::vec2 anchor{1.0f, 0.0f};
  glm::vec2 offset{0.0f, 0.0f};
  glm::vec2 size{100.0f, 100.0f};

  // The rect in view pixels (top-left origin) for the current view and insets.
  UiRect PixelRect() const;
  // Sets the camera's rect now (done every frame).
  void Apply();

 protected:
  void OnStart() override { Apply(); }
  void OnUpdate() override { Apply(); }
};

}  // namespace arena
