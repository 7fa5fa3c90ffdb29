/*
 * Copies the box's plain fields into a ShapeDesc, which the physics world compares at each Sync to
 * spot edits.
 */
#include "platform/physics/BoxCollider.h"

namespace arena {

BoxCollider::BoxCollider(const glm::vec3& boxSize, const glm::vec3& boxCenter, bool trigger) : size(boxSize) {
  center = boxCenter;
  isTrigger = trigger;
}

Collider::ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.shape = Shape::Box;
  d.center = center;
  d.size = size;
  d.trigger = isTrigger;
  return d;
}

}  // namespace arena
