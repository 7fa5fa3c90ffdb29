#include "platform/anim/RigMeshParts.h"

#include <memory>

#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

namespace {
std::shared_ptr<Mesh> MeshFor(const HumanoidRig::Part& part) {
  using Shape = HumanoidRig::Part::Shape;
  const glm::vec3 s = glm::max(part.size, glm::vec3(0.001f));
  switch (part.shape) {
    case Shape::Box: return Mesh::Box(s);
    case Shape::Sphere: return Mesh::Sphere(0.5f * s.x, 10, 7);
    case Shape::Capsule: return Mesh::Capsule(0.5f * s.x, std::max(s.y, s.x), 8);
    case Shape::Cylinder: return Mesh::Cylinder(0.5f * s.x, s.y, 8);
    case Shape::Cone: return Mesh::Cone(0.5f * s.x, s.y, 8);
  }
  return Mesh::Box(s);
}
}  // namespace

HumanoidRig::PartFactory RigMeshParts::MeshPartFactory(float emissiveScale) {
  return [emissiveScale](Node* bone, const HumanoidRig::Part& part) {
    Node* n = Node::Create(part.name, bone);
    n->SetLocalPosition(part.position);
    n->SetLocalEulerAngles(part.rotation);
    Material m;
    m.color = part.color;
    m.emissive = glm::vec3(part.color) * emissiveScale;
    n->AddComponent<MeshRenderer>(MeshFor(part), m);
  };
}

}  // namespace arena
