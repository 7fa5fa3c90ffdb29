#pragma once
// A button: its click listeners run when a press on it is released over it (without a
// drag in between) while it is interactable. Rebinding replaces the listeners:
//   button->onClick.RemoveAllListeners(); button->onClick.AddListener(f);
// or button->onClick.ReplaceListeners(f).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arena {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Runs the click listeners as a tap would (only when interactable); true if it ran.
  bool Click();

  bool HandlesPointer(Kind kind) const override { return kind != Kind::Drag; }
  void PointerDown(const PointerEventData&) override { NotePress(); }
  void PointerUp(const PointerEventData&) override { NoteRelease(); }
  void PointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace arena
