#pragma once
// A camera-facing quad from the particle layer (Renderer::SubmitBillboards). Drawn after
// opaque geometry, depth tested, without depth write; alpha-blended, or added when additive.
#include <glm/glm.hpp>

#include "platform/render/TextureId.h"

namespace arena {

struct Billboard {
  glm::vec3 position{0.0f};
  float size = 1.0f;      // edge length in world units
  float rotation = 0.0f;  // radians, about the view axis
  glm::vec4 color{1.0f};
  TextureId texture = 0;  // 0: a soft round dot
  bool additive = false;
};

}  // namespace arena
