#pragma once
// An on-screen thumb stick: the node's rect is the base; a press anywhere on it takes hold
// of the knob (child 0, moved to follow the thumb, at most the base's radius off centre),
// and Value() tells where the thumb is: x to the right, y upwards, each -1..1 and at most
// length 1. Lifting the thumb (or hiding the stick) centres it at once.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace arena {

class Joystick : public Component, public PointerHandler {
 public:
  glm::vec2 Value() const { return value_; }
  bool IsHeld() const { return held_; }

  bool HandlesPointer(Kind kind) const override { return kind != Kind::Click; }
  void PointerDown(const PointerEventData& e) override;
  void PointerUp(const PointerEventData& e) override;
  void BeginDrag(const PointerEventData& e) override { Follow(e.position); }
  void Drag(const PointerEventData& e) override { Follow(e.position); }
  void EndDrag(const PointerEventData&) override {}
  float DragThreshold() const override { return 0.0f; }

  std::string DumpState() const override;

 protected:
  void OnDeactivate() override { Centre(); }

 private:
  void Follow(glm::vec2 windowPixels);
  void Centre();
  glm::vec2 value_{0.0f};
  bool held_ = false;
};

}  // namespace arena
