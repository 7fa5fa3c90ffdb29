/*
 * Hides the panel's own node, first resetting the global time scale to 1 when isNormalTimeScale is
 * set.
 */
#include "menus/UIPanel.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "settings/SoundManager.h"

namespace arena {

void UIPanel::ClosePanel() {
  if (isNormalTimeScale) Time::SetTimeScale(1);
  GetNode()->SetActive(false);
  PlayClick();
}

}  // namespace arena
