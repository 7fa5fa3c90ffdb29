#pragma once
// Triangle meshes for the low-poly look: every face has its own vertices, so lighting is
// flat per face. Procedural shapes are centred on the origin, Y up. A character or prop is
// built by appending parts with a transform and a colour (Append). The renderer uploads a
// mesh to GL when it first draws it and again after each change (Version()).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

class Mesh {
 public:
  struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplied with the material colour
  };
  struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    // The box that holds this one after the transform.
    Bounds Transformed(const glm::mat4& m) const;
  };

  // size: full edge lengths.
  static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 14, int rings = 9);
  // height: total, caps included (at least 2 * radius), along Y.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 14);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 14);
  // Base on y = -height/2, tip on +height/2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 14);
  // In the XZ plane facing +Y; divisions cells per side (uv 0..1 over the whole plane).
  static std::shared_ptr<Mesh> Plane(const glm::vec2& size = glm::vec2(10.0f), int divisions = 1);

  // Appends a copy of part, moved by transform, its vertex colours multiplied by color.
  void Append(const Mesh& part, const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  // Adds one flat triangle (front side: see Winding below). Degenerate triangles are skipped.
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color = glm::vec4(1.0f),
                   const glm::vec2& uva = {}, const glm::vec2& uvb = {}, const glm::vec2& uvc = {});
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               const glm::vec4& color = glm::vec4(1.0f));
  // Sets every vertex colour.
  void SetColor(const glm::vec4& color);
  void Clear();

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  size_t TriangleCount() const { return indices_.size() / 3; }
  const Bounds& LocalBounds() const { return bounds_; }
  uint64_t Version() const { return version_; }

  // Winding: a face's front is the side from which its vertices a, b, c run clockwise
  // (left-handed world, +Z forward); its normal is normalize(cross(b - a, c - a)).
 private:
  void Grow(const glm::vec3& p);
  void Changed() { ++version_; }

  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  bool empty_ = true;
  uint64_t version_ = 1;
};

}  // namespace arena
