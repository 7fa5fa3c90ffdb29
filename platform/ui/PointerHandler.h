#pragma once
// What the pointer router calls on interface components (buttons, sliders, text fields,
// PointerEvents). A component is a handler of one kind of event when HandlesPointer says
// so; the router gives each kind of event to the nearest handler of that kind at or above
// the element that was touched, provided it is live and interactable.
#include <cstdint>

#include <glm/glm.hpp>

namespace arena {

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0};       // window pixels, origin top-left
  glm::vec2 pressPosition{0};  // where this press began
  glm::vec2 delta{0};          // since this pointer's previous event
};

class PointerHandler {
 public:
  enum class Kind : uint8_t { Down, Up, Click, Drag };
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(Kind kind) const = 0;
  // Down and up come in pairs: the element pressed gets the up wherever it happens.
  virtual void PointerDown(const PointerEventData& /*e*/) {}
  virtual void PointerUp(const PointerEventData& /*e*/) {}
  // A release over the element that was pressed, without a drag in between.
  virtual void PointerClick(const PointerEventData& /*e*/) {}
  // After the pointer moved DragThreshold() pixels from the press: begin, then one drag
  // per move (the first in the same step), then end at the release. BeginDrag's position
  // is where the press began, so an offset taken there keeps the point the finger pressed
  // under the finger for the whole drag; Drag's position is the pointer's current one.
  virtual void BeginDrag(const PointerEventData& /*e*/) {}
  virtual void Drag(const PointerEventData& /*e*/) {}
  virtual void EndDrag(const PointerEventData& /*e*/) {}
  virtual float DragThreshold() const { return 10.0f; }
};

}  // namespace arena
