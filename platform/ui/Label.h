#pragma once
// A text in a rect: UTF-8, em size in interface units, colour, alignment of the block in
// the rect, wrapping to the rect's width (or one line per '\n' without wrapping; text may
// then spill out of the rect), bold, and an outline or a drop shadow so that it reads over
// the 3D scene. Labels receive no touches unless SetRaycastTarget(true).
// Malformed UTF-8 shows as U+FFFD; characters the font lacks show its missing-glyph box.
#include <optional>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace arena {

class Label : public Graphic {
 public:
  enum class Alignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  Label();
  explicit Label(std::string text, float fontSize = 36.0f);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& utf8);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);  // clamped to 1-1000 units
  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

  // An outline of width units around every glyph (drawn behind it); replaces a shadow.
  void SetOutline(const glm::vec4& color, float width = 2.0f);
  // A copy of the text offset by offset units (+y down), behind it; replaces an outline.
  void SetShadow(const glm::vec4& color, glm::vec2 offset = {2.0f, 3.0f});
  void ClearEffect() { effect_ = Effect::None; }

  // The layout for the current text, size and rect width (cached).
  const TextLayout& Layout() const;
  // Top-left of the text block inside the rect after alignment (canvas units).
  glm::vec2 BlockOrigin() const;
  // Where a caret after the last character goes: top of the last line (canvas units).
  glm::vec2 EndOfText() const;
  // The block's size without wrapping: what the label needs to show the text on its lines.
  glm::vec2 PreferredSize() const;
  const Font* GetFont() const { return Font::Get(bold_ ? Font::Style::Bold : Font::Style::Regular); }

  void Draw(UiGeometry& out, float alpha, float pixelsPerUnit) const override;
  std::string DumpState() const override;

 private:
  enum class Effect : uint8_t { None, Outline, Shadow };
  void DrawGlyphs(UiGeometry& out, const Font& font, glm::vec2 offset, const glm::vec4& color, float pixelSize) const;

  std::string text_;
  float fontSize_ = 36.0f;
  bool bold_ = false;
  Alignment alignment_ = Alignment::MiddleCenter;
  bool wrap_ = false;
  float lineSpacing_ = 1.0f;
  Effect effect_ = Effect::None;
  glm::vec4 effectColor_{0, 0, 0, 0.8f};
  float outlineWidth_ = 2.0f;
  glm::vec2 shadowOffset_{2.0f, 3.0f};

  struct Cache {
    std::string text;
    float size = 0, width = 0, spacing = 0;
    bool bold = false, wrap = false;
  };
  mutable std::optional<TextLayout> layout_;
  mutable Cache cache_;
};

}  // namespace arena
