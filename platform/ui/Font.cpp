/*
 * Loads a TrueType file whole into memory and answers metrics and glyph pictures from it through
 * stb_truetype. Get searches the font directories on the first request for a style and keeps the
 * outcome, even a failure, until the process ends. Measuring goes from codepoint to glyph index
 * through a cache, then multiplies font units by Scale. Rasterize renders afresh on each call and
 * hands the coverage to the caller.
 */
#include "platform/ui/Font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

// The one translation unit that compiles stb_truetype; STBTT_STATIC keeps its symbols
// private, so a copy in libstb (or elsewhere) never clashes.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"

namespace arena {

struct Font::Impl {
  // info points into these bytes instead of copying them, so they must stay unchanged in place as
  // long as info is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the complete Impl.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open font file " + path;
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  auto& data = font->impl_->data;
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  // A failed tellg gives -1; that, an empty file or an oversized one leaves data empty, and the
  // size check below rejects it.
  if (length > 0 && length <= (64 << 20)) {
    data.resize(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(data.data()), length)) data.clear();
  }
  // 64 MB is far beyond any interface font; refuse rather than hand stb a giant file.
  if (data.size() < 12 || data.size() > (64u << 20)) {
    *error = "not a usable font file: " + path;
    return nullptr;
  }
  // Index 0 picks the first font of a collection; a plain font file has offset 0, and unrecognised
  // data gives a negative one.
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data.data(), offset)) {
    *error = "not a TrueType font: " + path;
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->impl_->info, &font->ascent_, &font->descent_, &font->lineGap_);
  return font;
}

Font* Font::Get(Style style) {
  static std::unique_ptr<Font> fonts[2];
  static std::once_flag tried[2];
  const int i = style == Style::Bold ? 1 : 0;
  // Concurrent first callers wait for one search. After a failure, later calls return nullptr
  // without searching or logging again.
  std::call_once(tried[i], [i, style] {
    const char* file = i ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("ARENA_FONT_DIR")) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/local/share/fonts/truetype/dejavu");
    std::string error;
    for (const std::string& dir : dirs) {
      // Each failure overwrites error, so the log names the last directory tried.
      fonts[i] = Load(dir + "/" + file, &error);
      if (fonts[i]) break;
    }
    if (fonts[i]) {
      fonts[i]->style_ = style;
    } else {
      Log::Error(std::string("interface font ") + file +
                 " not found (install the fonts-dejavu-core package or set ARENA_FONT_DIR): " + error);
    }
  });
  return fonts[i].get();
}

// size is pixels per em: with 2048 font units per em, size 32 gives 1/64, and an advance of 1024
// units becomes 16 pixels.
float Font::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }

int Font::GlyphIndex(char32_t cp) const {
  auto it = glyphIndices_.find(cp);
  if (it != glyphIndices_.end()) return it->second;
  const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
  // A codepoint the font lacks is cached too, as index 0, the missing-glyph shape.
  glyphIndices_.emplace(cp, index);
  return index;
}

float Font::Advance(char32_t cp, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, GlyphIndex(cp), &advance, &bearing);
  return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, GlyphIndex(left), GlyphIndex(right))) * Scale(size);
}

Font::Bitmap Font::Rasterize(char32_t cp, float pixelSize) const {
  Bitmap b;
  const float scale = Scale(pixelSize);
  const int glyph = GlyphIndex(cp);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box is relative to the baseline origin with y down: y0 = -12 and y1 = 3 give height 15 and
  // offsetY -12, so the top row lies 12 pixels above the baseline.
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  b.width = x1 - x0;
  b.height = y1 - y0;
  b.offsetX = x0;
  b.offsetY = y0;
  // Glyphs without an outline, such as a space, end here with no coverage; their width in text
  // comes from Advance.
  if (b.width <= 0 || b.height <= 0) {
    b.width = b.height = 0;
    return b;
  }
  b.coverage.assign(static_cast<size_t>(b.width) * b.height, 0);
  stbtt_MakeGlyphBitmap(&impl_->info, b.coverage.data(), b.width, b.height, b.width, scale, scale, glyph);
  return b;
}

}  // namespace arena
