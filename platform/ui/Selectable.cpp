/*
 * Works out whether a control can be used and tints its graphic to match; IsInteractable is
 * evaluated afresh on each call.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"

namespace arena {

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetNode());
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetColors(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled) {
  normalColor_ = normal;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
}

float Selectable::RefreshLook() {
  const bool usable = IsInteractable();
  // Disabled wins over pressed, so a control switched off while held looks disabled at once.
  if (Graphic* g = TargetGraphic()) g->SetTint(!usable ? disabledColor_ : IsPressed() ? pressedColor_ : normalColor_);
  return usable ? 1.0f : disabledAlpha_;
}

std::string Selectable::DumpState() const {
  std::string s = std::string("interactable=") + (interactable_ ? "true" : "false");
  // With the switch on and the component active, a group is the one cause left.
  if (interactable_ && !IsInteractable() && IsActiveAndEnabled()) s += " (blocked by a group)";
  return s;
}

}  // namespace arena
