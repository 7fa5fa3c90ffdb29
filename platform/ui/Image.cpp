/*
 * Turns an image's settings into textured triangles. Draw() works out the colour, the icon's UVs
 * and the picture's rect, then emits one quad, nine quads for slicing, or a fan for a radial fill.
 * Partial fills cut the rect and the UVs by the same share, so the picture is uncovered rather
 * than squashed. GeometryTexture() picks the matching texture, where an icon takes precedence over
 * a texture id.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace arena {
namespace {
constexpr float kPi = 3.14159265358979f;

glm::vec2 UvAt(const UiRect& r, glm::vec2 p, glm::vec2 uvMin, glm::vec2 uvMax) {
  // The lower bound on the size avoids dividing by zero for an empty rect.
  const glm::vec2 t = (p - r.Min()) / glm::max(r.Size(), glm::vec2(1e-6f));
  return uvMin + (uvMax - uvMin) * t;
}
}  // namespace

void Image::SetTexture(uint32_t texture) {
  texture_ = texture;
  // Without this a previously set icon would hide the new texture.
  icon_ = IconAtlas::Icon::None;
}

// NaN needs its own check because std::clamp would pass it through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f); }

void Image::SetFilled(FillMethod method, float amount, FillOrigin origin) {
  type_ = Type::Filled;
  fillMethod_ = method;
  fillOrigin_ = origin;
  SetFillAmount(amount);
}

UiGeometry::Texture Image::GeometryTexture() const {
  using K = UiGeometry::Texture::Kind;
  if (icon_ != IconAtlas::Icon::None) return {K::Icons, 0};
  if (texture_ != 0) return {K::External, texture_};
  return {K::White, 0};
}

UiRect Image::PictureRect() const {
  UiRect r = Rect();
  if (!preserveAspect_ || (icon_ == IconAtlas::Icon::None && texture_ == 0)) return r;
  // Icons are square; renderer textures are taken as square too (portraits are).
  const float side = std::min(r.width, r.height);
  return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

// Radial fills return the whole picture, as their shape is not a rect.
UiRect Image::FilledRect() const {
  UiRect r = PictureRect();
  if (type_ != Type::Filled) return r;
  const bool start = fillOrigin_ == FillOrigin::Start;
  if (fillMethod_ == FillMethod::Horizontal) {
    const float w = r.width * fillAmount_;
    return {start ? r.x : r.x + r.width - w, r.y, w, r.height};
  }
  if (fillMethod_ == FillMethod::Vertical) {
    const float h = r.height * fillAmount_;
    // +y is down, so filling from the bottom moves the top edge: height 40 at 0.25 gives h = 10,
    // starting 30 below the top.
    return {r.x, start ? r.y + r.height - h : r.y, r.width, h};
  }
  return r;
}

void Image::Draw(UiGeometry& out, float alpha, float /*pixelsPerUnit*/) const {
  const glm::vec4 color = DrawColor(alpha);
  // Fully transparent images add no geometry.
  if (color.a <= 0) return;
  glm::vec2 uvMin(0), uvMax(1);
  IconAtlas::Get().UvRect(icon_, &uvMin, &uvMax);
  const UiRect pic = PictureRect();
  if (type_ == Type::Sliced) return DrawSliced(out, pic, color);
  if (type_ == Type::Filled) {
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Radial) return DrawRadial(out, pic, uvMin, uvMax, color);
    const UiRect f = FilledRect();
    out.AddQuad(f, UvAt(pic, f.Min(), uvMin, uvMax), UvAt(pic, f.Max(), uvMin, uvMax), color, GeometryTexture());
    return;
  }
  out.AddQuad(pic, uvMin, uvMax, color, GeometryTexture());
}

void Image::DrawSliced(UiGeometry& out, const UiRect& r, const glm::vec4& color) const {
  float borderTexels = 0;
  if (icon_ == IconAtlas::Icon::RoundedRect) borderTexels = IconAtlas::kRoundedBorder;
  if (icon_ == IconAtlas::Icon::Circle) borderTexels = IconAtlas::kCell * 0.5f;
  glm::vec2 uvMin, uvMax;
  IconAtlas::Get().UvRect(icon_, &uvMin, &uvMax);
  if (borderTexels <= 0) return out.AddQuad(r, uvMin, uvMax, color, GeometryTexture());
  // Opposite corners may not overlap, so the border stops at half the shorter side. A corner size
  // of 24 in a 100x30 rect becomes 15, leaving the middle row with no height.
  const float b = std::max(0.0f, std::min({cornerSize_, r.width * 0.5f, r.height * 0.5f}));
  // The source border is fixed in texels while b is in canvas units, so the corner art scales with
  // the corner size.
  const glm::vec2 ub(borderTexels / IconAtlas::kWidth, borderTexels / IconAtlas::kHeight);
  const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
  const float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
  const float us[4] = {uvMin.x, uvMin.x + ub.x, uvMax.x - ub.x, uvMax.x};
  const float vs[4] = {uvMin.y, uvMin.y + ub.y, uvMax.y - ub.y, uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      out.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color,
                  GeometryTexture());
}

// Builds a fan from the centre along the rect's outline. A corner joins only if the fill has
// passed its angle; otherwise the outline would cut straight across it. Half of a square ends at
// pi and passes pi/4 and 3pi/4, giving five points: centre, top, two corners and bottom.
void Image::DrawRadial(UiGeometry& out, const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax,
                       const glm::vec4& color) const {
  const glm::vec2 c = r.Center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  const float sign = fillClockwise_ ? 1.0f : -1.0f;
  // Angle measured from straight up, turning clockwise on screen (+y is down).
  const auto boundary = [&](float a) {
    const glm::vec2 d(std::sin(a) * sign, -std::cos(a));
    // A ray parallel to a side never meets it, so a huge distance lets the other axis decide.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  const float end = fillAmount_ * 2 * kPi;
  // Angle from straight up to the first corner, pi/4 for a square. The list below must stay in
  // ascending order for the fan to follow the outline. Counter-clockwise fills mirror x, so the
  // same angles hold.
  const float corner = std::atan2(hw, hh);
  const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
  std::vector<glm::vec2> pts = {c, boundary(0)};
  for (float a : corners)
    if (a < end) pts.push_back(boundary(a));
  pts.push_back(boundary(end));
  std::vector<glm::vec2> uvs;
  for (glm::vec2 p : pts) uvs.push_back(UvAt(r, p, uvMin, uvMax));
  out.AddFan(pts, uvs, color, GeometryTexture());
}

std::string Image::DumpState() const {
  std::ostringstream out;
  if (icon_ != IconAtlas::Icon::None) out << "icon=" << IconAtlas::Name(icon_) << ' ';
  if (texture_) out << "texture=" << texture_ << ' ';
  if (type_ == Type::Filled) out << "fill=" << fillAmount_ << ' ';
  out << "alpha=" << Color().a;
  if (!RaycastTarget()) out << " touches=false";
  return out.str();
}

}  // namespace arena
