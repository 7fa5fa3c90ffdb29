#include "platform/anim/AnimationService.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"

namespace arena {

void AnimationService::AfterUpdate(float deltaTime) {
  // Handlers may hide, destroy or create animators: walk a snapshot of handles.
  std::vector<Ref<Animator>> animators;
  for (Animator* a : Animator::LiveAnimators()) animators.emplace_back(a);
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Advance(deltaTime);
    if (a->IsActiveAndEnabled()) a->ApplyPose();
  }
}

}  // namespace arena
