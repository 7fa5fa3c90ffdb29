/*
 * Gives the rig's part records a visible form: the returned factory hangs a node under the bone,
 * poses it from the record and adds a renderer with the mesh MeshFor picks.
 */
#include "platform/anim/RigMeshParts.h"

#include <memory>

#include "platform/core/Node.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

namespace {
std::shared_ptr<Mesh> MeshFor(const HumanoidRig::Part& part) {
  using Shape = HumanoidRig::Part::Shape;
  // Keeps zero or negative extents from reaching the mesh cache.
  const glm::vec3 s = glm::max(part.size, glm::vec3(0.001f));
  switch (part.shape) {
    case Shape::Box: return MeshCache::Shape(MeshCache::Kind::Box, s);
    case Shape::Sphere: return MeshCache::Shape(MeshCache::Kind::Sphere, s, 10, 7);
    case Shape::Capsule: return MeshCache::Shape(MeshCache::Kind::Capsule, s, 8);
    case Shape::Cylinder: return MeshCache::Shape(MeshCache::Kind::Cylinder, s, 8);
    case Shape::Cone: return MeshCache::Shape(MeshCache::Kind::Cone, s, 8);
  }
  // Reached only by a value outside the enumerators.
  return MeshCache::Shape(MeshCache::Kind::Box, s);
}
}  // namespace

HumanoidRig::PartFactory RigMeshParts::MeshPartFactory(float emissiveScale) {
  return [emissiveScale](Node* bone, const HumanoidRig::Part& part) {
    Node* n = Node::Create(part.name, bone);
    n->SetLocalPosition(part.position);
    n->SetLocalEulerAngles(part.rotation);
    Material m;
    m.color = part.color;
    // Alpha is left out: a red of 0.2 at scale 0.5 glows 0.1.
    m.emissive = glm::vec3(part.color) * emissiveScale;
    n->AddComponent<MeshRenderer>(MeshFor(part), m);
  };
}

}  // namespace arena
