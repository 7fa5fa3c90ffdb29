#pragma once
// Something an interface node shows inside its rect: the base of Image and Label.
// A graphic has a colour (with alpha), a tint that a Selectable on the node sets for its
// normal/pressed/disabled look, and a "receives touches" switch (raycastTarget): only
// graphics with it on can be hit by the pointer.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiRect.h"

namespace arena {

class Graphic : public Component {
 public:
  glm::vec4 Color() const { return color_; }
  void SetColor(const glm::vec4& color) { color_ = color; }
  void SetColor(const glm::vec3& rgb) { color_ = glm::vec4(rgb, color_.a); }
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool receives) { raycastTarget_ = receives; }
  glm::vec4 Tint() const { return tint_; }
  void SetTint(const glm::vec4& tint) { tint_ = tint; }

  // The rect this graphic fills (its node's rect), in canvas units.
  UiRect Rect() const;
  // Adds the triangles of this graphic. alpha: the inherited alpha of groups and looks;
  // pixelsPerUnit: how many window pixels one interface unit covers (text sharpness).
  virtual void Draw(UiGeometry& out, float alpha, float pixelsPerUnit) const = 0;
  // Whether point (canvas units) touches this graphic; by default anywhere in its rect.
  virtual bool HitTest(glm::vec2 point) const { return Rect().Contains(point); }

 protected:
  // Colour after tint and inherited alpha.
  glm::vec4 DrawColor(float alpha) const { return color_ * tint_ * glm::vec4(1, 1, 1, alpha); }

 private:
  glm::vec4 color_{1.0f};
  glm::vec4 tint_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace arena
