// The bridge of builds without a renderer: nothing is drawn.
#include "platform/ui/UiRenderBridge.h"

namespace arena {
UiRenderBridge::UiRenderBridge(UiService& service) : service_(service) {}
UiRenderBridge::~UiRenderBridge() = default;
void UiRenderBridge::Fill(UiDrawList& /*list*/) {}
uint32_t UiRenderBridge::IconTexture() { return 0; }
uint32_t UiRenderBridge::GlyphTexture() { return 0; }
}  // namespace arena
