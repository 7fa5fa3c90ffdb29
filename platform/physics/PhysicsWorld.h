#pragma once
// The physics world: a Bullet dynamics world driven by the engine at fixed 0.02 s steps.
// It works headless. At most one exists per world (Current() is the current world's);
// colliders and bodies that become live join it, and the ones already live join when it is
// created.
//
// One physics step (SimulatePhysics):
//   1. bring the world up to date with the scene: new, removed or changed colliders and
//      bodies; static and kinematic colliders take their node's pose (unchanged nodes are
//      skipped by pose version); nodes moved by hand teleport their dynamic body;
//   2. one Bullet tick of exactly the step length; its pre-tick applies the gathered
//      forces and moves kinematic bodies; its post-tick collects the contact pairs;
//   3. dynamic bodies write their pose back to their nodes.
// AfterPhysicsStep then delivers the new trigger and collision entries, in a stable order
// (by the colliders' creation order). Nothing reaches game code during the Bullet tick.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineService.h"
#include "platform/physics/RaycastHit.h"

namespace arena {

class World;

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

class PhysicsWorld final : public EngineService {
 public:
  enum class QueryTriggers { Ignore, Collide };

  PhysicsWorld();
  // Takes every collider and body out (they stay in the scene) and leaves the engine.
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();

  const char* ServiceName() const override { return "physics"; }
  void SimulatePhysics(float step) override;
  void AfterPhysicsStep() override;
  // Adds the outlines of colliders (solid, trigger, static) to DebugDraw when it is on.
  void AfterUpdate(float deltaTime) override;
  void Shutdown() override;

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // The nearest collider along the ray within maxDistance (direction need not be unit).
  // False, with hit untouched, when nothing is hit or the direction is zero.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider touching the sphere, in creation order, each once.
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

  // Registered counts (tests, benchmarks).
  size_t ColliderCount() const;
  size_t BodyCount() const;
  // Contact entries waiting for AfterPhysicsStep.
  size_t PendingEventCount() const;

  // Internal: called by Collider and Rigidbody when they become live or stop being live.
  void Register(Collider* collider);
  void Unregister(Collider* collider);
  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);

 private:
  World* world_ = nullptr;  // the world it serves (it joins the world current when made)
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace arena
