#pragma once
#include "platform/physics/Collider.h"

namespace arena {

// A box of full extents `size` around `center`, in the node's local (scaled) frame.
class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f), bool trigger = false);

  glm::vec3 size{1.0f};

  Shape ShapeKind() const override { return Shape::Box; }
  ShapeDesc Describe() const override;
};

}  // namespace arena
