#pragma once
// Triangles the navigation mesh is built from (world space). Upward faces become walkable
// if flat enough; everything else only blocks.
#include <vector>

#include <glm/glm.hpp>

namespace arena {

class NavMeshInput {
 public:
  // A box of full extents `size` around `center` in a node's local frame.
  void AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);
  // One triangle; it can be walked on from the side (b - a) x (c - a) points to.
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

  const std::vector<float>& Vertices() const { return vertices_; }  // x, y, z per vertex
  const std::vector<int>& Triangles() const { return triangles_; }  // 3 indices per triangle
  int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  bool Empty() const { return triangles_.empty(); }

 private:
  int AddVertex(const glm::vec3& v);
  std::vector<float> vertices_;
  std::vector<int> triangles_;
};

}  // namespace arena
