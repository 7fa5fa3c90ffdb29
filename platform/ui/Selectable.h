#pragma once
// The part shared by elements that can be used (buttons, sliders, text fields): the
// interactable switch and the look that shows it. The target graphic (by default the
// first Graphic on the same node) is tinted with the normal, pressed or disabled colour;
// while not interactable the whole element is also drawn at DisabledAlpha(), so a
// disabled control is plainly greyed out. A non-interactable element fires nothing and
// lets touches through to what lies behind it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace arena {

class Selectable : public Component, public PointerHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Live, switched on, and no CanvasGroup above forbids it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressCount_ > 0; }

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }
  glm::vec4 NormalColor() const { return normalColor_; }
  glm::vec4 PressedColor() const { return pressedColor_; }
  glm::vec4 DisabledColor() const { return disabledColor_; }
  void SetColors(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled);
  float DisabledAlpha() const { return disabledAlpha_; }
  void SetDisabledAlpha(float alpha) { disabledAlpha_ = alpha; }

  // Applies the current look to the target graphic (the interface does it every frame);
  // returns the alpha the element's subtree is drawn with.
  float RefreshLook();

  std::string DumpState() const override;

 protected:
  void OnDeactivate() override { pressCount_ = 0; }
  void NotePress() { ++pressCount_; }
  void NoteRelease() {
    if (pressCount_ > 0) --pressCount_;
  }

 private:
  bool interactable_ = true;
  int pressCount_ = 0;  // pointers holding this element down
  Ref<Graphic> target_;
  glm::vec4 normalColor_{1.0f};
  glm::vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor_{0.62f, 0.62f, 0.62f, 1.0f};
  float disabledAlpha_ = 0.55f;
};

}  // namespace arena
