/*
 * Converts a pointer position into a value from 0 to 1 and moves the fill and handle anchors to
 * it. Pointer input and SetValue share one path, so clamping, redrawing and notifying happen in
 * that order.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace arena {

void Slider::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping: setting 1.4 on a slider already at 1 notifies nobody.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  // Clamping would let NaN through, and NaN differs even from itself, so it becomes 0 first.
  value_ = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (RectTransform* f = fill_.Get()) {
    f->SetAnchors({0, 0}, {value_, 1});
  }
  if (RectTransform* h = handle_.Get()) {
    h->SetAnchors({value_, 0}, {value_, 1});
  }
}

UiRect Slider::TrackRect() const {
  if (const RectTransform* h = handle_.Get()) return h->ParentRect();
  if (const RectTransform* f = fill_.Get()) return f->ParentRect();
  return NodeRect(GetNode());
}

void Slider::PointerDown(const PointerEventData& e) {
  NotePress();
  SetFromPointer(e.position);
}

void Slider::SetFromPointer(glm::vec2 windowPixels) {
  const Canvas* canvas = Canvas::Of(GetNode());
  if (!canvas) return;
  const glm::vec2 p = canvas->ScreenToCanvas(windowPixels);
  const UiRect track = TrackRect();
  if (track.width <= 0) return;
  // On a track starting at 100 and 200 wide, a pointer at 150 gives 0.25; points beyond the ends
  // are clamped by SetValue.
  SetValue((p.x - track.x) / track.width);
}

std::string Slider::DumpState() const {
  std::ostringstream out;
  out << Selectable::DumpState() << " value=" << value_;
  return out.str();
}

}  // namespace arena
