#include "content/fighters/FighterStage.h"

#include <cmath>

#include "content/fighters/FighterTemplates.h"
#include "content/fighters/TouchControls.h"
#include "fighters/CameraFollow.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "save/TouchLayout.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace arena {
namespace {
constexpr float kStickSize = 400.0f;  // the thumb stick's base, canvas units

Image* Disc(Node* n, glm::vec4 color) {
  auto* i = n->AddComponent<Image>();
  i->SetIcon(IconAtlas::Icon::Circle);
  i->SetColor(color);
  return i;
}
}  // namespace


void FighterStage::AddCameraAndLight([[maybe_unused]] GameManager& gm) {
  if (!CameraFollow::Instance) {
    Node* node = Node::Create("CameraFollow");
    node->SetTag("MainCamera");
    node->SetPosition({0, 6, -8});
    auto* cam = node->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 400;
    cam->cullingMask = ~(1 << FighterTemplates::kMiniMapLayer);
    gm.cameraFollow = node->AddComponent<CameraFollow>();
  }
  if (!Light::Main()) {
    Node* sun = Node::Create("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
  }
}

Node* FighterStage::AddControls(GameManager& gm) {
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
  // The other left-thumb layout: a stick in the place of RUN and the turn buttons.
  const glm::vec4 teal{0.3f, 0.85f, 0.8f, 1};
  Node* stick = Node::Create("MoveStick", canvas);
  stick->AddComponent<RectTransform>()->Place({0, 1}, {110, -130}, {kStickSize, kStickSize});
  Disc(stick, {teal.r * 0.35f, teal.g * 0.35f, teal.b * 0.35f, 0.55f});
  Node* knob = Node::Create("Knob", stick);
  knob->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {kStickSize * 0.42f, kStickSize * 0.42f});
  Disc(knob, {teal.r, teal.g, teal.b, 0.85f})->SetRaycastTarget(false);
  stick->AddComponent<Joystick>();
  gm.moveStick = stick;
  const bool stickLayout = TouchLayout::Get() == TouchLayout::Layout::Stick;
  stick->SetActive(stickLayout);
  for (Node* n : {gm.rotateLeftButton.Get(), gm.rotateRightButton.Get(), gm.runButton.Get()}) n->SetActive(!stickLayout);
  return canvas;
}

}  // namespace arena
