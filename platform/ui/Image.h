#pragma once
// A picture in a rect: a plain colour, a renderer texture (a generated picture, a
// portrait render texture) or an icon of the built-in atlas, tinted by the colour.
//
// Types: Simple stretches the picture over the rect. Sliced keeps the corners of a
// rounded-rect or circle icon at CornerSize() units while the middle stretches (panels,
// pill buttons; other pictures draw as Simple). Filled shows only FillAmount() (0-1) of
// the picture: horizontally from the left (origin Start) or right (End), vertically from
// the bottom (Start) or top (End), or radially from the top, clockwise unless told
// otherwise (cool-down dials).
#include <cstdint>

#include "platform/ui/Graphic.h"
#include "platform/ui/IconAtlas.h"

namespace arena {

class Image : public Graphic {
 public:
  enum class Type : uint8_t { Simple, Sliced, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial };
  enum class FillOrigin : uint8_t { Start, End };

  // A renderer texture id (0: none, plain colour). Clears the icon.
  void SetTexture(uint32_t texture);
  uint32_t Texture() const { return texture_; }
  // An icon of the built-in atlas (None: back to texture or plain colour).
  void SetIcon(IconAtlas::Icon icon) { icon_ = icon; }
  IconAtlas::Icon Icon() const { return icon_; }

  Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  float CornerSize() const { return cornerSize_; }
  void SetCornerSize(float units) { cornerSize_ = units; }

  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0-1
  // Shortcut: Filled with this method and origin.
  void SetFilled(FillMethod method, float amount, FillOrigin origin = FillOrigin::Start);

  // Keeps the picture's aspect (square for icons) inside the rect, centred.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool keep) { preserveAspect_ = keep; }
  // The part of the rect the picture covers (after PreserveAspect), canvas units.
  UiRect PictureRect() const;
  // The part of PictureRect() that a horizontal or vertical fill shows.
  UiRect FilledRect() const;

  void Draw(UiGeometry& out, float alpha, float pixelsPerUnit) const override;
  std::string DumpState() const override;

 private:
  UiGeometry::Texture GeometryTexture() const;
  void DrawSliced(UiGeometry& out, const UiRect& r, const glm::vec4& color) const;
  void DrawRadial(UiGeometry& out, const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) const;

  uint32_t texture_ = 0;
  IconAtlas::Icon icon_ = IconAtlas::Icon::None;
  Type type_ = Type::Simple;
  float cornerSize_ = 24.0f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Start;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace arena
