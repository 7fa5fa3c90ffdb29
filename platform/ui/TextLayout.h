#pragma once
// Lines and glyph positions of a text in one font and size, wrapped to a width or not.
// Pure layout in interface units: independent of the window size, so a label wraps the
// same way at every resolution.
//
// Wrapping breaks after spaces; a word longer than the width is broken between
// characters; '\n' always starts a new line. Spaces where a line was wrapped are dropped.
#include <string>
#include <vector>

namespace arena {

class Font;

class TextLayout {
 public:
  struct Glyph {
    char32_t codePoint;
    float x;  // pen position from the line's left edge
  };
  struct Line {
    std::vector<Glyph> glyphs;
    float width = 0;  // to the end of the last visible glyph's advance
  };

  // wrapWidth <= 0: no wrapping. lineSpacing multiplies the font's line height.
  static TextLayout Build(const std::string& utf8, const Font& font, float size, float wrapWidth,
                          float lineSpacing = 1.0f);

  const std::vector<Line>& Lines() const { return lines_; }
  float LineHeight() const { return lineHeight_; }
  float Ascent() const { return ascent_; }
  // From the top of the first line to the bottom of the last.
  float Height() const;
  float Width() const;  // of the widest line

 private:
  void FinishLine(std::vector<char32_t>& pending, const Font& font, float size);
  std::vector<Line> lines_;
  float lineHeight_ = 0;
  float ascent_ = 0;
  float descentAbs_ = 0;
};

}  // namespace arena
