/*
 * Extracts six planes from a matrix and tests boxes and points by their signed distance to each. A
 * default-constructed Frustum has zero planes, so both tests pass everything.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace arena {

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // The bound -w <= x is the same as (row3 + row0) dotted with the point being >= 0; the other
  // five follow alike.
  planes_[0] = row3 + row0;
  planes_[1] = row3 - row0;
  planes_[2] = row3 + row1;
  planes_[3] = row3 - row1;
  planes_[4] = row3 + row2;
  planes_[5] = row3 - row2;
  for (glm::vec4& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::Intersects(const Mesh::Bounds& box) const {
  const glm::vec3 c = box.Center(), e = box.Extents();
  for (const glm::vec4& p : planes_) {
    // The box's reach along the normal: extents (1, 2, 3) and normal (1, 0, 0) give 1, so a centre
    // at -1.5 is outside.
    const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

bool Frustum::Contains(const glm::vec3& point) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), point) + p.w < 0) return false;
  return true;
}

}  // namespace arena
