/*
 * Reports a sphere's public fields as a shape description, read afresh on each call, with the
 * radius not yet scaled.
 */
#include "platform/physics/SphereCollider.h"

namespace arena {

SphereCollider::SphereCollider(float sphereRadius, const glm::vec3& sphereCenter, bool trigger) : radius(sphereRadius) {
  center = sphereCenter;
  isTrigger = trigger;
}

Collider::ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.shape = Shape::Sphere;
  d.center = center;
  d.radius = radius;
  d.trigger = isTrigger;
  return d;
}

}  // namespace arena
