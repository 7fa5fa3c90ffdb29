// The navigation showcase "NavDebugShowcase": a walled arena floor with crates, a raised
// platform and a long wall, its navigation mesh built at load, and a dozen walkers that
// cross it between the corners while avoiding each other. Run with --debug-draw to see
// the mesh polygons (blue), the colliders and triggers and the walkers' rings and goals:
//   arena --scene NavDebugShowcase --debug-draw --seconds 3 --screenshot docs/nav-debug.png
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace arena::showcase {
namespace {

// Gives the scene navigation when the program runs without a navigation service, and
// builds the mesh then (a program with the service builds it at load by itself).
class NavigationHost : public Component {
 protected:
  void OnCreate() override {
    if (NavigationWorld::Current() || !Engine::Current()) return;
    owned_ = std::make_unique<NavigationWorld>();
    Engine::Current()->AddService(owned_.get());
    owned_->BuildNavMesh();
  }
  void OnDestroy() override { owned_.reset(); }

 private:
  std::unique_ptr<NavigationWorld> owned_;
};

// Walks between two corners of the arena, back and forth.
class Patrol : public Component {
 public:
  Patrol(const glm::vec3& a, const glm::vec3& b) : from(a), to(b) {}
  glm::vec3 from, to;

 protected:
  void OnUpdate() override {
    auto* agent = GetComponent<NavMeshAgent>();
    if (!agent) return;
    if (!agent->HasDestination()) agent->SetDestination(to);
    if (agent->RemainingDistance() < 0.5f) {
      std::swap(from, to);
      agent->SetDestination(to);
    }
  }
};

void Block(Node* arena, const char* name, const glm::vec3& center, const glm::vec3& size, float yaw,
           const glm::vec4& color) {
  Node* n = Node::Create(name, arena);
  n->SetLocalPosition(center);
  n->SetLocalEulerAngles({0, yaw, 0});
  n->AddComponent<BoxCollider>(size);
  Material m;
  m.color = color;
  n->AddComponent<MeshRenderer>(Mesh::Box(size), m);
}

void BuildArena() {
  Node* arena = Node::Create("Arena");
  arena->AddComponent<NavMeshSource>();
  arena->AddComponent<NavigationHost>();
  const glm::vec4 stone(0.62f, 0.6f, 0.56f, 1), crate(0.72f, 0.52f, 0.3f, 1), floor(0.5f, 0.62f, 0.42f, 1);
  Block(arena, "Floor", {0, -0.5f, 0}, {30, 1, 30}, 0, floor);
  for (int side = 0; side < 4; ++side) {
    const float s = side < 2 ? 1.0f : -1.0f;
    const bool alongX = side % 2 == 0;
    Block(arena, "Rim", alongX ? glm::vec3(0, 0.6f, 15.25f * s) : glm::vec3(15.25f * s, 0.6f, 0),
          alongX ? glm::vec3(31, 1.2f, 0.5f) : glm::vec3(0.5f, 1.2f, 31), 0, stone);
  }
  Block(arena, "Wall", {-2, 1, 4}, {12, 2, 1}, 0, stone);
  Block(arena, "Platform", {7, 0.3f, -6}, {6, 0.6f, 5}, 0, stone);  // low enough to step onto
  Block(arena, "CrateA", {-8, 0.75f, -5}, {2.5f, 1.5f, 2.5f}, 30, crate);
  Block(arena, "CrateB", {-3, 0.75f, -8}, {2, 1.5f, 2}, 15, crate);
  Block(arena, "CrateC", {9, 1, 7}, {3, 2, 3}, 45, crate);
  Block(arena, "CrateD", {2, 0.5f, -2}, {1.5f, 1, 1.5f}, 0, crate);
  Block(arena, "Pillar", {-9, 1.5f, 9}, {1.5f, 3, 1.5f}, 0, stone);

  Node* pickup = Node::Create("HealthPickUp");  // a trigger: outlined, not an obstacle
  pickup->SetPosition({0, 0.6f, 9});
  pickup->AddComponent<SphereCollider>(0.6f, glm::vec3(0.0f), true);
}

void BuildWalkers() {
  const glm::vec3 corners[4] = {{-12, 0, -12}, {12, 0, 12}, {12, 0, -12}, {-12, 0, 12}};
  for (int i = 0; i < 12; ++i) {
    Node* n = Node::Create("Walker");
    const glm::vec3 spread(0.0f, 0.0f, static_cast<float>(i / 4) * 1.6f - 1.6f);
    const glm::vec3 from = corners[i % 4] + spread;
    n->SetPosition(from);
    auto* agent = n->AddComponent<NavMeshAgent>();
    agent->speed = 3.0f + 0.25f * static_cast<float>(i % 5);
    n->AddComponent<Patrol>(from, corners[(i % 4) ^ 1] - spread);
    Material m;
    m.color = glm::vec4(0.85f, 0.3f + 0.05f * static_cast<float>(i), 0.25f, 1);
    Node* body = Node::Create("Body", n);
    body->SetLocalPosition({0, 0.9f, 0});
    body->AddComponent<MeshRenderer>(Mesh::Capsule(0.4f, 1.8f), m);
  }
}

void BuildViewpoint() {
  Node* sun = Node::Create("Sun");
  sun->SetEulerAngles({55, -30, 0});
  sun->AddComponent<Light>()->intensity = 0.9f;
  Node* cam = Node::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 27, -21});
  cam->LookAt({0, 0, 0.5f});
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->backgroundColor = {0.2f, 0.22f, 0.26f, 1};
}

void BuildNavDebugShowcase() {
  BuildArena();
  BuildWalkers();
  BuildViewpoint();
}

const bool registered = (Scene::RegisterScene("NavDebugShowcase", BuildNavDebugShowcase), true);

}  // namespace
}  // namespace arena::showcase
