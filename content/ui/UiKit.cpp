/*
 * Builds interface nodes in layers: MakeCanvas makes a root, Rect and Fill make positioned nodes,
 * and the Add functions put an image or label on a node that already exists. TextChild, MakeButton
 * and MakeModal chain these, so a change to a low-level builder also shows in them. Nothing is
 * kept between calls.
 */
#include "content/ui/UiKit.h"

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace arena::ui {
namespace {
// The point is a fraction of the parent, y counted from the top, so BottomRight is {1, 1}.
glm::vec2 AnchorPoint(Anchor a) {
  switch (a) {
    case Anchor::TopLeft: return {0, 0};
    case Anchor::Top: return {0.5f, 0};
    case Anchor::TopRight: return {1, 0};
    case Anchor::Left: return {0, 0.5f};
    case Anchor::Center: return {0.5f, 0.5f};
    case Anchor::Right: return {1, 0.5f};
    case Anchor::BottomLeft: return {0, 1};
    case Anchor::Bottom: return {0.5f, 1};
    case Anchor::BottomRight: return {1, 1};
  }
  return {0.5f, 0.5f};
}
}  // namespace

Node* MakeCanvas(const std::string& name, int sortOrder) {
  Node* node = Node::Create(name);
  node->AddComponent<Canvas>()->SetSortOrder(sortOrder);
  return node;
}

Node* Rect(const std::string& name, Node* parent, Anchor anchor, glm::vec2 offset, glm::vec2 size) {
  Node* node = Node::Create(name, parent);
  auto* rect = node->AddComponent<RectTransform>();
  const glm::vec2 p = AnchorPoint(anchor);
  // Both anchors coincide, so the rect does not stretch and the size delta is its whole size. With
  // the pivot there too, Right with offset x -20 leaves a 20 unit gap at the parent's right edge.
  rect->SetAnchors(p, p);
  rect->SetPivot(p);
  rect->SetAnchoredPosition(offset);
  rect->SetSizeDelta(size);
  return node;
}

Node* Fill(const std::string& name, Node* parent, float margin) {
  Node* node = Node::Create(name, parent);
  auto* rect = node->AddComponent<RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetPivot({0.5f, 0.5f});
  // Between stretched anchors the size delta is added to the parent's size: margin 10 gives -20,
  // so a parent 400 wide yields 380.
  rect->SetSizeDelta({-2 * margin, -2 * margin});
  // What fills a whole canvas (a background, a dimmer, a fade) reaches under a notch too.
  if (parent && parent->GetComponent<Canvas>()) rect->SetFullBleed(true);
  return node;
}

Image* AddPanel(Node* node, const glm::vec4& color, bool rounded, float corner) {
  auto* image = node->AddComponent<Image>();
  image->SetColor(color);
  if (rounded) {
    image->SetIcon(IconAtlas::Icon::RoundedRect);
    image->SetType(Image::Type::Sliced);
    image->SetCornerSize(corner);
  }
  return image;
}

Image* AddIcon(Node* node, IconAtlas::Icon icon, const glm::vec4& color) {
  auto* image = node->AddComponent<Image>();
  image->SetIcon(icon);
  image->SetColor(color);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

Label* AddLabel(Node* node, const std::string& text, float size, const glm::vec4& color, Label::Alignment alignment,
                bool bold) {
  auto* label = node->AddComponent<Label>(text, size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  label->SetBold(bold);
  label->SetShadow(palette::kShadow, {2.0f, 3.0f});
  // The label may cover a whole button, as in MakeButton, and must not take its touches.
  label->SetRaycastTarget(false);
  return label;
}

Label* TextChild(const std::string& name, Node* parent, const std::string& text, float size, const glm::vec4& color,
                 Label::Alignment alignment, bool bold) {
  return AddLabel(Fill(name, parent), text, size, color, alignment, bold);
}

Button* MakeButton(const std::string& name, Node* parent, Anchor anchor, glm::vec2 offset, glm::vec2 size,
                   const std::string& text, const glm::vec4& color, float textSize) {
  Node* node = Rect(name, parent, anchor, offset, size);
  // Half the height rounds the ends fully up to 64 units: height 50 uses 25, height 100 is held at
  // 32.
  AddPanel(node, color, true, std::min(size.y * 0.5f, 32.0f));
  auto* button = node->AddComponent<Button>();
  if (!text.empty()) TextChild("Label", node, text, textSize);
  return button;
}

Node* MakeModal(const std::string& name, Node* parent, glm::vec2 size, const std::string& title) {
  Node* dimmer = Fill(name, parent);
  AddPanel(dimmer, {0, 0, 0, 0.6f}, false);  // receives touches: nothing behind it can be used
  Node* window = Rect("Window", dimmer, Anchor::Center, {0, 0}, size);
  // The palette colour is slightly see-through; alpha 1 keeps the dimmed screen from showing
  // through the window.
  AddPanel(window, glm::vec4(glm::vec3(palette::kPanel), 1.0f), true, 36.0f);
  // Leaves 40 units free on each side: a window 600 wide gets a title 520 wide.
  Node* titleNode = Rect("Title", window, Anchor::Top, {0, 24}, {size.x - 80, 80});
  AddLabel(titleNode, title, 56.0f, palette::kGold);
  return dimmer;
}

}  // namespace arena::ui
