#pragma once
// The six planes of a view-projection's clip volume, for culling boxes on the CPU (works
// without GL). Planes point inwards.
#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace arena {

class Frustum {
 public:
  Frustum() = default;
  // viewProjection maps world space to GL clip space (-w <= x, y, z <= w).
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the box lies wholly outside one plane.
  bool Intersects(const Mesh::Bounds& box) const;
  bool Contains(const glm::vec3& point) const;

 private:
  glm::vec4 planes_[6]{};
};

}  // namespace arena
