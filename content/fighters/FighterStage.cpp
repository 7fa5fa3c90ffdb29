#include "content/fighters/FighterStage.h"

#include <cmath>

#include "content/fighters/FighterTemplates.h"
#include "content/fighters/TouchControls.h"
#include "fighters/CameraFollow.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"

#if HAVE_ARENA_PHYSICS
#include "platform/physics/BoxCollider.h"
#endif
#if HAVE_ARENA_RENDER
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#endif
#if HAVE_ARENA_UI
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#endif

namespace arena {
namespace {
constexpr float kFloorSize = 120.0f;

#if HAVE_ARENA_RENDER
void AddBox(Node* parent, const char* name, glm::vec3 position, glm::vec3 size, glm::vec4 color) {
  Node* n = Node::Create(name, parent);
  n->SetLocalPosition(position);
  Material m;
  m.color = color;
  n->AddComponent<MeshRenderer>(Mesh::Box(size), m);
#if HAVE_ARENA_PHYSICS
  n->AddComponent<BoxCollider>(size);
#endif
}
#endif

}  // namespace

void FighterStage::AddCameraAndLight([[maybe_unused]] GameManager& gm) {
  if (!CameraFollow::Instance) {
    Node* node = Node::Create("CameraFollow");
    node->SetTag("MainCamera");
    node->SetPosition({0, 6, -8});
#if HAVE_ARENA_RENDER
    auto* cam = node->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 400;
    cam->cullingMask = ~(1 << FighterTemplates::kMiniMapLayer);
#endif
    gm.cameraFollow = node->AddComponent<CameraFollow>();
  }
#if HAVE_ARENA_RENDER
  if (!Light::Main()) {
    Node* sun = Node::Create("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
  }
#endif
}

Node* FighterStage::AddPlaceholderFloor() {
  Node* floor = Node::Create("PlaceholderArena");
#if HAVE_ARENA_RENDER
  AddBox(floor, "Floor", {0, -0.5f, 0}, {kFloorSize, 1, kFloorSize}, {0.42f, 0.56f, 0.36f, 1});
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.0f * i);
    AddBox(floor, "Pillar", {22 * std::sin(a), 2, 22 * std::cos(a)}, {2, 4, 2}, {0.75f, 0.7f, 0.62f, 1});
  }
  for (int side = 0; side < 4; ++side) {
    const float h = kFloorSize * 0.5f;
    const glm::vec3 pos = side < 2 ? glm::vec3(side == 0 ? -h : h, 1.5f, 0) : glm::vec3(0, 1.5f, side == 2 ? -h : h);
    const glm::vec3 size = side < 2 ? glm::vec3(1, 3, kFloorSize) : glm::vec3(kFloorSize, 3, 1);
    AddBox(floor, "Wall", pos, size, {0.55f, 0.5f, 0.45f, 1});
  }
#elif HAVE_ARENA_PHYSICS
  Node* n = Node::Create("Floor", floor);
  n->SetLocalPosition({0, -0.5f, 0});
  n->AddComponent<BoxCollider>(glm::vec3(kFloorSize, 1, kFloorSize));
#endif
  return floor;
}

Node* FighterStage::AddControls([[maybe_unused]] GameManager& gm) {
#if HAVE_ARENA_UI
  if (gm.runButton) return nullptr;
  Node* canvas = Node::Create("FighterControls");
  canvas->AddComponent<Canvas>()->SetSortOrder(10);
  canvas->AddComponent<RectTransform>();
  const TouchControls controls = TouchControls::Build(canvas);
  gm.rotateLeftButton = controls.rotateLeft;
  gm.rotateRightButton = controls.rotateRight;
  gm.runButton = controls.run;
  gm.attackButton1 = controls.attack1->AddComponent<Button>();
  gm.attackButton2 = controls.attack2->AddComponent<Button>();
  gm.defenseButton = controls.defense->AddComponent<Button>();
  return canvas;
#else
  return nullptr;
#endif
}

void FighterStage::BuildOfflineStage(GameManager& gm) {
  AddCameraAndLight(gm);
  AddPlaceholderFloor();
  AddControls(gm);
  SpawnFighterForTesting(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
}

}  // namespace arena
