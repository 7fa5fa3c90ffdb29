#pragma once
// The renderer's global settings (the quality levels of the settings panel write them).
// Plain values read by the renderer every frame; out-of-range values are clamped there.
#include <glm/glm.hpp>

namespace arena {

class RenderSettings {
 public:
  enum class Shadows { Off, HardOnly, All };  // All: soft (filtered) shadow edges

  static inline glm::vec3 ambientColor{0.42f, 0.45f, 0.52f};
  static inline bool fog = true;
  static inline glm::vec3 fogColor{0.62f, 0.72f, 0.85f};
  static inline float fogStart = 40.0f;  // world units from the camera
  static inline float fogEnd = 160.0f;
  static inline Shadows shadows = Shadows::All;
  static inline float shadowDistance = 60.0f;  // shadows are drawn up to this far from the camera
  static inline int shadowResolution = 2048;   // [Limits: 256..4096]
  static inline int antiAliasing = 0;          // multisample count: 0, 2 or 4 (1 -> 0, 3 -> 2, more -> 4)
  // Fraction of each window camera's pixel size the 3D scene is drawn at before it is
  // stretched into the viewport (the interface, and cameras that draw into a picture, keep
  // their full size). [Limits: 0.25..1]
  static inline float renderScale = 1.0f;

  // Scene pixels for a viewport extent at the current render scale (at least 1).
  static int ScaledExtent(int pixels);

  // Sample count the renderer uses for a requested value.
  static int EffectiveSamples(int requested) { return requested >= 4 ? 4 : requested >= 2 ? 2 : 0; }
  // Back to the values above (tests).
  static void Reset();
};

}  // namespace arena
