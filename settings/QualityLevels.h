#pragma once
// The six graphics quality levels of the settings panel and what each switches in the
// renderer and in the scene's post-processing volume. Level 0 draws the plainest picture
// (no post-processing, no anti-aliasing, no shadows, the 3D view at 70 % of the screen's
// pixels); each level up adds effects, and level 5 has them all but depth of field.
#include "platform/render/RenderSettings.h"

namespace arena {

struct QualityLevel {
  bool postProcessing;
  int antiAliasing;  // multisample count
  RenderSettings::Shadows shadows;
  bool vignette, ambientOcclusion, depthOfField, bloom, motionBlur, chromaticAberration;
  float renderScale;
};

class QualityLevels {
 public:
  static constexpr int kCount = 6;
  // The row of a level 0-5 (out-of-range levels are clamped; callers check the range).
  static const QualityLevel& Row(int level);
  // Applies a level to the renderer settings and to the scene's first post-processing
  // volume (its component is disabled when the level has no post-processing). A level
  // outside 0-5 changes nothing and returns false. Anti-aliasing is written only when the
  // current sample count differs from the level's.
  static bool Apply(int level);
};

}  // namespace arena
