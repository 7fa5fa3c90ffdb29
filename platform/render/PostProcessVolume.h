#pragma once
// The scene's post-processing: the first live volume applies to every camera that allows
// post-processing. Disabling the component (or hiding its node) turns post-processing off;
// each effect has its own switch.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class PostProcessVolume : public Component {
 public:
  struct Vignette {
    bool enabled = false;
    float intensity = 0.45f;   // 0..1: darkening at the corners
    float smoothness = 0.45f;  // 0..1: width of the fade
    glm::vec3 color{0.0f};
  };
  struct AmbientOcclusion {
    bool enabled = false;
    float intensity = 1.0f;  // 0..4
    float radius = 0.6f;     // world units
  };
  struct DepthOfField {
    bool enabled = false;
    float focusDistance = 10.0f;  // world units from the camera
    float focusRange = 6.0f;      // sharp within this distance of the focus
    float maxBlur = 1.0f;         // 0..1
  };
  struct Bloom {
    bool enabled = false;
    float intensity = 0.8f;
    float threshold = 0.72f;  // brightness (0..1) above which pixels glow
  };
  struct MotionBlur {
    bool enabled = false;
    float strength = 0.7f;  // fraction of the camera's motion over one frame that is smeared
  };
  struct ChromaticAberration {
    bool enabled = false;
    float intensity = 0.5f;  // 0..1
  };

  Vignette vignette;
  AmbientOcclusion ambientOcclusion;
  DepthOfField depthOfField;
  Bloom bloom;
  MotionBlur motionBlur;
  ChromaticAberration chromaticAberration;

  bool AnyEffect() const {
    return vignette.enabled || ambientOcclusion.enabled || depthOfField.enabled || bloom.enabled ||
           motionBlur.enabled || chromaticAberration.enabled;
  }
  // Every effect off.
  void DisableAll();
  // The first live volume of the scene, or nullptr.
  static PostProcessVolume* Main();

  std::string TypeName() const override { return "PostProcessVolume"; }
};

}  // namespace arena
