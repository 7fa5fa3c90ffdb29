/*
 * Moves a control to the position the player stored for its type.
 */
#include "settings/ControlPlacement.h"

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace arena {

void ControlPlacement::Apply() {
  auto* rect = GetNode()->GetComponent<RectTransform>();
  glm::vec2 stored;
  // stored has no value until StoredCurrent returns true. With (100, 50) stored and an offset of
  // (80, 0), the control lands at (180, 50).
  if (rect && ControlPositions::StoredCurrent(static_cast<int>(type), &stored))
    rect->SetAnchoredPosition(stored + offset);
}

}  // namespace arena
