/*
 * Restores the shared render settings to their starting values and turns viewport extents into
 * scene pixel counts.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace arena {

void RenderSettings::Reset() {
  ambientColor = {0.42f, 0.45f, 0.52f};
  fog = true;
  fogColor = {0.62f, 0.72f, 0.85f};
  fogStart = 40.0f;
  fogEnd = 160.0f;
  shadows = Shadows::All;
  shadowDistance = 60.0f;
  shadowResolution = 2048;
  antiAliasing = 0;
  renderScale = 1.0f;
}

int RenderSettings::ScaledExtent(int pixels) {
  // std::clamp would let a NaN through, so non-finite scales count as 1; 101 pixels at 0.5 give
  // 51.
  const float scale = std::isfinite(renderScale) ? std::clamp(renderScale, 0.25f, 1.0f) : 1.0f;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
}

}  // namespace arena
