#pragma once
// Base of the collision volumes (box, capsule, sphere). A collider follows its node's
// world pose. It belongs to the nearest live Rigidbody on its node or an ancestor
// (AttachedRigidbody); without one it is static: it never moves by itself, but it follows
// its node when the node is moved.
//
// A trigger (isTrigger) has no contact response: bodies pass through it, and the physics
// world reports TriggerEnter once per entry, after the step that saw a real contact
// (penetration), to the components on both colliders' nodes and their bodies' nodes.
// Solid contacts report CollisionEnter the same way. Who meets whom:
//   - a body's colliders (solid or trigger, on its node or below) meet everything;
//   - a trigger without a body also meets other triggers without a body;
//   - scenery (a solid collider without a body) meets only bodies and their colliders;
//   - colliders of one body, or of one node, never meet each other.
//
// The shape fields are plain values: change them at any time, the world picks the change
// up at the next physics step. Disabling the component (or hiding its node) takes the
// collider out of the world at once; enabling it again reports a new entry.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  enum class Shape { Box, Capsule, Sphere };
  // A capsule's long axis in the node's local frame.
  enum class Axis { X = 0, Y = 1, Z = 2 };

  // What the world builds from; compared each step to see whether to rebuild.
  struct ShapeDesc {
    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full extents
    float radius = 0.5f;   // capsule, sphere
    float height = 2.0f;   // capsule: total height, caps included
    Axis axis = Axis::Y;
    bool trigger = false;
    bool operator==(const ShapeDesc&) const = default;
  };

  // No contact response; reports TriggerEnter instead of CollisionEnter.
  bool isTrigger = false;
  // Centre of the volume in the node's local frame (scaled with the node).
  glm::vec3 center{0.0f};

  virtual Shape ShapeKind() const = 0;
  virtual ShapeDesc Describe() const = 0;
  // The live body this collider moves with: on its own node or the nearest ancestor.
  Rigidbody* AttachedRigidbody() const;
  // Centre of the volume in world space.
  glm::vec3 WorldCenter() const;
  // Adds the wire outline of the volume to DebugDraw (world space, from the node's pose).
  void DrawDebug(const glm::vec4& color) const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  ColliderProxy* proxy_ = nullptr;  // owned by the world while registered
};

}  // namespace arena
