#pragma once
// A thumb control of the layout editor that the player moves with a finger. The drag
// keeps the point the finger first pressed under the finger, and every drag event stores
// the control's new anchored position under the current-position keys of its type. A
// type outside 0-4 moves the control but stores nothing. Followers (the right turn button
// of the turn pair) move by the same amount. When it becomes live the control shows its
// stored place, or its authored one when it was never placed.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"
#include "settings/ControlPositions.h"

namespace arena {

class RectTransform;

class UIDrag : public Component, public PointerHandler {
 public:
  using Type = ControlPositions::Type;

  Type type = Type::Fire;
  float OffsetX = 0.0f;  // control x - pointer x when the drag began (window pixels)
  float OffsetY = 0.0f;
  std::vector<Ref<RectTransform>> followers;
  // From the group's keyed control to this one: the stored position is this control's
  // anchored position less keyOffset (the right turn button stores its pair's left one).
  glm::vec2 keyOffset{0.0f};

  void BeginDrag();
  void Drag();
  // Back to the stored place (or the authored one), e.g. after the default layout is restored.
  void ReloadPosition();
  // The anchored position the control had when it was built.
  glm::vec2 AuthoredPosition() const { return authored_; }

  bool HandlesPointer(Kind kind) const override { return kind == Kind::Drag; }
  void BeginDrag(const PointerEventData& e) override;
  void Drag(const PointerEventData& e) override;
  float DragThreshold() const override { return 0.0f; }

  std::string TypeName() const override { return "UIDrag"; }

 protected:
  void OnCreate() override;
  void OnActivate() override { ReloadPosition(); }

 private:
  RectTransform* Rect() const;
  void MoveTo(glm::vec2 anchored);
  glm::vec2 authored_{0.0f};
  glm::vec2 pointer_{0.0f};
};

}  // namespace arena
