#pragma once
#include "platform/physics/Collider.h"

namespace arena {

// A capsule along `axis` of total height `height` (caps included, never less than
// 2 x radius) around `center`. The height scales with the node's scale along the axis,
// the radius with the largest of the other two.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, const glm::vec3& center = glm::vec3(0.0f), bool trigger = false);

  float radius = 0.5f;
  float height = 2.0f;
  Axis axis = Axis::Y;

  Shape ShapeKind() const override { return Shape::Capsule; }
  ShapeDesc Describe() const override;
};

}  // namespace arena
