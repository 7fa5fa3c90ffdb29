#pragma once
#include "platform/physics/Collider.h"

namespace arena {

// A sphere around `center`; its radius scales with the largest axis of the node's scale.
class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f), bool trigger = false);

  float radius = 0.5f;

  Shape ShapeKind() const override { return Shape::Sphere; }
  ShapeDesc Describe() const override;
};

}  // namespace arena
