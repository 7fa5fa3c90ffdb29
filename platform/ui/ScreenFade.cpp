/*
 * Two coroutines that ramp a black overlay's alpha by frame time, one to clear and one to opaque.
 * Both test the overlay again after each wait, since it may be gone by then.
 */
#include "platform/ui/ScreenFade.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace arena {

Routine FadeIn(Ref<Image> overlay, float seconds, Touches touches) {
  if (!overlay) co_return;
  overlay->SetRaycastTarget(touches == Touches::Block);
  overlay->GetNode()->SetActive(true);
  overlay->SetColor(glm::vec4(0, 0, 0, 1));
  float elapsed = 0;
  for (;;) {
    if (!overlay) co_return;
    // The negated test also stops on NaN, which 0 / 0 yields when seconds and the frame time are
    // both 0.
    if (!(overlay->Color().a > 0)) {
      overlay->GetNode()->SetActive(false);
      co_return;
    }
    elapsed += Time::DeltaTime();
    overlay->SetAlpha(std::clamp(1.0f - elapsed / seconds, 0.0f, 1.0f));
    co_await WaitFrame();
  }
}

Routine FadeOut(Ref<Image> overlay, float seconds, std::function<void()> done) {
  if (!overlay) {
    // Without an overlay there is nothing to fade, so the caller's next step runs at once.
    if (done) done();
    co_return;
  }
  overlay->SetRaycastTarget(true);
  overlay->GetNode()->SetActive(true);
  overlay->SetColor(glm::vec4(0, 0, 0, 0));
  float elapsed = 0;
  for (;;) {
    if (!overlay) co_return;
    if (overlay->Color().a >= 1.0f) {
      if (done) done();
      co_return;
    }
    elapsed += Time::DeltaTime();
    overlay->SetAlpha(std::clamp(elapsed / seconds, 0.0f, 1.0f));
    co_await WaitFrame();
  }
}

}  // namespace arena
