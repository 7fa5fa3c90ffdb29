/*
 * Builds the overlay's node tree once, hides and shows it through its root, and animates it from
 * the elapsed time it is given. It keeps no clock: Update derives the countdown, bar and picture
 * from its arguments. Show has to come first, as Update does nothing without a root. The parts are
 * held as Refs and checked before use, because the nodes can be destroyed from outside.
 */
#include "platform/ads/VideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace arena {
namespace {

// --- look (interface units of the 1920x1080 canvas) ---
constexpr float kBarWidth = 1500.0f;
constexpr float kBarHeight = 18.0f;
const glm::vec4 kBarBack{1, 1, 1, 0.25f};
const glm::vec4 kBarFill{1.0f, 0.80f, 0.22f, 1};
const glm::vec4 kScreenColor{0.02f, 0.02f, 0.05f, 1};

// One point serves as both anchor and pivot, so the offset runs from a spot on the parent to the
// same spot on the node. Close, at {1, 0} with x offset -80, has its right edge 80 units inside
// the parent's.
Node* Place(const std::string& name, Node* parent, glm::vec2 point, glm::vec2 offset, glm::vec2 size) {
  Node* node = Node::Create(name, parent);
  auto* rect = node->AddComponent<RectTransform>();
  rect->SetAnchors(point, point);
  rect->SetPivot(point);
  rect->SetAnchoredPosition(offset);
  rect->SetSizeDelta(size);
  return node;
}

Node* FillParent(const std::string& name, Node* parent, float margin = 0) {
  Node* node = Node::Create(name, parent);
  auto* rect = node->AddComponent<RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  // With stretched anchors the size is relative to the parent: the X, with margin 28 in the
  // 110-unit close button, comes out 54 units wide.
  rect->SetSizeDelta({-2 * margin, -2 * margin});
  return node;
}

// Touches are off by default, so decoration such as the X does not catch the click meant for the
// button under it.
Image* Picture(Node* node, const glm::vec4& color, IconAtlas::Icon icon = IconAtlas::Icon::None, bool touches = false) {
  auto* image = node->AddComponent<Image>();
  image->SetColor(color);
  if (icon == IconAtlas::Icon::RoundedRect) {
    image->SetIcon(icon);
    // Slicing keeps the corners at a fixed size while the middle stretches to any shape.
    image->SetType(Image::Type::Sliced);
    image->SetCornerSize(24.0f);
  } else if (icon != IconAtlas::Icon::None) {
    image->SetIcon(icon);
    image->SetPreserveAspect(true);
  }
  image->SetRaycastTarget(touches);
  return image;
}

Label* Text(Node* node, const std::string& text, float size,
            Label::Alignment alignment = Label::Alignment::MiddleCenter) {
  auto* label = node->AddComponent<Label>(text, size);
  label->SetBold(true);
  label->SetAlignment(alignment);
  label->SetShadow({0, 0, 0, 0.7f}, {2.0f, 3.0f});
  label->SetRaycastTarget(false);
  return label;
}

// A slow walk around the colour wheel, so the picture visibly plays.
glm::vec4 SkyColor(float t) {
  // A full turn takes 20 seconds: at 5 s, h is a quarter turn and red peaks at 0.60. The other
  // channels lag by about a third of a turn each, and all stay within 0 to 1.
  const float h = std::fmod(t * 0.05f, 1.0f) * 6.2831853f;
  return {0.35f + 0.25f * std::sin(h), 0.30f + 0.25f * std::sin(h + 2.1f), 0.55f + 0.25f * std::sin(h + 4.2f), 1};
}

}  // namespace

void VideoOverlay::Build() {
  Node* root = Node::Create(kRootName);
  root->AddComponent<Canvas>()->SetSortOrder(kSortOrder);
  root->AddComponent<RectTransform>();
  // Keeps the overlay across scene changes, so later videos can reuse it.
  root->SetPersistent(true);
  root_ = root;

  // The picture takes every touch: nothing of the game behind it can be used.
  Node* video = FillParent("Video", root);
  video->GetComponent<RectTransform>()->SetFullBleed(true);
  Picture(video, kScreenColor, IconAtlas::Icon::None, true);
  Node* sky = FillParent("Sky", video, 60);
  sky_ = Picture(sky, SkyColor(0), IconAtlas::Icon::RoundedRect);
  Node* sun = Place("Sun", sky, {0, 0}, {200, 30}, {180, 180});
  Picture(sun, {1.0f, 0.86f, 0.35f, 1}, IconAtlas::Icon::Circle);
  sun_ = sun->GetComponent<RectTransform>();
  Node* ground = Place("Ground", sky, {0.5f, 1}, {0, 0}, {1800, 260});
  Picture(ground, {0.16f, 0.42f, 0.22f, 1}, IconAtlas::Icon::RoundedRect);
  Node* hero = Place("Hero", sky, {0, 1}, {300, -250}, {150, 150});
  Picture(hero, {1, 1, 1, 1}, IconAtlas::Icon::Star);
  hero_ = hero->GetComponent<RectTransform>();
  Text(Place("Title", sky, {0.5f, 0.5f}, {0, -140}, {1400, 160}), "SAMPLE VIDEO", 120.0f);
  Text(Place("Caption", sky, {0.5f, 0.5f}, {0, -30}, {1400, 80}), "Watch to the end to earn your reward", 48.0f);
  Node* tag = Place("Tag", root, {0, 0}, {90, 84}, {110, 60});
  Picture(tag, {1.0f, 0.80f, 0.22f, 1}, IconAtlas::Icon::RoundedRect);
  Label* tagText = Text(FillParent("Label", tag), "AD", 40.0f);
  tagText->SetColor({0.1f, 0.08f, 0.02f, 1});

  countdown_ = Text(Place("Countdown", root, {0, 0}, {220, 78}, {800, 72}), "", 50.0f, Label::Alignment::MiddleLeft);

  Node* progress = Place("Progress", root, {0.5f, 1}, {0, -90}, {kBarWidth, kBarHeight});
  // Half the height, 9 units, gives round ends; the 24 that Picture sets would be more than the
  // bar has room for.
  Picture(progress, kBarBack, IconAtlas::Icon::RoundedRect)->SetCornerSize(kBarHeight * 0.5f);
  // Anchored and pivoted at its left end, so widening it in Update grows the bar rightwards from
  // zero.
  Node* fill = Place("Fill", progress, {0, 0.5f}, {0, 0}, {0, kBarHeight});
  Picture(fill, kBarFill, IconAtlas::Icon::RoundedRect)->SetCornerSize(kBarHeight * 0.5f);
  fill_ = fill->GetComponent<RectTransform>();

  Node* close = Place("Close", root, {1, 0}, {-80, 70}, {110, 110});
  Picture(close, {0, 0, 0, 0.6f}, IconAtlas::Icon::Circle, true);
  Picture(FillParent("X", close, 28), {1, 1, 1, 1}, IconAtlas::Icon::Close);
  // Reads onClose_ at the time of the click, so a later Show can replace the callback without
  // adding a second listener.
  close->AddComponent<Button>()->onClick.AddListener([this] {
    if (onClose_) onClose_();
  });
  close_ = close;
  root->SetActive(false);
}

void VideoOverlay::Show(std::function<void()> onClose) {
  // The Ref is empty before the first show and after the nodes were destroyed; both cases build
  // anew.
  if (!root_) Build();
  onClose_ = std::move(onClose);
  // The previous video may have left the button visible.
  if (Node* close = close_.Get()) close->SetActive(false);
  root_->SetActive(true);
}

void VideoOverlay::Hide() {
  if (Node* root = root_.Get()) root->SetActive(false);
}

void VideoOverlay::Update(float elapsed, float length, bool closeShown, bool earned) {
  if (!root_) return;
  // A length of zero or less counts as finished, which avoids dividing by it. At 6 of 15 seconds t
  // is 0.4 and the bar is 600 units wide.
  const float t = length > 0 ? std::clamp(elapsed / length, 0.0f, 1.0f) : 1.0f;
  if (Label* label = countdown_.Get()) {
    // Rounded up, so 12.7 seconds left reads 13 and 0 appears only at the very end.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, length - elapsed)));
    label->SetText(earned ? "Reward earned" : "Reward in " + std::to_string(left));
  }
  if (RectTransform* fill = fill_.Get()) fill->SetSizeDelta({kBarWidth * t, kBarHeight});
  if (Node* close = close_.Get()) close->SetActive(closeShown);
  if (Image* sky = sky_.Get()) sky->SetColor(SkyColor(elapsed));
  // Travels from x 200 to 1500 along a shallow arc: y goes from 30 to 10 at halfway and back.
  if (RectTransform* sun = sun_.Get()) sun->SetAnchoredPosition({200 + 1300 * t, 30 - 20 * std::sin(t * 3.14159f)});
  // The hops follow elapsed seconds, not t, so they last about 1.05 seconds each whatever the
  // video's length; only the sideways travel is stretched to fit.
  if (RectTransform* hero = hero_.Get())
    hero->SetAnchoredPosition({300 + 1100 * t, -250 - 70 * std::fabs(std::sin(elapsed * 3.0f))});
}

}  // namespace arena
