/*
 * Lays the rect out in view pixels first, then divides by the view size, so the camera receives
 * fractions of the view.
 */
#include "platform/ui/CameraViewport.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace arena {

UiRect CameraViewport::PixelRect() const {
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  const float scale = Canvas::ExpandScale({1920.0f, 1080.0f});
  const Screen::Insets in = Screen::SafeInsets();
  const UiRect safe{static_cast<float>(in.left), static_cast<float>(in.top), std::max(0.0f, w - in.left - in.right),
                    std::max(0.0f, h - in.top - in.bottom)};
  const glm::vec2 pixels = size * scale;
  const glm::vec2 pivotAt = safe.PointAt(anchor) + offset * scale;
  // The anchor doubles as the pivot: with anchor (1, 0) the full width is subtracted and none of
  // the height, so the rect's top-right corner lands on pivotAt.
  const glm::vec2 topLeft = pivotAt - pixels * anchor;
  return {topLeft.x, topLeft.y, pixels.x, pixels.y};
}

void CameraViewport::Apply() {
  auto* camera = GetNode()->GetComponent<Camera>();
  // A camera that draws into a texture keeps its rect, since the screen layout does not concern
  // it.
  if (!camera || camera->targetTexture) return;
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  const UiRect r = PixelRect();
  camera->rect = {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace arena
