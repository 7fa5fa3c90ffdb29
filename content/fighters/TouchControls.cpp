#include "content/fighters/TouchControls.h"

#include "platform/core/Node.h"
#include "platform/ui/IconAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "settings/ControlPlacement.h"

namespace arena {
namespace {
using Type = ControlPositions::Type;
constexpr float kStickSize = 400.0f;  // the thumb stick's base, canvas units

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

// A round control. Without a fill, child 0 is its caption. The cool-down buttons keep their
// fill (a radial image) at child 1, its child 0 the ready star; child 0 is then an empty slot
// and the caption comes last, so that it draws over the fill and reads as clearly as on the
// other buttons whatever lies behind the button.
Node* RoundControl(const char* name, Node* parent, glm::vec2 anchor, glm::vec2 position, float diameter,
                   const char* text, glm::vec4 color, bool withFill) {
  Node* n = ControlRect(name, parent, anchor, position, {diameter, diameter});
  Disc(n, {color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, 0.75f});
  if (!withFill) {
    Caption(n, text, diameter * 0.2f);
    return n;
  }
  ControlRect("Slot", n, {0.5f, 0.5f}, {0, 0}, {1, 1});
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
  Caption(n, text, diameter * 0.2f);
  return n;
}

void Placed(Node* control, Type type, glm::vec2 offset = glm::vec2(0.0f)) {
  auto* placement = control->AddComponent<ControlPlacement>();
  placement->type = type;
  placement->offset = offset;
}
}  // namespace

TouchControls TouchControls::Build(Node* canvas) {
  const glm::vec4 blue{0.25f, 0.55f, 1.0f, 1}, orange{1.0f, 0.6f, 0.15f, 1}, red{0.95f, 0.3f, 0.25f, 1},
      teal{0.3f, 0.85f, 0.8f, 1};
  const glm::vec2 left{90, -200}, right{330, -200};
  TouchControls c;
  c.rotateLeft = RoundControl("RotateLeft", canvas, {0, 1}, left, 190, "<", blue, false);
  c.rotateRight = RoundControl("RotateRight", canvas, {0, 1}, right, 190, ">", blue, false);
  c.run = RoundControl("Run", canvas, {0, 1}, {210, -420}, 170, "RUN", teal, false);
  c.attack1 = RoundControl("Attack1", canvas, {1, 1}, {-330, -170}, 200, "SKILL", orange, true);
  c.attack2 = RoundControl("Attack2", canvas, {1, 1}, {-90, -200}, 230, "HIT", red, false);
  // The normal attack needs no fill, but keeps the layout of the others (child 1).
  ControlRect("Fill", c.attack2, {0.5f, 0.5f}, {0, 0}, {1, 1});
  c.defense = RoundControl("Defense", canvas, {1, 1}, {-120, -450}, 170, "SHIELD", blue, true);
  Placed(c.attack2, Type::Fire);
  Placed(c.attack1, Type::Reload);
  Placed(c.run, Type::Run);
  Placed(c.rotateLeft, Type::Aim);
  Placed(c.rotateRight, Type::Aim, right - left);
  Placed(c.defense, Type::Jump);
  // The stick, in the place of RUN and the turn buttons; it follows RUN's stored place.
  const glm::vec2 stickAt{110, -130};
  c.stick = ControlRect("MoveStick", canvas, {0, 1}, stickAt, {kStickSize, kStickSize});
  Disc(c.stick, {teal.r * 0.35f, teal.g * 0.35f, teal.b * 0.35f, 0.55f});
  Node* knob = ControlRect("Knob", c.stick, {0.5f, 0.5f}, {0, 0}, {kStickSize * 0.42f, kStickSize * 0.42f});
  Disc(knob, {teal.r, teal.g, teal.b, 0.85f})->SetRaycastTarget(false);
  Placed(c.stick, Type::Run, stickAt - c.run->GetComponent<RectTransform>()->AnchoredPosition());
  c.ShowLayout(TouchLayout::Layout::Buttons);
  return c;
}

void TouchControls::ShowLayout(TouchLayout::Layout layout) const {
  const bool stickLayout = layout == TouchLayout::Layout::Stick;
  if (stick) stick->SetActive(stickLayout);
  for (Node* n : {rotateLeft, rotateRight, run})
    if (n) n->SetActive(!stickLayout);
}

}  // namespace arena
