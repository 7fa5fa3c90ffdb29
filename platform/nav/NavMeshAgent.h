#pragma once
// A walker on the navigation mesh: one crowd agent that steers around walls and around
// other agents. The NavigationWorld moves every agent once per frame (after the per-frame
// steps), with the frame time clamped to 0.1 s. In a crowd of more than
// NavigationWorld::kFullRateAgents agents each one steers (looks at its path, walls and
// neighbours) every second frame, or every fourth while it stands still, and between those
// frames glides on along the mesh at its velocity; its acceleration per second stays, and a
// destination moved by up to NavigationWorld::kSlideTargetDistance is taken up when it next
// steers (SetDestination then answers true at once).
//
// Position: the node stands at the agent's place on the mesh plus baseOffset upwards.
// With updatePosition the agent moves its node; without it the node stays where it is
// (moved by physics or by hand) and the agent is held at the node, so Velocity() still
// tells where it wants to go. Moving the node by hand moves the agent with it (a short
// move slides along the mesh, a long one is a teleport).
// Rotation: with updateRotation the node turns about the vertical towards the agent's
// velocity at most angularSpeed degrees per second.
//
// Disabling the component (or hiding the node) takes the agent off the crowd; enabling it
// puts it back where the node is and resumes its destination. Without a navigation mesh
// (or off it) the agent does nothing and IsOnNavMesh() is false.
//
// Settings are plain fields, read every frame. [Limits: speed, acceleration, angularSpeed,
// stoppingDistance >= 0; radius in (0, 2]; height > 0; negative or NaN values count as 0
// or the default]
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;             // top speed, m/s
  float acceleration = 8.0f;      // m/s^2, also the braking
  float angularSpeed = 120.0f;    // degrees per second
  float stoppingDistance = 0.0f;  // stops (brakes) once the path left is this short
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;  // node height above the mesh
  bool updatePosition = true;
  bool updateRotation = true;
  // Avoidance quality 0 (cheapest) .. 3 (best).
  int avoidanceQuality = 2;

  // Walks to the nearest point of the mesh to `target` (within 2 m across; a target inside
  // an obstacle's footprint, with no mesh that near, is met at the nearest point within
  // 8 m). False when the agent is not on a mesh or the target is farther from it.
  bool SetDestination(const glm::vec3& target);
  glm::vec3 Destination() const { return destination_; }
  bool HasDestination() const { return hasDestination_; }
  // Forgets the destination and brakes to a stop.
  void ResetPath();
  // Length of the path still to walk (straight to the destination while the rest of the
  // path is beyond the look-ahead); 0 without a destination.
  float RemainingDistance() const;

  glm::vec3 Velocity() const;
  // Replaces the velocity at once; steering then goes on from it.
  void SetVelocity(const glm::vec3& velocity);

  bool IsOnNavMesh() const;
  // Teleports to the nearest mesh point to `position` and forgets the destination. False
  // (nothing moves) when the point is not near the mesh.
  bool Warp(const glm::vec3& position);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class NavigationWorld;
  static constexpr float kSameDestination2 = 1e-6f;  // squared metres: the same destination
  int crowdIndex_ = -1;  // slot in the crowd, -1 while not placed
  glm::vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool braking_ = false;         // inside the stopping distance
  uint64_t writtenVersion_ = 0;  // node pose version after the agent last placed the node
  glm::vec3 velocity_{0.0f};     // kept while not placed
  int stepPeriod_ = 1;           // frames between its steering updates
  bool destinationPending_ = false;  // destination_ waits for the agent's next steering frame
};

}  // namespace arena
