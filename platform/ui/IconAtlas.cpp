/*
 * Draws each icon from small geometric tests instead of image data. The constructor hands icon
 * numbers to a few threads; Draw() samples Shade() at 16 points per texel and stores the average
 * brightness as grey and the hit share as alpha. Shade() combines the In...() tests, where the
 * first match wins, so the order of its checks is part of each picture. After construction the
 * texels only get read, through UvRect(), Alpha() and Pixels().
 */
#include "platform/ui/IconAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace arena {
namespace {

using glm::vec2;
constexpr float kPi = 3.14159265358979f;

bool InDisc(vec2 p, vec2 c, float r) { return glm::dot(p - c, p - c) <= r * r; }
bool InBox(vec2 p, vec2 c, vec2 half) { return std::abs(p.x - c.x) <= half.x && std::abs(p.y - c.y) <= half.y; }
// Compares the signed distance to a box shrunk by r with r itself, which rounds the corners. The
// length term measures outside the shrunk box, the min term inside it. r must not exceed either
// half size.
bool InRoundBox(vec2 p, vec2 c, vec2 half, float r) {
  const vec2 q = glm::abs(p - c) - (half - vec2(r));
  return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) <= r;
}
// Clamping h to the segment gives the stroke round ends. a and b must differ, or the division is
// by zero.
bool InSegment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) <= r;
}
// Even-odd test: each edge crossed by a ray from p towards +x flips the result. A horizontal edge
// has both ends on the same side of p.y, so it is skipped before the division by its height.
bool InPolygon(vec2 p, const std::vector<vec2>& pts) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    if (((pts[i].y > p.y) != (pts[j].y > p.y)) &&
        (p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x))
      inside = !inside;
  }
  return inside;
}
// Alternates outer and inner corners, starting straight up because +y is down. Five points give
// ten corners 36 degrees apart. The 0.06 shift centres the star: with outer 0.98 it spans about
// -0.92 to 0.85 in y instead of -0.98 to 0.79.
std::vector<vec2> StarPoints(int points, float outer, float inner) {
  std::vector<vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
    const float r = (i % 2 == 0) ? outer : inner;
    out.push_back({std::cos(a) * r, std::sin(a) * r + 0.06f});
  }
  return out;
}
vec2 Rotate(vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Outlines of the polygon icons, built once.
const std::vector<vec2>& ArrowHead() {
  static const std::vector<vec2> points = {{0.02f, -0.68f}, {0.9f, 0}, {0.02f, 0.68f}};
  return points;
}
const std::vector<vec2>& GemOutline() {
  static const std::vector<vec2> points = {
      {-0.5f, -0.62f}, {0.5f, -0.62f}, {0.92f, -0.18f}, {0, 0.9f}, {-0.92f, -0.18f}};
  return points;
}
const std::vector<vec2>& SwordBlade() {
  static const std::vector<vec2> points = {
      {0, -1.12f}, {0.13f, -0.92f}, {0.13f, 0.28f}, {-0.13f, 0.28f}, {-0.13f, -0.92f}};
  return points;
}
const std::vector<vec2>& PlayTriangle() {
  static const std::vector<vec2> points = {{-0.62f, -0.82f}, {0.86f, 0}, {-0.62f, 0.82f}};
  return points;
}

// Brightness (0-1) of the icon at p (cell coordinates -1..1, +y down), or < 0 outside.
float Shade(IconAtlas::Icon icon, vec2 p) {
  using I = IconAtlas::Icon;
  // The outlines held in static locals are safe to use from several drawing threads, since C++
  // initialises such a local once while other threads wait.
  switch (icon) {
    case I::None: return -1;
    case I::Circle: return InDisc(p, {0, 0}, 0.94f) ? 1.0f : -1;
    // Half a cell is 64 texels here, so the corner radius is 40 texels, which fits inside the
    // kRoundedBorder of 48 that slicing keeps unstretched.
    case I::RoundedRect: return InRoundBox(p, {0, 0}, {1, 1}, 40.0f / 64.0f) ? 1.0f : -1;
    case I::Arrow:
      // The shaft ends at x = 0.17 and the head begins at 0.02; the overlap leaves no gap between
      // them.
      if (InBox(p, {-0.33f, 0}, {0.5f, 0.2f})) return 1;
      return InPolygon(p, ArrowHead()) ? 1.0f : -1;
    case I::Star: {
      static const std::vector<vec2> star = StarPoints(5, 0.98f, 0.42f);
      if (!InPolygon(p, star)) return -1;
      return p.x < 0 ? 1.0f : 0.86f;
    }
    case I::Coin: {
      const float d = glm::length(p);
      // Tested from the outside in, so each limit only has to name the inner edge of its ring:
      // bright rim, dark groove, then the bar and the face.
      if (d > 0.94f) return -1;
      if (d > 0.76f) return 1.0f;
      if (d > 0.66f) return 0.62f;
      if (InBox(p, {0, 0}, {0.1f, 0.38f})) return 0.62f;
      return 0.86f;
    }
    case I::Gem: {
      if (!InPolygon(p, GemOutline())) return -1;
      if (p.y < -0.18f) return std::abs(p.x) < 0.28f ? 1.0f : 0.84f;
      return p.x < 0 ? 0.72f : 0.58f;
    }
    case I::Lock: {
      const bool hole = InDisc(p, {0, 0.22f}, 0.13f) || InBox(p, {0, 0.42f}, {0.055f, 0.16f});
      // The keyhole is cut only from the body, which is tested before the shackle.
      if (InRoundBox(p, {0, 0.32f}, {0.72f, 0.56f}, 0.16f)) return hole ? -1 : 1.0f;
      const float d = glm::length(p - vec2(0, -0.28f));
      if (p.y <= -0.28f && d >= 0.3f && d <= 0.5f) return 0.8f;
      // Straight legs carry the half ring down to the body, whose top edge lies at y = -0.24.
      if (p.y > -0.28f && p.y < -0.2f && std::abs(p.x) >= 0.3f && std::abs(p.x) <= 0.5f) return 0.8f;
      return -1;
    }
    case I::Sword: {
      // Turning the sample point back lets the blade be described upright: p = (0.7, -0.7) becomes
      // about (0, -0.99), near the tip. The tip may reach 1.12 because it lies along the cell's
      // diagonal.
      const vec2 q = Rotate(p, -kPi / 4);  // the sword points to the top-right corner
      if (InPolygon(q, SwordBlade())) return q.x < 0 ? 1.0f : 0.8f;
      if (InBox(q, {0, 0.36f}, {0.42f, 0.075f})) return 0.75f;
      if (InBox(q, {0, 0.6f}, {0.075f, 0.18f})) return 0.6f;
      return InDisc(q, {0, 0.84f}, 0.13f) ? 0.75f : -1;
    }
    case I::Shield: {
      static const std::vector<vec2> shape = {{-0.8f, -0.86f}, {0.8f, -0.86f},  {0.8f, 0.05f},
                                              {0.62f, 0.46f},  {0.32f, 0.76f},  {0, 0.96f},
                                              {-0.32f, 0.76f}, {-0.62f, 0.46f}, {-0.8f, 0.05f}};
      if (!InPolygon(p, shape)) return -1;
      return p.x < 0 ? 1.0f : 0.8f;
    }
    case I::Gear: {
      const float d = glm::length(p);
      if (d < 0.3f) return -1;
      const float a = std::atan2(p.y, p.x) + kPi;
      // Splits the turn into eight equal parts, with phase running 0 to 1 in each. The middle half
      // is a tooth reaching 0.96 and the rest a gap at 0.74; a = pi/8 gives phase 0.5, a tooth.
      const float phase = std::fmod(a * 8.0f / (2 * kPi), 1.0f);
      const float edge = (phase > 0.25f && phase < 0.75f) ? 0.96f : 0.74f;
      return d <= edge ? (d < 0.5f ? 0.82f : 1.0f) : -1;
    }
    case I::Pause: return (InBox(p, {-0.36f, 0}, {0.18f, 0.76f}) || InBox(p, {0.36f, 0}, {0.18f, 0.76f})) ? 1.0f : -1;
    case I::Play: return InPolygon(p, PlayTriangle()) ? 1.0f : -1;
    case I::Close:
      return (InSegment(p, {-0.66f, -0.66f}, {0.66f, 0.66f}, 0.17f) ||
              InSegment(p, {-0.66f, 0.66f}, {0.66f, -0.66f}, 0.17f))
                 ? 1.0f
                 : -1;
    case I::Plus: return (InBox(p, {0, 0}, {0.18f, 0.82f}) || InBox(p, {0, 0}, {0.82f, 0.18f})) ? 1.0f : -1;
    case I::Check:
      // Both strokes share the point (-0.22, 0.56), so their round ends form a smooth joint.
      return (InSegment(p, {-0.72f, 0.04f}, {-0.22f, 0.56f}, 0.16f) ||
              InSegment(p, {-0.22f, 0.56f}, {0.76f, -0.58f}, 0.16f))
                 ? 1.0f
                 : -1;
  }
  return -1;
}

// The order must match the Icon enum, because Name() and FromName() use the index as the enum
// value.
constexpr const char* kNames[] = {"none",  "circle", "rounded-rect", "arrow", "star", "coin",  "gem",  "lock",
                                  "sword", "shield", "gear",         "pause", "play", "close", "plus", "check"};

}  // namespace

const IconAtlas& IconAtlas::Get() {
  static const IconAtlas atlas;
  return atlas;
}

// The icons fill separate cells, so they are drawn side by side on a few threads (the
// atlas is part of the first frame; the game draws it while its window opens, beside the
// driver's loading and the first scene's building, so it leaves them the other cores).
IconAtlas::IconAtlas() : pixels_(static_cast<size_t>(kWidth) * kHeight * 4, 0) {
  // hardware_concurrency() may return 0, which the clamp turns into one thread. Eight hardware
  // threads give four: three helpers and the caller.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4);
  // Starts at 1 because None has no cell. The atomic increment hands each icon to exactly one
  // thread, so no two threads write the same texels.
  std::atomic<int> next{1};
  auto drawSome = [&] {
    for (int i = next++; i <= kIconCount; i = next++) Draw(static_cast<Icon>(i));
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(drawSome);
  drawSome();
  // The helpers use the local counter and write pixels_, so they must finish before the
  // constructor returns.
  for (std::thread& h : helpers) h.join();
}

void IconAtlas::Draw(Icon icon) {
  // None must not get here, as its slot would be -1. Gear is 10, so its slot is 9: column 1, row
  // 1, with its top-left texel at (128, 128).
  const int slot = static_cast<int>(icon) - 1;
  const int cx = (slot % kColumns) * kCell, cy = (slot / kColumns) * kCell;
  // Icons keep a margin of 4 texels; the rounded rect fills its cell for slicing.
  const float margin = icon == Icon::RoundedRect ? 0.0f : 4.0f;
  // This is the texel distance that coordinate 1 stands for: 60 with the margin, 64 for the
  // rounded rect.
  const float half = (kCell - 2 * margin) * 0.5f;
  constexpr int kSamples = 4;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      float cover = 0, light = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const vec2 t(static_cast<float>(x) + (sx + 0.5f) / kSamples, static_cast<float>(y) + (sy + 0.5f) / kSamples);
          const float s = Shade(icon, (t - vec2(kCell * 0.5f)) / half);
          if (s >= 0) {
            cover += 1;
            light += s;
          }
        }
      uint8_t* px = &pixels_[(static_cast<size_t>(cy + y) * kWidth + (cx + x)) * 4];
      // Averages over the hit samples only, so a partly covered edge gets a lower alpha but no
      // darker grey. Texels without a hit stay white, which keeps dark fringes out of filtered
      // edges. Eight hits of 16 store alpha 128.
      const float lum = cover > 0 ? light / cover : 1.0f;
      px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(lum * 255.0f));
      px[3] = static_cast<uint8_t>(std::lround(cover / (kSamples * kSamples) * 255.0f));
    }
}

void IconAtlas::UvRect(Icon icon, glm::vec2* uvMin, glm::vec2* uvMax) const {
  // An image without an icon shows its whole texture, hence the full UV range.
  if (icon == Icon::None) {
    *uvMin = {0, 0};
    *uvMax = {1, 1};
    return;
  }
  const int slot = static_cast<int>(icon) - 1;
  const float x = static_cast<float>((slot % kColumns) * kCell), y = static_cast<float>((slot / kColumns) * kCell);
  *uvMin = {(x + 0.5f) / kWidth, (y + 0.5f) / kHeight};
  *uvMax = {(x + kCell - 0.5f) / kWidth, (y + kCell - 0.5f) / kHeight};
}

float IconAtlas::Alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[(static_cast<size_t>(y) * kWidth + x) * 4 + 3] / 255.0f;
}

const char* IconAtlas::Name(Icon icon) {
  const auto i = static_cast<size_t>(icon);
  return i < std::size(kNames) ? kNames[i] : "none";
}

IconAtlas::Icon IconAtlas::FromName(const std::string& name) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (name == kNames[i]) return static_cast<Icon>(i);
  return Icon::None;
}

}  // namespace arena
