/*
 * Joins colliders to the current physics world and draws their outlines. Activation and
 * deactivation register and unregister the collider, and do nothing when there is no world.
 * Finding the body is a fresh walk up the node tree at each call, with nothing cached here.
 * DrawDebug follows the same scale rules as MakeShape in the physics world, so the two must change
 * together or the outline stops matching what collides.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DebugDraw.h"
#include "platform/core/Node.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace arena {
namespace {

constexpr int kCircleSegments = 24;

// A circle of radius r around c in the plane spanned by the unit vectors u and v.
void Circle(const glm::vec3& c, const glm::vec3& u, const glm::vec3& v, float r, const glm::vec4& color,
            float fromTurn = 0.0f, float turns = 1.0f) {
  // A half turn gets 12 of the 24 segments; the floor of two keeps a very short arc from
  // collapsing.
  const int segments = std::max(2, static_cast<int>(kCircleSegments * turns));
  glm::vec3 prev = c + r * (std::cos(fromTurn) * u + std::sin(fromTurn) * v);
  for (int i = 1; i <= segments; ++i) {
    // turns counts full circles, while fromTurn is a start angle in radians.
    const float a = fromTurn + 6.2831853f * turns * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec3 next = c + r * (std::cos(a) * u + std::sin(a) * v);
    DebugDraw::AddLine(prev, next, color);
    prev = next;
  }
}

void WireBox(const Node& node, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color) {
  glm::vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index pick the positive side in x, y and z: corner 5 is +x, -y, +z.
    const glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corner[i] = node.TransformPoint(center + sign * size);
  }
  // Corners whose indices differ in one bit share an edge; starting from the clear bit draws each
  // of the 12 edges once.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) DebugDraw::AddLine(corner[i], corner[i | bit], color);
}

}  // namespace

Rigidbody* Collider::AttachedRigidbody() const {
  // The search starts at the collider's own node. A disabled body is passed over, so an enabled
  // one further up can take the collider.
  for (const Node* n = GetNode(); n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

glm::vec3 Collider::WorldCenter() const { return GetNode()->TransformPoint(center); }

void Collider::OnActivate() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(this);
}

void Collider::OnDeactivate() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(this);
}

void Collider::DrawDebug(const glm::vec4& color) const {
  if (!DebugDraw::Enabled()) return;
  const ShapeDesc d = Describe();
  const Node& node = *GetNode();
  if (d.shape == Shape::Box) {
    WireBox(node, d.center, d.size, color);
    return;
  }
  const glm::vec3 s = glm::abs(node.LossyScale());
  const glm::quat q = node.Rotation();
  const glm::vec3 c = node.TransformPoint(d.center);
  const glm::vec3 axes[3] = {q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), q * glm::vec3(0, 0, 1)};
  if (d.shape == Shape::Sphere) {
    const float r = std::abs(d.radius) * std::max({s.x, s.y, s.z});
    Circle(c, axes[0], axes[1], r, color);
    Circle(c, axes[1], axes[2], r, color);
    Circle(c, axes[2], axes[0], r, color);
    return;
  }
  const int a = static_cast<int>(d.axis);
  // The cyclic step gives the two cross axes: for Y (1) they are Z (2) and X (0).
  const glm::vec3 up = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
  const float r = std::abs(d.radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  // Half the straight part: height 2 and radius 0.5 at scale 1 give 0.5. At zero the caps meet and
  // the outline is a sphere.
  const float half = std::max(0.0f, std::abs(d.height) * s[a] * 0.5f - r);
  const glm::vec3 top = c + up * half, bottom = c - up * half;
  Circle(top, u, v, r, color);
  Circle(bottom, u, v, r, color);
  for (const glm::vec3& side : {u, v, -u, -v}) DebugDraw::AddLine(top + side * r, bottom + side * r, color);
  // Caps: half circles over the ends.
  Circle(top, u, up, r, color, 0.0f, 0.5f);
  Circle(top, v, up, r, color, 0.0f, 0.5f);
  Circle(bottom, u, -up, r, color, 0.0f, 0.5f);
  Circle(bottom, v, -up, r, color, 0.0f, 0.5f);
}

}  // namespace arena
