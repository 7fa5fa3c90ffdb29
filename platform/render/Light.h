#pragma once
// The scene's directional light (the sun): it shines along its node's +Z. The first live
// light is used; without one the scene is lit by the ambient colour alone. The ambient
// colour itself lives in RenderSettings.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  bool shadows = true;           // casts shadows (when RenderSettings allow them)
  float shadowStrength = 0.75f;  // 0: no darkening, 1: shadowed parts get ambient light only
  float shadowBias = 0.0015f;

  // The direction the light travels in world space (unit length).
  glm::vec3 Direction() const;
  // The first live light of the scene, or nullptr.
  static Light* Main();

  std::string TypeName() const override { return "Light"; }
};

}  // namespace arena
