#pragma once
// The glyphs of every label, rasterised on demand at the pixel size they are shown at and
// packed in rows into one RGBA texture (white, coverage in alpha). When the texture is
// full it is cleared and refilled from the glyphs asked for next; Generation() counts
// those clears and Dirty() says the texels changed since the last upload.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Font.h"

namespace arena {

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kPadding = 1;
  // Pixel sizes outside this range are clamped.
  static constexpr float kMinPixelSize = 4.0f;
  static constexpr float kMaxPixelSize = 160.0f;

  struct Entry {
    glm::vec2 uvMin{0}, uvMax{0};
    glm::ivec2 size{0};    // pixels; 0 for blank glyphs (space)
    glm::ivec2 offset{0};  // pixels from the pen on the baseline to the top-left corner
    float pixelSize = 0;
  };

  static GlyphAtlas& Shared();

  // The glyph of codePoint in font at pixelSize (rounded to whole pixels).
  const Entry& Find(const Font& font, char32_t codePoint, float pixelSize);

  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  uint32_t Generation() const { return generation_; }
  size_t GlyphCount() const { return entries_.size(); }
  void Reset();

  GlyphAtlas();

 private:
  bool Place(int w, int h, glm::ivec2* at);
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, Entry> entries_;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  bool dirty_ = true;
  uint32_t generation_ = 0;
};

}  // namespace arena
