/*
 * Turns presses and drags into a stick value and a knob position. Follow does the work for both;
 * Centre, run on release and on deactivation, clears the state and puts the knob back.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace arena {

void Joystick::PointerDown(const PointerEventData& e) {
  held_ = true;
  Follow(e.position);
}

void Joystick::PointerUp(const PointerEventData&) { Centre(); }

void Joystick::Follow(glm::vec2 windowPixels) {
  // A drag that arrives after Centre must not pull the knob out again.
  if (!held_) return;
  auto* rect = GetNode()->GetComponent<RectTransform>();
  if (!rect) return;
  const UiRect base = rect->ScreenRect();
  const float radius = 0.5f * std::min(base.width, base.height);
  if (radius <= 0) return;
  glm::vec2 off = windowPixels - base.Center();
  // With radius 50, a thumb 100 pixels right of the centre is cut to (50, 0) and gives value (1,
  // 0). y is negated because window pixels grow downwards.
  if (glm::length(off) > radius) off *= radius / glm::length(off);
  value_ = {off.x / radius, -off.y / radius};
  if (Node* knob = GetNode()->GetChild(0))
    if (auto* k = knob->GetComponent<RectTransform>()) k->SetScreenPosition(base.Center() + off);
}

void Joystick::Centre() {
  held_ = false;
  value_ = glm::vec2(0.0f);
  auto* rect = GetNode()->GetComponent<RectTransform>();
  if (Node* knob = GetNode()->GetChild(0); knob && rect)
    if (auto* k = knob->GetComponent<RectTransform>()) k->SetScreenPosition(rect->ScreenRect().Center());
}

std::string Joystick::DumpState() const {
  char text[64];
  std::snprintf(text, sizeof text, "value=%.2f,%.2f%s", value_.x, value_.y, held_ ? " held" : "");
  return text;
}

}  // namespace arena
