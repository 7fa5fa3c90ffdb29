#include "content/fighters/FighterStage.h"

#include <cmath>

#include "content/fighters/FighterTemplates.h"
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

#if HAVE_ARENA_UI
Node* ControlRect(const char* name, Node* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  Node* n = Node::Create(name, parent);
  n->AddComponent<RectTransform>()->Place(anchor, position, size);
  return n;
}

Image* Disc(Node* n, glm::vec4 color) {
  auto* i = n->AddComponent<Image>();
  i->SetIcon(IconAtlas::Icon::Circle);
  i->SetColor(color);
  return i;
}

void Caption(Node* parent, const char* text, float size) {
  Node* n = ControlRect("Label", parent, {0.5f, 0.5f}, {0, 0}, {200, 120});
  auto* l = n->AddComponent<Label>(text, size);
  l->SetBold(true);
  l->SetOutline({0, 0, 0, 0.8f}, 3.0f);
}

// A round control: child 0 its caption; for the cool-down buttons child 1 the fill (a radial
// image) whose child 0 is the ready ring.
Node* RoundControl(const char* name, Node* parent, glm::vec2 anchor, glm::vec2 position, float diameter,
                   const char* text, glm::vec4 color, bool withFill) {
  Node* n = ControlRect(name, parent, anchor, position, {diameter, diameter});
  Disc(n, {color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, 0.75f});
  Caption(n, text, diameter * 0.2f);
  if (withFill) {
    Node* fill = ControlRect("Fill", n, {0.5f, 0.5f}, {0, 0}, {diameter, diameter});
    Image* image = Disc(fill, {color.r, color.g, color.b, 0.55f});
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial);
    image->SetRaycastTarget(false);
    Node* ready = ControlRect("Ready", fill, {1, 0}, {0, 0}, {diameter * 0.34f, diameter * 0.34f});
    auto* star = ready->AddComponent<Image>();
    star->SetIcon(IconAtlas::Icon::Star);
    star->SetColor({1.0f, 0.9f, 0.3f, 1.0f});
    star->SetRaycastTarget(false);
    ready->SetActive(false);  // shown when the charge is complete
    // The caption stays on top of the fill.
    n->GetChild(0)->SetSiblingIndex(0);
  }
  return n;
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
  const glm::vec4 blue{0.25f, 0.55f, 1.0f, 1}, orange{1.0f, 0.6f, 0.15f, 1}, red{0.95f, 0.3f, 0.25f, 1},
      teal{0.3f, 0.85f, 0.8f, 1};
  // Left thumb: turning and running. Right thumb: the attacks and the shield.
  gm.rotateLeftButton = RoundControl("RotateLeft", canvas, {0, 1}, {90, -200}, 190, "<", blue, false);
  gm.rotateRightButton = RoundControl("RotateRight", canvas, {0, 1}, {330, -200}, 190, ">", blue, false);
  gm.runButton = RoundControl("Run", canvas, {0, 1}, {210, -420}, 170, "RUN", teal, false);
  gm.attackButton1 = RoundControl("Attack1", canvas, {1, 1}, {-330, -170}, 200, "SKILL", orange, true)
                         ->AddComponent<Button>();
  gm.attackButton2 = RoundControl("Attack2", canvas, {1, 1}, {-90, -200}, 230, "HIT", red, false)
                         ->AddComponent<Button>();
  // The normal attack needs no fill, but keeps the layout of the others (child 1).
  ControlRect("Fill", gm.attackButton2->GetNode(), {0.5f, 0.5f}, {0, 0}, {1, 1});
  gm.defenseButton = RoundControl("Defense", canvas, {1, 1}, {-120, -450}, 170, "SHIELD", blue, true)
                         ->AddComponent<Button>();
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
