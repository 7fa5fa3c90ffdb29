#pragma once
namespace arena {
// How Rigidbody::AddForce interprets its vector. Every mode is applied at the start of
// the next physics step (Bullet's pre-tick), then forgotten.
//   Force          newtons, continuous: velocity change = force x step / mass
//   Acceleration   m/s^2, continuous, mass ignored: velocity change = accel x step
//   Impulse        N s, instant: velocity change = impulse / mass
//   VelocityChange m/s, instant, mass ignored
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
}  // namespace arena
