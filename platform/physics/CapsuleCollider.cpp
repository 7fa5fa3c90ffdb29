/*
 * Hands the capsule's fields over raw: a height below twice the radius passes unchanged, and
 * clamping and scaling happen where the shape is built or drawn.
 */
#include "platform/physics/CapsuleCollider.h"

namespace arena {

CapsuleCollider::CapsuleCollider(float capsuleRadius, float capsuleHeight, const glm::vec3& capsuleCenter, bool trigger)
    : radius(capsuleRadius), height(capsuleHeight) {
  center = capsuleCenter;
  isTrigger = trigger;
}

Collider::ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.shape = Shape::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.axis = axis;
  d.trigger = isTrigger;
  return d;
}

}  // namespace arena
