#include "menus/ShowFPS.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace arena {

void ShowFPS::OnUpdate() {
  deltaTime += (Time::DeltaTime() - deltaTime) * 0.1f;
  if (!(deltaTime > 0)) return;  // a frozen clock has no rate to show
  // Rounded up, ignoring float noise: a steady 60 fps settles on 60, not 61.
  const double fps = std::ceil(1.0 / static_cast<double>(deltaTime) - 1e-3);
  if (Label* label = fpsText.Get()) label->SetText("FPS: " + std::to_string(static_cast<long>(fps)));
}

}  // namespace arena
