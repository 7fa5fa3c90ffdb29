/*
 * Asks for the node's rect on each call, caching nothing.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace arena {

UiRect Graphic::Rect() const { return NodeRect(GetNode()); }

}  // namespace arena
