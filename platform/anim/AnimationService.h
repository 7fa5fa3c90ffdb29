#pragma once
// Advances every live Animator once per frame by the scaled frame time and poses its
// bones. Runs after the per-frame steps and the frame's routines, so event handlers run
// on the main thread after the game's per-frame logic (see Animator.h for the order).
#include "platform/core/EngineService.h"

namespace arena {

class AnimationService : public EngineService {
 public:
  const char* ServiceName() const override { return "animation"; }
  // Before the other after-update services (navigation, audio), after input.
  int Priority() const override { return -10; }
  void AfterUpdate(float deltaTime) override;
};

}  // namespace arena
