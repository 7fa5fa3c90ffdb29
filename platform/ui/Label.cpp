/*
 * Keeps sanitized text and its style, and turns them into glyph quads when drawn. The setters only
 * store values; Layout() notices a change at the next query and rebuilds the line layout.
 * Placement, caret and drawing all read that one layout and align the block vertically as a whole
 * but each line horizontally by its own width, so they agree on where the text stands.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Utf8.h"

namespace arena {

Label::Label() { SetRaycastTarget(false); }

Label::Label(std::string text, float fontSize) : Label() {
  SetText(text);
  SetFontSize(fontSize);
}

void Label::SetText(const std::string& utf8) { text_ = utf8::Sanitize(utf8); }

// NaN is replaced first because std::clamp would let it through. A NaN size would also differ from
// the cached one on every comparison, so each Layout() call would rebuild.
void Label::SetFontSize(float size) { fontSize_ = std::clamp(std::isnan(size) ? 36.0f : size, 1.0f, 1000.0f); }

void Label::SetOutline(const glm::vec4& color, float width) {
  effect_ = Effect::Outline;
  effectColor_ = color;
  outlineWidth_ = std::max(0.0f, width);
}

void Label::SetShadow(const glm::vec4& color, glm::vec2 offset) {
  effect_ = Effect::Shadow;
  effectColor_ = color;
  shadowOffset_ = offset;
}

const TextLayout& Label::Layout() const {
  static const TextLayout empty;
  const Font* font = GetFont();
  if (!font) return empty;
  // An unwrapped label uses width 0 as its key, so resizing its rect does not rebuild the layout.
  const float width = wrap_ ? Rect().width : 0.0f;
  if (!layout_ || cache_.text != text_ || cache_.size != fontSize_ || cache_.width != width || cache_.bold != bold_ ||
      cache_.wrap != wrap_ || cache_.spacing != lineSpacing_) {
    // A wrapped label narrower than a pixel would put each character on its own line.
    layout_ = TextLayout::Build(text_, *font, fontSize_, wrap_ ? std::max(width, 1.0f) : 0.0f, lineSpacing_);
    cache_ = {text_, fontSize_, width, lineSpacing_, bold_, wrap_};
  }
  // The reference points into layout_, so a later call that rebuilds overwrites what an earlier
  // caller holds.
  return *layout_;
}

glm::vec2 Label::BlockOrigin() const {
  const UiRect r = Rect();
  const TextLayout& t = Layout();
  const int a = static_cast<int>(alignment_);
  // The alignment values form a 3x3 grid: value / 3 is the row and value % 3 the column, halved to
  // 0, 0.5 or 1. MiddleRight is 5, so row 1 gives 0.5 here and column 2 gives 1 where lines are
  // placed. x stays at the rect's left edge, since the lines are shifted one by one.
  const float ay = static_cast<float>(a / 3) * 0.5f;
  return {r.x, r.y + (r.height - t.Height()) * ay};
}

glm::vec2 Label::EndOfText() const {
  const UiRect r = Rect();
  const TextLayout& t = Layout();
  const glm::vec2 origin = BlockOrigin();
  const float ax = static_cast<float>(static_cast<int>(alignment_) % 3) * 0.5f;
  // Without lines the caret goes where an empty line would be aligned.
  if (t.Lines().empty()) return {r.x + r.width * ax, origin.y};
  const auto& last = t.Lines().back();
  const float lineX = r.x + (r.width - last.width) * ax;
  float end = 0;
  if (!last.glyphs.empty()) {
    const Font* font = GetFont();
    // A glyph's x is where it starts, so its advance is added to get past it.
    end = last.glyphs.back().x + (font ? font->Advance(last.glyphs.back().codePoint, fontSize_) : 0.0f);
  }
  return {lineX + end, origin.y + t.LineHeight() * static_cast<float>(t.Lines().size() - 1)};
}

glm::vec2 Label::PreferredSize() const {
  const Font* font = GetFont();
  if (!font) return {0, 0};
  // Built apart from Layout() with width 0, so a wrapped label is measured unwrapped and its
  // cached layout stays.
  const TextLayout t = TextLayout::Build(text_, *font, fontSize_, 0.0f, lineSpacing_);
  return {t.Width(), t.Height()};
}

void Label::DrawGlyphs(UiGeometry& out, const Font& font, glm::vec2 offset, const glm::vec4& color,
                       float pixelSize) const {
  const UiRect r = Rect();
  const TextLayout& t = Layout();
  const glm::vec2 origin = BlockOrigin() + offset;
  const float ax = static_cast<float>(static_cast<int>(alignment_) % 3) * 0.5f;
  const float unitsPerPixel = fontSize_ / pixelSize;
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  const UiGeometry::Texture texture{UiGeometry::Texture::Kind::Glyphs, 0};
  float baseline = origin.y + t.Ascent();
  for (const TextLayout::Line& line : t.Lines()) {
    const float x0 = origin.x + (r.width - line.width) * ax;
    for (const TextLayout::Glyph& g : line.glyphs) {
      // The entry may have another pixel size than the one asked for, so the scale below comes
      // from the entry's own size.
      const GlyphAtlas::Entry& e = atlas.Find(font, g.codePoint, pixelSize);
      if (e.size.x == 0) continue;
      // Snap the glyph's corner to whole pixels so that text stays crisp.
      const float scale = fontSize_ / e.pixelSize;
      float gx = x0 + g.x + static_cast<float>(e.offset.x) * scale;
      float gy = baseline + static_cast<float>(e.offset.y) * scale;
      // At font size 36 drawn with 72 pixels, a pixel is 0.5 units: gx 10.3 is 20.6 pixels, rounds
      // to 21 and becomes 10.5.
      gx = std::round(gx / unitsPerPixel) * unitsPerPixel;
      gy = std::round(gy / unitsPerPixel) * unitsPerPixel;
      out.AddQuad({gx, gy, e.size.x * scale, e.size.y * scale}, e.uvMin, e.uvMax, color, texture);
    }
    baseline += t.LineHeight();
  }
}

void Label::Draw(UiGeometry& out, float alpha, float pixelsPerUnit) const {
  const Font* font = GetFont();
  if (!font || text_.empty()) return;
  const glm::vec4 color = DrawColor(alpha);
  if (color.a <= 0) return;
  // When the clamp takes effect, only the glyph resolution changes; the quads are still scaled to
  // fontSize_.
  const float pixelSize = std::clamp(fontSize_ * pixelsPerUnit, GlyphAtlas::kMinPixelSize, GlyphAtlas::kMaxPixelSize);
  // The effect fades with the label: an effect alpha of 0.8 on a label at 0.5 is drawn at 0.4.
  glm::vec4 fx = effectColor_ * glm::vec4(1, 1, 1, color.a);
  if (effect_ == Effect::Shadow) DrawGlyphs(out, *font, shadowOffset_, fx, pixelSize);
  // The lowered alpha assumes about three copies overlap: 0.8 becomes 1 - 0.2^(1/3), about 0.415,
  // and three layers of that add up to 0.8 again.
  if (effect_ == Effect::Outline && outlineWidth_ > 0) {
    // Eight copies around the glyph approximate an outline; their overlap would darken
    // the alpha, so the copies use a lower alpha that adds up close to the asked one.
    fx.a = 1.0f - std::pow(1.0f - std::min(fx.a, 0.999f), 1.0f / 3.0f);
    const float w = outlineWidth_;
    const float d = w * 0.7071f;
    for (glm::vec2 o : {glm::vec2(-w, 0), glm::vec2(w, 0), glm::vec2(0, -w), glm::vec2(0, w), glm::vec2(-d, -d),
                        glm::vec2(d, -d), glm::vec2(-d, d), glm::vec2(d, d)})
      DrawGlyphs(out, *font, o, fx, pixelSize);
  }
  DrawGlyphs(out, *font, {0, 0}, color, pixelSize);
}

std::string Label::DumpState() const {
  std::string escaped;
  for (char c : text_) {
    // Escaping backslashes too keeps a real line break distinct from a typed backslash and n, and
    // the dump stays on one line.
    if (c == '"' || c == '\\') escaped += '\\';
    if (c == '\n') {
      escaped += "\\n";
      continue;
    }
    escaped += c;
  }
  return "text=\"" + escaped + "\"";
}

}  // namespace arena
