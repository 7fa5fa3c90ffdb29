/*
 * Drives a timed fade from one running clock. Each frame computes the colors afresh from the
 * elapsed time, then requests the menu once.
 */
#include "menus/BackgroundLogo.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace arena {
namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void BackgroundLogo::OnUpdate() {
  time += Time::DeltaTime();
  const float t = time;
  float logoAlpha;
  if (t <= kWhiteToBlack) {
    color = Lerp(1, 0, t * 4);
    logoAlpha = 0;
  } else {
    // At 1 s the result is (1 - 0.25) / 1.5 = 0.5; past 1.75 s Lerp's clamp holds it at 1.
    color = Lerp(0, 1, (t - kWhiteToBlack) / kRise);
    logoAlpha = color;
  }
  if (Image* bg = background.Get()) bg->SetColor(glm::vec4(color, color, color, 1));
  if (Image* l = logo.Get()) {
    l->SetColor(glm::vec4(1, 1, 1, logoAlpha));
    if (auto* group = l->GetNode()->GetComponent<CanvasGroup>()) group->SetAlpha(logoAlpha);
  }
  if (t > kMenuAfter && !loading_) {
    // Keeps later frames from requesting the scene again.
    loading_ = true;
    Scene::LoadScene("MainMenu");
  }
}

}  // namespace arena
