#include "platform/nav/NavMeshInput.h"

namespace arena {

int NavMeshInput::AddVertex(const glm::vec3& v) {
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  return VertexCount() - 1;
}

void NavMeshInput::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
  triangles_.insert(triangles_.end(), {ia, ib, ic});
}

void NavMeshInput::AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size) {
  glm::vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corner[i] = glm::vec3(localToWorld * glm::vec4(center + sign * size, 1.0f));
  }
  const glm::vec3 middle = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
  // Faces by corner bits: each quad, then wound so that its normal points outwards.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    const glm::vec3 &a = corner[f[0]], &b = corner[f[1]], &c = corner[f[2]], &d = corner[f[3]];
    const glm::vec3 outward = (a + b + c + d) * 0.25f - middle;
    // The normal of (a, b, c) in the mesh builder's sense is (b - a) x (c - a).
    const bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0.0f;
    if (flip) {
      AddTriangle(a, c, b);
      AddTriangle(a, d, c);
    } else {
      AddTriangle(a, b, c);
      AddTriangle(a, c, d);
    }
  }
}

}  // namespace arena
