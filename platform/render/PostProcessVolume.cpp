/*
 * Picks the volume that governs the scene and switches its effects off together.
 */
#include "platform/render/PostProcessVolume.h"

#include "platform/core/Node.h"

namespace arena {

// Clears just the switches; intensities, colours and distances stay for when an effect is enabled
// again.
void PostProcessVolume::DisableAll() {
  vignette.enabled = ambientOcclusion.enabled = depthOfField.enabled = false;
  bloom.enabled = motionBlur.enabled = chromaticAberration.enabled = false;
}

PostProcessVolume* PostProcessVolume::Main() {
  for (PostProcessVolume* v : FindAll<PostProcessVolume>())
    if (v->IsActiveAndEnabled()) return v;
  return nullptr;
}

}  // namespace arena
