/*
 * Breaks decoded text into lines and gives each glyph its pen position. Build collects code points
 * in a pending line, measures it with the next character added, and hands it to FinishLine when it
 * must end.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

namespace arena {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Pen positions of a run of code points; returns the width (to the last advance).
float Place(const std::vector<char32_t>& cps, const Font& font, float size, std::vector<TextLayout::Glyph>* out) {
  float x = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (i > 0) x += font.Kerning(cps[i - 1], cps[i], size);
    if (out) out->push_back({cps[i], x});
    x += font.Advance(cps[i], size);
  }
  return x;
}

// Takes the run by value because it strips trailing spaces; the line's glyphs keep them, but its
// width does not count them.
float TrimmedWidth(std::vector<char32_t> cps, const Font& font, float size) {
  while (!cps.empty() && IsSpace(cps.back())) cps.pop_back();
  return Place(cps, font, size, nullptr);
}

}  // namespace

void TextLayout::FinishLine(std::vector<char32_t>& pending, const Font& font, float size) {
  Line line;
  Place(pending, font, size, &line.glyphs);
  line.width = TrimmedWidth(pending, font, size);
  lines_.push_back(std::move(line));
  pending.clear();
}

TextLayout TextLayout::Build(const std::string& utf8, const Font& font, float size, float wrapWidth,
                             float lineSpacing) {
  TextLayout t;
  t.lineHeight_ = font.LineHeight(size) * lineSpacing;
  t.ascent_ = font.Ascent(size);
  t.descentAbs_ = -font.Descent(size);
  std::vector<char32_t> line;
  for (char32_t cp : utf8::Decode(utf8)) {
    if (cp == '\r') continue;
    if (cp == '\n') {
      t.FinishLine(line, font, size);
      continue;
    }
    if (cp < 0x20) continue;
    if (wrapWidth > 0 && !IsSpace(cp)) {
      std::vector<char32_t> trial = line;
      trial.push_back(cp);
      // An empty line accepts a character wider than the wrap width, so each character finds a
      // place. With advances of 10 and a width of 40, adding the d of "ab cd" makes 50: "ab " is
      // finished with width 20, and "c" starts the next line before d joins it.
      if (Place(trial, font, size, nullptr) > wrapWidth && !line.empty()) {
        // Break after the last space of the line, or before this character.
        size_t cut = line.size();
        for (size_t i = line.size(); i-- > 0;)
          if (IsSpace(line[i])) {
            cut = i + 1;
            break;
          }
        std::vector<char32_t> rest(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
        line.resize(cut);
        t.FinishLine(line, font, size);
        line = std::move(rest);
      }
    }
    if (wrapWidth > 0 && line.empty() && IsSpace(cp) && !t.lines_.empty()) continue;  // no leading space after a wrap
    line.push_back(cp);
  }
  // Runs even with nothing pending, so empty text has one empty line and a final '\n' adds
  // another.
  t.FinishLine(line, font, size);
  return t;
}

float TextLayout::Height() const {
  if (lines_.empty()) return 0;
  // Line spacing counts between lines, not below the last: three lines of height 20, ascent 15 and
  // descent 4 give 59.
  return lineHeight_ * static_cast<float>(lines_.size() - 1) + ascent_ + descentAbs_;
}

float TextLayout::Width() const {
  float w = 0;
  for (const Line& l : lines_) w = std::max(w, l.width);
  return w;
}

}  // namespace arena
