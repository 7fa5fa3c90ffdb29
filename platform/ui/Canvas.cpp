/*
 * Derives the canvas geometry from the current view on each call, so a resize needs no
 * notification. ScaleFactor is the base for screen canvases: Size divides the view by it, and
 * SafeRect converts the insets with it. World canvases bypass the view, with a factor of 1 and the
 * size given to SetWorldSpace, and reach the 3D scene through CanvasToWorld.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"

namespace arena {

void Canvas::SetReferenceSize(glm::vec2 size) {
  // ScaleFactor divides by these sides and takes logarithms of the results, which need positive
  // values.
  ARENA_ASSERT(size.x > 0 && size.y > 0, "a canvas reference size needs positive sides");
  referenceSize_ = size;
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  // ScaleFactor reads match_ only with expansion off; SetExpand later leaves the value stored but
  // unused.
  expand_ = false;
}

void Canvas::SetWorldSpace(glm::vec2 sizeUnits, float worldUnitsPerUnit) {
  ARENA_ASSERT(sizeUnits.x > 0 && sizeUnits.y > 0 && worldUnitsPerUnit > 0, "a world canvas needs a positive size");
  // The screen settings are left untouched, so SetScreenSpace brings the earlier layout back.
  mode_ = RenderMode::World;
  worldSize_ = sizeUnits;
  worldUnitsPerUnit_ = worldUnitsPerUnit;
}

float Canvas::ScaleFactor() const {
  if (mode_ == RenderMode::World) return 1.0f;
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  if (expand_) return ExpandScale(referenceSize_);
  const float logW = std::log2(w / referenceSize_.x);
  const float logH = std::log2(h / referenceSize_.y);
  // Example: a 1920x2160 view on a 1920x1080 reference gives logarithms 0 and 1; match 0.5 yields
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match_);
}

glm::vec2 Canvas::Size() const {
  if (mode_ == RenderMode::World) return worldSize_;
  const float scale = ScaleFactor();
  return {static_cast<float>(std::max(1, Screen::Width())) / scale,
          static_cast<float>(std::max(1, Screen::Height())) / scale};
}

float Canvas::ExpandScale(glm::vec2 referenceSize) {
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  // Example: a 2400x1080 view on 1920x1080 gives min(1.25, 1) = 1, so the canvas is 2400x1080
  // units.
  return std::min(w / std::max(referenceSize.x, 1.0f), h / std::max(referenceSize.y, 1.0f));
}

UiRect Canvas::SafeRect() const {
  const UiRect root = RootRect();
  if (mode_ == RenderMode::World) return root;
  const Screen::Insets in = Screen::SafeInsets();
  const float s = ScaleFactor();
  // Insets arrive in view pixels and become units here; insets larger than the canvas leave a
  // zero-sized rect, never a negative one.
  const float left = in.left / s, top = in.top / s, right = in.right / s, bottom = in.bottom / s;
  return {root.x + left, root.y + top, std::max(0.0f, root.width - left - right),
          std::max(0.0f, root.height - top - bottom)};
}

// The camera's axes in world space are the rows of the view matrix's rotation; glm indexes the
// column first, hence [0][0], [1][0], [2][0] for one axis.
glm::mat4 Canvas::CanvasToWorld(const glm::mat4& cameraView) const {
  const Node* node = GetNode();
  glm::mat4 base = node->LocalToWorld();
  if (facesCamera_) {
    // Keep the node's position and scale; take the camera's screen axes: its right as +X,
    // its up as +Y and its viewing direction as +Z.
    const glm::vec3 right(cameraView[0][0], cameraView[1][0], cameraView[2][0]);
    const glm::vec3 up(cameraView[0][1], cameraView[1][1], cameraView[2][1]);
    const glm::vec3 forward(cameraView[0][2], cameraView[1][2], cameraView[2][2]);
    const glm::vec3 scale = node->LossyScale();
    base = glm::mat4(glm::vec4(glm::normalize(right) * scale.x, 0), glm::vec4(glm::normalize(up) * scale.y, 0),
                     glm::vec4(glm::normalize(forward) * scale.z, 0), glm::vec4(node->Position(), 1));
  }
  // Interface units: +x right, +y down, origin at the top-left corner; the board is
  // centred on the node.
  const float s = worldUnitsPerUnit_;
  glm::mat4 local = glm::scale(glm::mat4(1.0f), glm::vec3(s, -s, s));
  // The translation applies to a point before the scale. On a 100x100 board at 0.01, unit (0, 0)
  // goes to (-50, -50), then to (-0.5, 0.5), the upper left.
  local = glm::translate(local, glm::vec3(-worldSize_.x * 0.5f, -worldSize_.y * 0.5f, 0.0f));
  return base * local;
}

Canvas* Canvas::Of(const Node* node) {
  for (const Node* n = node; n; n = n->Parent())
    if (Canvas* c = n->GetComponent<Canvas>()) return c;
  return nullptr;
}

std::string Canvas::DumpState() const {
  std::ostringstream out;
  const glm::vec2 size = Size();
  out << (mode_ == RenderMode::World ? "world " : "screen ") << static_cast<int>(std::lround(size.x)) << 'x'
      << static_cast<int>(std::lround(size.y));
  return out.str();
}

}  // namespace arena
