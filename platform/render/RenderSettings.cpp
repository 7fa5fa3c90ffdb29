#include "platform/render/RenderSettings.h"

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
}

}  // namespace arena
