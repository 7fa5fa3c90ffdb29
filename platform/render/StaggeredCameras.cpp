/*
 * Switches cameras on in list order, some per update, and reports when the last have had a frame
 * to draw. Entries before started_ have had their turn; StartFirst reorders only those after it.
 */
#include "platform/render/StaggeredCameras.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/render/Camera.h"

namespace arena {

bool StaggeredCameras::Drawn(const Node* node) {
  const StaggeredCameras* rollout = node ? node->GetComponent<StaggeredCameras>() : nullptr;
  return !rollout || rollout->AllDrawn();
}

bool StaggeredCameras::StartFirst(uint32_t target) {
  for (size_t i = started_; i < cameras.size(); ++i) {
    const Camera* camera = cameras[i].Get();
    if (!camera || camera->targetTexture != target) continue;
    // Rotating keeps the others in order: waiting A, B, C with C wanted becomes C, A, B.
    std::rotate(cameras.begin() + static_cast<std::ptrdiff_t>(started_),
                cameras.begin() + static_cast<std::ptrdiff_t>(i), cameras.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return true;
  }
  return false;
}

void StaggeredCameras::OnUpdate() {
  if (allDrawn_) return;
  // The cameras started on the frame before have drawn at its end.
  if (allStarted_) {
    allDrawn_ = true;
    return;
  }
  if (++frames_ < 2) return;
  // A camera that is gone still uses up its turn, so the rollout always reaches the end.
  for (int n = 0; n < std::max(perFrame, 1) && started_ < cameras.size(); ++n)
    if (Camera* camera = cameras[started_++].Get()) camera->SetEnabled(true);
  allStarted_ = started_ == cameras.size();
}

}  // namespace arena
