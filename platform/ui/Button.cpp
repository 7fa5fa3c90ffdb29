/*
 * Drops a click while the button is not interactable, without running any listener.
 */
#include "platform/ui/Button.h"

namespace arena {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace arena
