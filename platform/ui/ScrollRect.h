#pragma once
// A scroll view: a viewport (the ScrollRect's node, clipped by a RectMask) showing part of
// a larger content rect that a drag moves and a fling keeps moving.
//
// The content is a child rect anchored at the viewport's top-left with a top-left pivot;
// the scroll offset (interface units, >= 0) is how far it has moved left and up, so the
// content sits at anchoredPosition = -offset. The offset stays within 0 and the content
// size less the viewport size on each enabled axis (0 when the content fits).
//
// Dragging anywhere on the view (also on a button inside it: a press that becomes a drag
// does not click) moves the content with the finger. Releasing keeps the last velocity,
// which decays by decelerationRate per second on the real clock (so a paused game still
// scrolls) until it drops below minVelocity; an edge stops it. A press on the view stops
// a fling at once. A mouse-wheel notch over the view scrolls it by wheelStep (a view that
// scrolls only sideways takes the wheel sideways).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace arena {

class ScrollRect : public Component, public PointerHandler {
 public:
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity left after one second
  float minVelocity = 5.0f;         // units per second below which a fling ends
  float wheelStep = 120.0f;         // units per wheel notch

  void SetContent(RectTransform* content);
  RectTransform* Content() const { return content_.Get(); }
  glm::vec2 ScrollOffset() const { return offset_; }
  void SetScrollOffset(glm::vec2 offset);  // clamped; stops a fling
  glm::vec2 MaxOffset() const;
  // 0 at the top (left), 1 at the bottom (right) of an axis; 0 when the content fits.
  glm::vec2 NormalizedPosition() const;
  glm::vec2 Velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }
  // Scrolls just enough that the rect (canvas units) of a node inside the content shows.
  void ScrollIntoView(const Node* node);
  // Mouse-wheel notches (+y: scroll up, towards the start).
  void Wheel(glm::vec2 notches);

  bool HandlesPointer(Kind kind) const override { return kind == Kind::Down || kind == Kind::Drag; }
  void PointerDown(const PointerEventData& e) override;
  void BeginDrag(const PointerEventData& e) override;
  void Drag(const PointerEventData& e) override;
  void EndDrag(const PointerEventData& e) override;

  std::string DumpState() const override;

 protected:
  void OnUpdate() override;
  void OnDeactivate() override;

 private:
  float UnitsPerPixel() const;
  glm::vec2 Clamp(glm::vec2 offset) const;
  void Apply();
  Ref<RectTransform> content_;
  glm::vec2 offset_{0.0f};
  glm::vec2 velocity_{0.0f};
  glm::vec2 dragStartOffset_{0.0f};
  glm::vec2 dragStartPointer_{0.0f};
  glm::vec2 lastFrameOffset_{0.0f};
  bool dragging_ = false;
};

}  // namespace arena
