/*
 * Reads timeDelay once, at creation, so changing it later does nothing.
 */
#include "fighters/AutoDestroyObject.h"

#include "platform/core/Node.h"

namespace arena {

void AutoDestroyObject::OnCreate() { Destroy(GetNode(), timeDelay); }

}  // namespace arena
