/*
 * Turns glyph requests into texture rectangles, rasterising only when a style, size and code point
 * are not yet cached. Find() checks the map, rasterises on a miss, asks Place() for room and
 * copies the coverage into the alpha bytes. A full texture is reset in the middle of Find(), so
 * references and UVs fetched earlier are stale once Generation() changes.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace arena {

GlyphAtlas& GlyphAtlas::Shared() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas() { Reset(); }

void GlyphAtlas::Reset() {
  pixels_.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
  // White RGB everywhere: labels tint by colour, coverage lives in alpha.
  for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
  entries_.clear();
  penX_ = penY_ = rowHeight_ = 0;
  dirty_ = true;
  ++generation_;
}

// Fills rows left to right, each as tall as its tallest glyph. A 10x12 bitmap takes 12x14 texels
// with its padding, so the next one starts 12 texels further right.
bool GlyphAtlas::Place(int w, int h, glm::ivec2* at) {
  if (w + 2 * kPadding > kSize || h + 2 * kPadding > kSize) return false;
  if (penX_ + w + 2 * kPadding > kSize) {
    penX_ = 0;
    penY_ += rowHeight_;
    rowHeight_ = 0;
  }
  if (penY_ + h + 2 * kPadding > kSize) return false;
  *at = {penX_ + kPadding, penY_ + kPadding};
  penX_ += w + 2 * kPadding;
  rowHeight_ = std::max(rowHeight_, h + 2 * kPadding);
  return true;
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const Font& font, char32_t cp, float pixelSize) {
  const int px = static_cast<int>(std::lround(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize)));
  // The fields can't overlap: the size is at most 160, and the code point stays below bit 32.
  const uint64_t key = (static_cast<uint64_t>(font.GetStyle()) << 56) | (static_cast<uint64_t>(px) << 32) | cp;
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;

  Font::Bitmap bitmap = font.Rasterize(cp, static_cast<float>(px));
  Entry e;
  e.pixelSize = static_cast<float>(px);
  e.offset = {bitmap.offsetX, bitmap.offsetY};
  if (bitmap.width > 0) {
    glm::ivec2 at;
    if (!Place(bitmap.width, bitmap.height, &at)) {
      Reset();
      if (!Place(bitmap.width, bitmap.height, &at)) return entries_[key] = e;  // larger than the atlas: blank
    }
    for (int y = 0; y < bitmap.height; ++y)
      for (int x = 0; x < bitmap.width; ++x)
        pixels_[(static_cast<size_t>(at.y + y) * kSize + at.x + x) * 4 + 3] =
            bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x];
    e.size = {bitmap.width, bitmap.height};
    e.uvMin = glm::vec2(at) / static_cast<float>(kSize);
    e.uvMax = glm::vec2(at + e.size) / static_cast<float>(kSize);
    dirty_ = true;
  }
  return entries_[key] = e;
}

}  // namespace arena
