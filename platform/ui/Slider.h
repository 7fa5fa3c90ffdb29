#pragma once
// A horizontal slider with a value from 0 (left) to 1 (right). Pressing or dragging on it
// moves the value to the pointer; listeners of onValueChanged hear every change of the
// value (also from SetValue), never a "change" to the same value. The fill rect (anchored
// from the left edge to the value) and the handle rect (anchored at the value) follow the
// value (the slider sets their anchors only: give the fill a zero sizeDelta.x and the
// handle its width); the track is the handle's parent rect (else the fill's parent, else
// the slider).
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arena {

class Slider : public Selectable {
 public:
  UiEvent<float> onValueChanged;

  float Value() const { return value_; }
  void SetValue(float value);  // clamped to 0-1; notifies on change
  void SetValueWithoutNotify(float value);
  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);
  RectTransform* FillRect() const { return fill_.Get(); }
  RectTransform* HandleRect() const { return handle_.Get(); }
  // The rect the value maps onto, canvas units.
  UiRect TrackRect() const;

  bool HandlesPointer(Kind kind) const override { return kind == Kind::Down || kind == Kind::Up || kind == Kind::Drag; }
  void PointerDown(const PointerEventData& e) override;
  void PointerUp(const PointerEventData&) override { NoteRelease(); }
  void Drag(const PointerEventData& e) override { SetFromPointer(e.position); }
  float DragThreshold() const override { return 0.0f; }

  std::string DumpState() const override;

 private:
  void SetFromPointer(glm::vec2 windowPixels);
  void UpdateVisuals();
  float value_ = 0.0f;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace arena
