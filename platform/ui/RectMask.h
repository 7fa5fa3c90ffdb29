#pragma once
// Clips its node's subtree to the node's rect: children are drawn only inside it (a
// renderer scissor in window pixels, intersected with any mask above) and take touches
// only inside it. The node's own graphics are not clipped. Screen canvases only; a mask
// under a world canvas does nothing.
#include "platform/core/Component.h"

namespace arena {

class RectMask : public Component {};

}  // namespace arena
