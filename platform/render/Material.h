#pragma once
// How a mesh renderer's surface looks: a base colour (times the mesh's vertex colours and
// the texture), an emissive colour added after lighting (glows, and feeds bloom), and
// transparency. A material is transparent when `transparent` is set or the colour's alpha
// is below 1; transparent surfaces are blended back to front after the opaque ones and
// cast no shadows.
#include <glm/glm.hpp>

#include "platform/render/TextureId.h"

namespace arena {

struct Material {
  glm::vec4 color{1.0f};
  glm::vec3 emissive{0.0f};
  bool transparent = false;
  bool unlit = false;     // colour as is: no light, no shadow (sky, icons on the mini-map)
  TextureId texture = 0;  // 0: none

  bool IsTransparent() const { return transparent || color.a < 0.999f; }
};

}  // namespace arena
