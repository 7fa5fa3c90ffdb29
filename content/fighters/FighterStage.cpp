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
namespace {}  // namespace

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
  controls.stick->AddComponent<Joystick>();
  gm.moveStick = controls.stick;
  controls.ShowLayout(TouchLayout::Get());
  return canvas;
}

}  // namespace arena
