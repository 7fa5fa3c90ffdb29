#include "content/fighters/FighterStage.h"

#include <cmath>

#include "content/fighters/FighterTemplates.h"
#include "content/fighters/TouchControls.h"
#include "fighters/CameraFollow.h"
#include "fighters/PlayerHud.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "save/TouchLayout.h"
#include "settings/ColorPalette.h"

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

// --- the fighter's own bar: bottom centre, between the two thumbs, under the controls ---
constexpr int kBarCanvasOrder = 9;  // over the mode interfaces (8), under the thumb controls (10)
constexpr glm::vec2 kBarPanel{660, 124};
constexpr float kBarBottom = 26;  // from the bottom edge of the screen
constexpr float kBarTrack = 440;  // the full width of either fill
constexpr float kHealthHeight = 40, kArmorHeight = 28;
constexpr float kCaptionWidth = 150;
constexpr float kRechargingAlpha = 0.8f;  // a thumb button while it cannot be used (the default greys to 0.55)

Node* Rect(const char* name, Node* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  Node* n = Node::Create(name, parent);
  n->AddComponent<RectTransform>()->Place(anchor, position, size);
  return n;
}

Image* Block(Node* n, glm::vec4 color) {
  auto* image = n->AddComponent<Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);  // the bar never takes a touch
  return image;
}

Label* Text(const char* name, Node* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const char* text,
            float fontSize, Label::Alignment alignment) {
  auto* label = Rect(name, parent, anchor, position, size)->AddComponent<Label>(text, fontSize);
  label->SetBold(true);
  label->SetAlignment(alignment);
  label->SetOutline({0, 0, 0, 0.85f}, 3.0f);
  return label;
}

// One row: caption left, the track with its fill, and the value over the track.
Node* BarRow(const char* name, Node* panel, float y, float height, const char* caption, glm::vec4 color, PlayerHud& hud,
             Ref<Node>& fill, Ref<Node>& value, Ref<Node>* captionOut) {
  Node* row = Rect(name, panel, {0, 0.5f}, {24, y}, {kBarPanel.x - 48, height + 8});
  Label* c = Text("Caption", row, {0, 0.5f}, {0, 0}, {kCaptionWidth, height + 8}, caption, height * 0.8f,
                  Label::Alignment::MiddleLeft);
  c->SetColor({0.85f, 0.88f, 0.95f, 1});
  if (captionOut) *captionOut = c->GetNode();
  Node* track = Rect("Track", row, {1, 0.5f}, {0, 0}, {kBarTrack + 8, height + 8});
  Block(track, {0.02f, 0.02f, 0.05f, 0.9f});
  Node* f = Rect("Fill", track, {0, 0.5f}, {4, 0}, {kBarTrack, height});
  Block(f, color);
  fill = f;
  value = Text("Value", track, {0.5f, 0.5f}, {0, 0}, {kBarTrack, height + 8}, "", height * 0.78f,
               Label::Alignment::MiddleCenter)
              ->GetNode();
  hud.fullWidth = kBarTrack;
  return row;
}

// The main fighter's own health and armor, on a canvas of its own.
void AddPlayerBar() {
  Node* canvas = Node::Create("PlayerHud");
  canvas->AddComponent<Canvas>()->SetSortOrder(kBarCanvasOrder);
  canvas->AddComponent<RectTransform>();
  auto* hud = canvas->AddComponent<PlayerHud>();
  Node* panel = Rect("PlayerBar", canvas, {0.5f, 1}, {0, -kBarBottom}, kBarPanel);
  Block(panel, {0.05f, 0.07f, 0.12f, 0.72f});
  hud->group = panel;
  hud->healthHeight = kHealthHeight;
  hud->armorHeight = kArmorHeight;
  BarRow("Health", panel, -22, kHealthHeight, "HP", ColorPalette::Health(), *hud, hud->healthFill, hud->healthText,
         nullptr);
  BarRow("Armor", panel, 30, kArmorHeight, "ARMOR", ColorPalette::Armor(), *hud, hud->armorFill, hud->armorText,
         &hud->armorCaption);
  panel->SetActive(false);  // until there is a main fighter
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
  // A recharging button is greyed but keeps most of its cover, so that the world behind it (a
  // health pack near the camera) does not show through as if it lay on top of the button.
  for (Button* b : {gm.attackButton1.Get(), gm.attackButton2.Get(), gm.defenseButton.Get()})
    b->SetDisabledAlpha(kRechargingAlpha);
  controls.stick->AddComponent<Joystick>();
  gm.moveStick = controls.stick;
  controls.ShowLayout(TouchLayout::Get());
  // The scene's camera is built but not yet created: it is reached through the controller.
  CameraFollow* follow = gm.cameraFollow ? gm.cameraFollow.Get() : CameraFollow::Instance.Get();
  if (follow)
    for (Node* control : {controls.rotateLeft, controls.rotateRight, controls.run, controls.stick, controls.attack1,
                          controls.attack2, controls.defense})
      follow->thumbControls.emplace_back(control);
  AddPlayerBar();
  return canvas;
}

}  // namespace arena
