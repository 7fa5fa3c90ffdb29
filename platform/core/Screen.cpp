/*
 * Holds the view rectangle, the drawable size, the dpi and the safe insets as static values that
 * the getters read. SetDrawableSize letterboxes the view through FitView, while SetSize takes the
 * size as given and drops the bars.
 */
#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace arena {
namespace {
Screen::View view{0, 0, 1920, 1080};
int drawableWidth = 1920, drawableHeight = 1080;
float dpi = 96.0f;
Screen::Insets insets;
}  // namespace
int Screen::Width() { return view.width; }
int Screen::Height() { return view.height; }
int Screen::ViewX() { return view.x; }
int Screen::ViewY() { return view.y; }
int Screen::DrawableWidth() { return drawableWidth; }
int Screen::DrawableHeight() { return drawableHeight; }
float Screen::Dpi() { return dpi; }
void Screen::SetSize(int w, int h) {
  if (w > 0) view.width = w;
  if (h > 0) view.height = h;
  view.x = view.y = 0;
  drawableWidth = view.width;
  drawableHeight = view.height;
}
Screen::View Screen::FitView(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (static_cast<float>(w) >= static_cast<float>(h) * kMinAspect) return {0, 0, w, h};
  // A 600x1200 window gives 600 / (4/3) = 450 rows, placed at y = (1200 - 450) / 2 = 375.
  const int viewHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / kMinAspect)));
  return {0, (h - viewHeight) / 2, w, viewHeight};
}
void Screen::SetDrawableSize(int w, int h) {
  if (w <= 0 || h <= 0) return;
  view = FitView(w, h);
  drawableWidth = w;
  drawableHeight = h;
}
void Screen::SetDpi(float d) {
  if (d > 0) dpi = d;
}
Screen::Insets Screen::SafeInsets() {
  // Clamped on reading, so the limit follows the current view: at 1920 wide, a left inset is at
  // most 640.
  const auto clampTo = [](int v, int side) { return std::clamp(v, 0, side / 3); };
  return {clampTo(insets.left, view.width), clampTo(insets.top, view.height), clampTo(insets.right, view.width),
          clampTo(insets.bottom, view.height)};
}
void Screen::SetSafeInsets(Insets i) { insets = i; }
}  // namespace arena
