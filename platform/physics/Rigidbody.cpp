/*
 * Holds a body's settings and gathers its pushes between physics steps, leaving the Bullet work to
 * the physics world. Setters raise settingsVersion_ only when the stored value really changes,
 * which tells the world to apply it. Forces add up in the pending fields until the next pre-tick.
 * Velocities go straight to the Bullet body while one exists, and are otherwise read from the
 * fields here.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace arena {
namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::~Rigidbody() = default;

glm::vec3 Rigidbody::Velocity() const {
  if (proxy_ && proxy_->body) return ToGlm(proxy_->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (!Finite(velocity)) return;
  velocity_ = velocity;
  if (proxy_ && proxy_->body && !kinematic_) {
    // Bullet's linear factor scales each axis, so an axis with factor 0 gets no velocity, while
    // velocity_ keeps the full vector. A sleeping body must be woken or it would not move; a zero
    // velocity leaves it asleep.
    proxy_->body->setLinearVelocity(ToBt(velocity) * proxy_->body->getLinearFactor());
    if (velocity != glm::vec3(0.0f)) proxy_->body->activate(true);
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (proxy_ && proxy_->body) return ToGlm(proxy_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
  if (!Finite(radiansPerSecond)) return;
  angularVelocity_ = radiansPerSecond;
  if (proxy_ && proxy_->body && !kinematic_) {
    proxy_->body->setAngularVelocity(ToBt(radiansPerSecond) * proxy_->body->getAngularFactor());
    if (radiansPerSecond != glm::vec3(0.0f)) proxy_->body->activate(true);
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (kinematic_ || !Finite(force)) return;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    // Uses the mass at the time of the call: an impulse of 10 on 2 kg adds 5 m/s, and a later
    // SetMass does not change that.
    case ForceMode::Impulse: pendingInstant_ += force / mass_; break;
    case ForceMode::VelocityChange: pendingInstant_ += force; break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (kinematic_ || !Finite(torque)) return;
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    // Kept apart from the instant changes because it still has to go through the inverse inertia.
    case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
    case ForceMode::VelocityChange: pendingAngularInstant_ += torque; break;
  }
}

void Rigidbody::SetMass(float mass) {
  if (!(mass >= 1e-4f)) mass = 1e-4f;  // also catches NaN
  if (mass == mass_) return;
  mass_ = mass;
  ++settingsVersion_;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  ++settingsVersion_;
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity == useGravity_) return;
  useGravity_ = useGravity;
  ++settingsVersion_;
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  constraints &= FreezeAll;
  if (constraints == constraints_) return;
  constraints_ = constraints;
  ++settingsVersion_;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Position bits survive both ways: 2 (FreezePositionY) becomes 58 when frozen and 2 again when
  // freed.
  SetConstraints(freeze ? (constraints_ | FreezeRotation) : (constraints_ & ~static_cast<uint32_t>(FreezeRotation)));
}

void Rigidbody::SetDrag(float drag) {
  if (!(drag >= 0.0f)) drag = 0.0f;
  if (drag == drag_) return;
  drag_ = drag;
  ++settingsVersion_;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!(drag >= 0.0f)) drag = 0.0f;
  if (drag == angularDrag_) return;
  angularDrag_ = drag;
  ++settingsVersion_;
}

void Rigidbody::OnActivate() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(this);
}

void Rigidbody::OnDeactivate() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(this);
}

}  // namespace arena
