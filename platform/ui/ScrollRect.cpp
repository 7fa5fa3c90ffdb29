/*
 * Keeps one scroll offset, changed by drags, wheel notches, flings and direct calls, and places
 * the content at its negative. Drag sets the offset from the pointer, while OnUpdate turns its
 * change since lastFrameOffset_ into a velocity. EndDrag leaves that velocity for OnUpdate to
 * spend as a fling. Whatever moves the offset clamps it first and then calls Apply, so offset_ and
 * the content's position must change together.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

namespace arena {

// Null just detaches the content. A new content takes over the current offset, which the next
// OnUpdate pulls into its range.
void ScrollRect::SetContent(RectTransform* content) {
  content_ = content;
  if (!content) return;
  content->SetAnchors({0, 0}, {0, 0});
  content->SetPivot({0, 0});
  Apply();
}

// Content 1000 high in a viewport 400 high can scroll 600; a disabled axis, or content that fits,
// gives 0.
glm::vec2 ScrollRect::MaxOffset() const {
  const RectTransform* content = content_.Get();
  if (!content) return {0, 0};
  const glm::vec2 extra = content->Rect().Size() - NodeRect(GetNode()).Size();
  return {horizontal ? std::max(0.0f, extra.x) : 0.0f, vertical ? std::max(0.0f, extra.y) : 0.0f};
}

glm::vec2 ScrollRect::Clamp(glm::vec2 offset) const { return glm::clamp(offset, glm::vec2(0.0f), MaxOffset()); }

glm::vec2 ScrollRect::NormalizedPosition() const {
  const glm::vec2 max = MaxOffset();
  return {max.x > 0 ? offset_.x / max.x : 0.0f, max.y > 0 ? offset_.y / max.y : 0.0f};
}

void ScrollRect::SetScrollOffset(glm::vec2 offset) {
  offset_ = Clamp(offset);
  lastFrameOffset_ = offset_;
  velocity_ = {0, 0};
  Apply();
}

// Shifts the offset by the overhang at each edge: a target ending at y 600 in a view ending at 500
// adds 100.
void ScrollRect::ScrollIntoView(const Node* node) {
  const RectTransform* content = content_.Get();
  if (!node || !content || !node->IsChildOf(content->GetNode())) return;
  const UiRect view = NodeRect(GetNode());
  const UiRect target = NodeRect(node);
  glm::vec2 offset = offset_;
  if (target.x < view.x) offset.x -= view.x - target.x;
  if (target.x + target.width > view.x + view.width) offset.x += target.x + target.width - view.x - view.width;
  if (target.y < view.y) offset.y -= view.y - target.y;
  if (target.y + target.height > view.y + view.height) offset.y += target.y + target.height - view.y - view.height;
  SetScrollOffset(offset);
}

void ScrollRect::Wheel(glm::vec2 notches) {
  if (dragging_) return;
  glm::vec2 move{horizontal ? notches.x : 0.0f, vertical ? -notches.y : 0.0f};
  // A sideways-only view uses the vertical notches when there are no horizontal ones.
  if (horizontal && !vertical && notches.x == 0.0f) move.x = -notches.y;
  SetScrollOffset(offset_ + move * wheelStep);
}

void ScrollRect::Apply() {
  if (RectTransform* content = content_.Get()) content->SetAnchoredPosition(-offset_);
}

float ScrollRect::UnitsPerPixel() const {
  const RectTransform* rect = GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  return scale > 0 ? 1.0f / scale : 1.0f;
}

void ScrollRect::PointerDown(const PointerEventData& /*e*/) { velocity_ = {0, 0}; }

void ScrollRect::BeginDrag(const PointerEventData& e) {
  dragging_ = true;
  velocity_ = {0, 0};
  // Drag measures from this start rather than step by step, so a finger that overshoots an edge by
  // 50 units must come back 50 before the content moves again.
  dragStartOffset_ = lastFrameOffset_ = offset_;
  dragStartPointer_ = e.position;
}

void ScrollRect::Drag(const PointerEventData& e) {
  if (!dragging_) return;
  glm::vec2 moved = (dragStartPointer_ - e.position) * UnitsPerPixel();  // finger up = content up
  if (!horizontal) moved.x = 0;
  if (!vertical) moved.y = 0;
  offset_ = Clamp(dragStartOffset_ + moved);
  Apply();
}

void ScrollRect::EndDrag(const PointerEventData& /*e*/) {
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::OnUpdate() {
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0.0f) return;
  // Offsets outside the range (the content shrank) come back inside.
  if (const glm::vec2 clamped = Clamp(offset_); clamped != offset_) {
    offset_ = clamped;
    Apply();
  }
  if (dragging_) {
    // The finger's recent speed, smoothed over about a tenth of a second.
    const glm::vec2 now = (offset_ - lastFrameOffset_) / dt;
    // At dt 0.02 the new speed weighs 0.2. A finger held still feeds in zeros, so the velocity
    // fades and a late release hardly flings.
    velocity_ = glm::mix(velocity_, now, std::min(1.0f, dt * 10.0f));
    lastFrameOffset_ = offset_;
    return;
  }
  if (velocity_ == glm::vec2(0.0f)) return;
  const glm::vec2 next = offset_ + velocity_ * dt;
  offset_ = Clamp(next);
  // Compared per axis, so hitting one edge leaves the other axis moving.
  for (int axis = 0; axis < 2; ++axis)
    if (offset_[axis] != next[axis]) velocity_[axis] = 0;  // an edge stops the fling
  // The power of dt makes the decay independent of frame rate: two half steps multiply to the same
  // factor as one whole step.
  velocity_ *= std::pow(decelerationRate, dt);
  if (glm::length(velocity_) < minVelocity) velocity_ = {0, 0};
  lastFrameOffset_ = offset_;
  Apply();
}

void ScrollRect::OnDeactivate() {
  dragging_ = false;
  velocity_ = {0, 0};
}

std::string ScrollRect::DumpState() const {
  return "offset=" + std::to_string(static_cast<int>(std::lround(offset_.x))) + "," +
         std::to_string(static_cast<int>(std::lround(offset_.y)));
}

}  // namespace arena
