#pragma once
// A rigid body: the node and its colliders (on the node and its descendants, down to the
// next Rigidbody) move as one under gravity, forces and contacts. After every physics
// step a dynamic body writes its pose back to its node. Moving the node by hand (SetPosition,
// SetRotation) teleports the body at the next step and keeps its velocity.
//
// A kinematic body is moved only by its node: it reads the node's pose at every step, is
// never pushed, and pushes dynamic bodies with the velocity of that motion.
//
// Settings (mass, kinematic, gravity, constraints, drag) take effect at the next step.
// Velocities read and write the simulated body at once. Units: metres, seconds, kilograms,
// radians per second for angular velocity.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/ForceMode.h"

namespace arena {

struct BodyProxy;

class Rigidbody final : public Component {
 public:
  using ForceMode = arena::ForceMode;
  // Axes the solver may not move or turn the body along (world axes).
  enum Constraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };

  // Bodies that share a negative group never meet, nor do the colliders that move with them
  // (a crowd of enemies piled on one spot makes no pairs among itself). 0: no group. Set it
  // before the body goes live.
  int collisionGroup = 0;

  Rigidbody() = default;
  explicit Rigidbody(float mass) { SetMass(mass); }
  ~Rigidbody() override;

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);

  // Adds to what the next step applies (see ForceMode). Ignored by kinematic bodies.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // The same for turning, about world axes; the inertia is that of the colliders' bounds.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  float Mass() const { return mass_; }
  // Kilograms; values below 0.0001 (and NaN) become 0.0001.
  void SetMass(float mass);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  uint32_t GetConstraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);
  // Keeps the body upright: freezes turning about all three axes (or frees them).
  void SetFreezeRotation(bool freeze);
  // Linear and angular damping, as the fraction of velocity lost per second (0..1).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  BodyProxy* proxy_ = nullptr;  // owned by the world while registered
  glm::vec3 velocity_{0.0f};    // used while not in a world
  glm::vec3 angularVelocity_{0.0f};
  // Gathered for the next pre-tick, where a tick of length dt adds
  // force x dt / mass + acceleration x dt + instant to the velocity (angular likewise,
  // through the inverse inertia for torques and angular impulses).
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingAcceleration_{0.0f};
  glm::vec3 pendingInstant_{0.0f};  // impulse / mass + velocity changes
  glm::vec3 pendingTorque_{0.0f};
  glm::vec3 pendingAngularImpulse_{0.0f};
  glm::vec3 pendingAngularAcceleration_{0.0f};
  glm::vec3 pendingAngularInstant_{0.0f};
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  uint32_t constraints_ = None;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  uint64_t settingsVersion_ = 1;  // bumped by every setter the world must apply
};

}  // namespace arena
