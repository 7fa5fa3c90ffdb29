/*
 * Claims pointer kinds by their listeners and updates the press count before invoking them.
 */
#include "platform/ui/PointerEvents.h"

namespace arena {

bool PointerEvents::HandlesPointer(Kind kind) const {
  switch (kind) {
    case Kind::Down:
    // A listener on either claims both, so the count sees press and release.
    case Kind::Up: return onPointerDown.ListenerCount() + onPointerUp.ListenerCount() > 0;
    case Kind::Click: return onClick.ListenerCount() > 0;
    case Kind::Drag: return onBeginDrag.ListenerCount() + onDrag.ListenerCount() + onEndDrag.ListenerCount() > 0;
  }
  return false;
}

void PointerEvents::PointerDown(const PointerEventData& e) {
  ++pressCount_;
  onPointerDown.Invoke(e);
}

void PointerEvents::PointerUp(const PointerEventData& e) {
  // Deactivation may have zeroed the count during a press.
  if (pressCount_ > 0) --pressCount_;
  onPointerUp.Invoke(e);
}

}  // namespace arena
