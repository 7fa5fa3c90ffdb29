#pragma once
// Scene queries on the current physics world. Without a world they find nothing.
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace arena {

class Physics {
 public:
  using QueryTriggers = PhysicsWorld::QueryTriggers;
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  // (0, -9.81, 0) unless set; without a world, reads give that default and writes are lost.
  static glm::vec3 Gravity();
  static void SetGravity(const glm::vec3& gravity);
};

}  // namespace arena
