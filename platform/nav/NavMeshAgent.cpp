#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/nav/NavigationWorld.h"

namespace arena {
namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!Finite(target)) return false;
  NavigationWorld* world = NavigationWorld::Current();
  if (!world || !IsActiveAndEnabled()) return false;
  // Asked again for the point it is already on its way to (a chased fighter standing still):
  // the path it has stays.
  if (hasDestination_ && !braking_ && glm::dot(target - destination_, target - destination_) < kSameDestination2 &&
      world->OnItsWay(*this))
    return true;
  // In a large crowd the agent steers every other frame: a destination moved a little waits
  // for its next steering frame (the path's end then slides to it).
  if (hasDestination_ && !braking_ && stepPeriod_ > 1 &&
      glm::dot(target - destination_, target - destination_) <=
          NavigationWorld::kSlideTargetDistance * NavigationWorld::kSlideTargetDistance &&
      world->OnItsWay(*this)) {
    destination_ = target;
    destinationPending_ = true;
    return true;
  }
  const bool had = hasDestination_;
  const glm::vec3 before = destination_;
  destination_ = target;
  hasDestination_ = true;
  if (world->RequestDestination(*this, target)) return true;
  if (world->EnsurePlaced(*this)) {  // on the mesh, but the target is not near it
    destination_ = before;
    hasDestination_ = had;
  }
  return false;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  braking_ = false;
  if (NavigationWorld* world = NavigationWorld::Current()) world->ResetPath(*this);
}

float NavMeshAgent::RemainingDistance() const {
  NavigationWorld* world = NavigationWorld::Current();
  return world ? world->RemainingDistance(*this) : 0.0f;
}

glm::vec3 NavMeshAgent::Velocity() const {
  NavigationWorld* world = NavigationWorld::Current();
  return world ? world->AgentVelocity(*this) : velocity_;
}

void NavMeshAgent::SetVelocity(const glm::vec3& velocity) {
  if (!Finite(velocity)) return;
  velocity_ = velocity;
  if (NavigationWorld* world = NavigationWorld::Current()) world->SetAgentVelocity(*this, velocity);
}

bool NavMeshAgent::IsOnNavMesh() const {
  NavigationWorld* world = NavigationWorld::Current();
  if (!world) return false;
  world->EnsurePlaced(const_cast<NavMeshAgent&>(*this));
  return world->AgentOnMesh(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!Finite(position)) return false;
  NavigationWorld* world = NavigationWorld::Current();
  return world && world->Warp(*this, position);
}

void NavMeshAgent::OnActivate() {
  if (NavigationWorld* world = NavigationWorld::Current()) world->Register(this);
}

void NavMeshAgent::OnDeactivate() {
  if (NavigationWorld* world = NavigationWorld::Current()) world->Unregister(this);
}

}  // namespace arena
