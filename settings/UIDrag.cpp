/*
 * Moves a control in anchored coordinates while the pointer works in screen coordinates. Both
 * BeginDrag and Drag save the pointer first, then run their overload without arguments. MoveTo
 * shifts control and followers together.
 */
#include "settings/UIDrag.h"

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace arena {

void UIDrag::OnCreate() {
  if (RectTransform* rect = Rect()) authored_ = rect->AnchoredPosition();
}

RectTransform* UIDrag::Rect() const { return GetNode()->GetComponent<RectTransform>(); }

void UIDrag::MoveTo(glm::vec2 anchored) {
  RectTransform* rect = Rect();
  if (!rect) return;
  const glm::vec2 delta = anchored - rect->AnchoredPosition();
  rect->SetAnchoredPosition(anchored);
  for (const Ref<RectTransform>& f : followers)
    if (RectTransform* follower = f.Get()) follower->SetAnchoredPosition(follower->AnchoredPosition() + delta);
}

void UIDrag::ReloadPosition() {
  glm::vec2 stored;
  MoveTo(ControlPositions::StoredCurrent(static_cast<int>(type), &stored) ? stored + keyOffset : authored_);
}

void UIDrag::BeginDrag(const PointerEventData& e) {
  pointer_ = e.position;
  BeginDrag();
}

void UIDrag::Drag(const PointerEventData& e) {
  pointer_ = e.position;
  Drag();
}

void UIDrag::BeginDrag() {
  RectTransform* rect = Rect();
  if (!rect) return;
  const glm::vec2 control = rect->ScreenPosition();
  // A press at x 100 on a control at 130 gives 30; a pointer at 150 then puts the control at 180.
  OffsetX = control.x - pointer_.x;
  OffsetY = control.y - pointer_.y;
}

void UIDrag::Drag() {
  RectTransform* rect = Rect();
  if (!rect) return;
  const glm::vec2 before = rect->AnchoredPosition();
  rect->SetScreenPosition({pointer_.x + OffsetX, pointer_.y + OffsetY});
  const glm::vec2 after = rect->AnchoredPosition();
  // SetScreenPosition serves only to convert. Without going back, MoveTo would see a zero delta
  // and leave the followers behind.
  rect->SetAnchoredPosition(before);
  MoveTo(after);
  // The inverse of ReloadPosition, which adds keyOffset again.
  ControlPositions::StoreCurrent(static_cast<int>(type), after - keyOffset);
}

}  // namespace arena
