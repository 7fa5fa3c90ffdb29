#pragma once
// Hands the interface geometry to the renderer: registers the interface submitter while it
// lives, uploads the icon and glyph atlases as renderer textures, and converts each frame's
// UiGeometry into the renderer's UiDrawList. Builds without a renderer do nothing here.
#include <cstdint>

namespace arena {

class UiService;
class UiDrawList;

class UiRenderBridge {
 public:
  explicit UiRenderBridge(UiService& service);
  ~UiRenderBridge();
  UiRenderBridge(const UiRenderBridge&) = delete;
  UiRenderBridge& operator=(const UiRenderBridge&) = delete;

  // Fills list with this frame's interface (the renderer's submitter calls it).
  void Fill(UiDrawList& list);

 private:
  uint32_t IconTexture();
  uint32_t GlyphTexture();
  UiService& service_;
  uint32_t icons_ = 0;
  uint32_t glyphs_ = 0;
  uint32_t glyphGeneration_ = 0;
};

}  // namespace arena
