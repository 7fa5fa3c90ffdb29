/*
 * Forwards static calls to the current world's PhysicsWorld, looked up anew on each call, so no
 * pointer outlives a change of world.
 */
#include "platform/physics/Physics.h"

namespace arena {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Without a world the caller's hit keeps its old contents.
  return world && world->Raycast(origin, direction, maxDistance, hit, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, hit, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, QueryTriggers triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->OverlapSphere(center, radius, triggers) : std::vector<Collider*>{};
}

glm::vec3 Physics::Gravity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Matches the gravity that the PhysicsWorldImpl constructor sets, so a read gives the same value
  // before and just after a world is created.
  return world ? world->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(gravity);
}

}  // namespace arena
