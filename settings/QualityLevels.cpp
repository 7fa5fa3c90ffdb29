/*
 * Maps a quality level to a row of fixed settings and writes that row into the renderer and the
 * scene. The renderer settings are global, while the post-processing switches live on a volume
 * that belongs to the scene, so a level has to be applied again when another scene brings its own
 * volume. Nothing is stored here; callers keep the chosen level.
 */
#include "settings/QualityLevels.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/render/PostProcessVolume.h"

namespace arena {
namespace {
using S = RenderSettings::Shadows;
//                                post  AA  shadows     vign   AO     DoF    bloom  motion chroma scale
constexpr QualityLevel kRows[QualityLevels::kCount] = {
    {false, 0, S::Off, false, false, false, false, false, false, 0.70f},
    {true, 0, S::Off, false, false, false, false, false, false, 0.85f},
    {true, 0, S::Off, true, false, false, false, false, false, 1.0f},
    {true, 2, S::HardOnly, true, false, false, false, false, false, 1.0f},
    {true, 2, S::HardOnly, true, true, false, true, false, false, 1.0f},
    {true, 4, S::HardOnly, true, true, false, true, true, true, 1.0f},
};
}  // namespace

// Out-of-range levels take the nearest row: -3 gives row 0 and 9 gives row 5.
const QualityLevel& QualityLevels::Row(int level) { return kRows[std::clamp(level, 0, kCount - 1)]; }

bool QualityLevels::Apply(int level) {
  // Unlike Row, this refuses instead of clamping, so a bad stored level leaves the picture as it
  // is.
  if (level < 0 || level >= kCount) return false;
  const QualityLevel& row = kRows[level];
  if (RenderSettings::antiAliasing != row.antiAliasing) RenderSettings::antiAliasing = row.antiAliasing;
  RenderSettings::shadows = row.shadows;
  RenderSettings::renderScale = row.renderScale;
  const std::vector<PostProcessVolume*> volumes = FindAll<PostProcessVolume>();
  // A scene without a volume still counts as success, since the renderer settings are already in
  // place.
  if (volumes.empty()) return true;
  // Only the first volume found is changed; others keep their settings.
  PostProcessVolume* volume = volumes.front();
  volume->SetEnabled(row.postProcessing);
  volume->vignette.enabled = row.vignette;
  volume->ambientOcclusion.enabled = row.ambientOcclusion;
  volume->depthOfField.enabled = row.depthOfField;
  volume->bloom.enabled = row.bloom;
  volume->motionBlur.enabled = row.motionBlur;
  volume->chromaticAberration.enabled = row.chromaticAberration;
  return true;
}

}  // namespace arena
