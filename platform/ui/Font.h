#pragma once
// A TrueType font read with stb_truetype: metrics for laying out text and glyph bitmaps
// for the glyph atlas. The interface uses DejaVu Sans (regular and bold) from the
// fonts-dejavu-core package; Get() finds it at its install path (or in the folder named by
// ARENA_FONT_DIR) and logs one clear error when it is missing, after which labels draw
// nothing. Sizes are em sizes in interface units (or pixels when rasterising).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace arena {

class Font {
 public:
  enum class Style : uint8_t { Regular, Bold };

  // The shared interface font of a style, loaded on first use; nullptr when missing.
  static Font* Get(Style style);
  // Loads a font file; nullptr with *error set when it is missing or not a font.
  static std::unique_ptr<Font> Load(const std::string& path, std::string* error);
  ~Font();

  Style GetStyle() const { return style_; }
  float Ascent(float size) const { return ascent_ * Scale(size); }
  float Descent(float size) const { return descent_ * Scale(size); }  // negative
  // Baseline-to-baseline distance.
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * Scale(size); }
  float Advance(char32_t codePoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  bool HasGlyph(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }

  // A coverage bitmap of one glyph at pixelSize; offsets from the pen on the baseline.
  struct Bitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  // top-left corner, +y down
    std::vector<uint8_t> coverage;
  };
  Bitmap Rasterize(char32_t codePoint, float pixelSize) const;

 private:
  Font();
  float Scale(float size) const;
  int GlyphIndex(char32_t codePoint) const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Style style_ = Style::Regular;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  mutable std::unordered_map<char32_t, int> glyphIndices_;
};

}  // namespace arena
