#pragma once
// Press, release, click and drag events of any interface element (hold-to-run controls,
// draggable controls). It handles a kind of event only while that event has listeners, so
// a PointerEvents with only drag listeners inside a button leaves the button's clicks
// alone. Positions are window pixels (see PointerEventData). A CanvasGroup that is not
// interactable silences it.
#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace arena {

class PointerEvents : public Component, public PointerHandler {
 public:
  UiEvent<const PointerEventData&> onPointerDown;
  UiEvent<const PointerEventData&> onPointerUp;
  UiEvent<const PointerEventData&> onClick;
  UiEvent<const PointerEventData&> onBeginDrag;
  UiEvent<const PointerEventData&> onDrag;
  UiEvent<const PointerEventData&> onEndDrag;

  bool IsPressed() const { return pressCount_ > 0; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  bool HandlesPointer(Kind kind) const override;
  void PointerDown(const PointerEventData& e) override;
  void PointerUp(const PointerEventData& e) override;
  void PointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
  void BeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void Drag(const PointerEventData& e) override { onDrag.Invoke(e); }
  void EndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
  float DragThreshold() const override { return dragThreshold_; }

  std::string DumpState() const override { return IsPressed() ? "pressed" : ""; }

 protected:
  void OnDeactivate() override { pressCount_ = 0; }

 private:
  int pressCount_ = 0;
  float dragThreshold_ = 10.0f;
};

}  // namespace arena
