/*
 * Builds triangle meshes, either from single triangles and whole parts or as ready shapes. The
 * shapes reduce to AddTriangle(): round ones describe a profile that Lathe() turns about Y, Box()
 * goes through AddQuad(), and Plane() lays out a grid. Each triangle gets three vertices of its
 * own with one shared normal, so surfaces are flat shaded. Edits keep the bounds in step through
 * Grow() and finish with Changed().
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace arena {
namespace {

// A surface of revolution about Y: profile points (radius, y) from the top down.
std::shared_ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments) {
  auto mesh = std::make_shared<Mesh>();
  // Fewer than three sides would enclose no volume.
  segments = std::clamp(segments, 3, 256);
  auto at = [&](size_t k, int j) {
    const float phi = glm::two_pi<float>() * float(j) / float(segments);
    return glm::vec3(profile[k].x * std::cos(phi), profile[k].y, profile[k].x * std::sin(phi));
  };
  for (size_t k = 0; k + 1 < profile.size(); ++k)
    for (int j = 0; j < segments; ++j) {
      const float u0 = float(j) / segments, u1 = float(j + 1) / segments;
      const float v0 = float(k) / (profile.size() - 1), v1 = float(k + 1) / (profile.size() - 1);
      // Corners run so that the cross product in AddTriangle() points away from the axis. Where a
      // profile point has radius 0, two corners coincide and AddTriangle() drops that half: a
      // sphere of 8 segments and 4 rings keeps 48 of 64 triangles.
      const glm::vec3 a = at(k, j), b = at(k, j + 1), c = at(k + 1, j + 1), d = at(k + 1, j);
      mesh->AddTriangle(a, b, c, glm::vec4(1.0f), {u0, v0}, {u1, v0}, {u1, v1});
      mesh->AddTriangle(a, c, d, glm::vec4(1.0f), {u0, v0}, {u1, v1}, {u0, v1});
    }
  return mesh;
}

void AddArc(std::vector<glm::vec2>& profile, float radius, float yOffset, float fromAngle, float toAngle, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float t = fromAngle + (toAngle - fromAngle) * float(i) / float(steps);
    const float r = radius * std::sin(t);
    // In float, sin(pi) is about -8.7e-8, which would leave a tiny inverted ring at the bottom
    // instead of one point.
    profile.emplace_back(std::abs(r) < 1e-5f * radius ? 0.0f : r, yOffset + radius * std::cos(t));  // exact poles
  }
}

}  // namespace

Mesh::Bounds Mesh::Bounds::Transformed(const glm::mat4& m) const {
  const glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.0f));
  const glm::vec3 e = Extents();
  glm::vec3 r(0.0f);
  // Absolute matrix entries give the largest reach on each axis without transforming eight
  // corners: extents (1, 2, 3) turned 90 degrees about Y become (3, 2, 1).
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
  return {c - r, c + r};
}

void Mesh::Grow(const glm::vec3& p) {
  // The first point replaces the zeroed bounds; merging with them would pull the origin into the
  // box.
  if (empty_) {
    bounds_ = {p, p};
    empty_ = false;
    return;
  }
  bounds_.min = glm::min(bounds_.min, p);
  bounds_.max = glm::max(bounds_.max, p);
}

void Mesh::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color,
                       const glm::vec2& uva, const glm::vec2& uvb, const glm::vec2& uvc) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  const float scale = std::max(glm::dot(b - a, b - a), glm::dot(c - a, c - a));
  // The first limit scales with the longest edge from a: with an edge of 10, scale is 100 and the
  // cross product must exceed 1e-4. Written as !(len > ...), the test also drops NaN corners.
  if (!(len > 1e-6f * scale) || !(len > 1e-12f)) return;  // slivers have no usable normal
  const glm::vec3 normal = n / len;
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({a, normal, uva, color});
  vertices_.push_back({b, normal, uvb, color});
  vertices_.push_back({c, normal, uvc, color});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
  Grow(a);
  Grow(b);
  Grow(c);
  Changed();
}

void Mesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                   const glm::vec4& color) {
  // Corners go around the quad, and both halves share the diagonal a-c and the same facing.
  AddTriangle(a, b, c, color, {0, 0}, {0, 1}, {1, 1});
  AddTriangle(a, c, d, color, {0, 0}, {1, 1}, {1, 0});
}

void Mesh::Append(const Mesh& part, const glm::mat4& transform, const glm::vec4& color) {
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1), a
  // normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // Taken before the part's vertices are added, because its indices count from 0: after 36
  // existing vertices, its index 2 becomes 38.
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.reserve(vertices_.size() + part.vertices_.size());
  for (const Vertex& v : part.vertices_) {
    Vertex w = v;
    w.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalMatrix * v.normal;
    const float len = glm::length(n);
    w.normal = len > 1e-12f ? n / len : v.normal;
    w.color = v.color * color;
    vertices_.push_back(w);
    Grow(w.position);
  }
  for (uint32_t i : part.indices_) indices_.push_back(base + i);
  Changed();
}

void Mesh::SetColor(const glm::vec4& color) {
  for (Vertex& v : vertices_) v.color = color;
  Changed();
}

void Mesh::Clear() {
  vertices_.clear();
  indices_.clear();
  bounds_ = {};
  // Makes the next point start new bounds.
  empty_ = true;
  Changed();
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
  auto mesh = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // The helper axis must not be parallel to n, or the cross product below would be zero; for n =
    // (1, 0, 0), u is (0, 1, 0) and v is (0, 0, -1).
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(u, n);  // so that cross(v, u) == n: the face looks outwards
    const glm::vec3 c = n * h, su = u * h, sv = v * h;
    mesh->AddQuad(c - su - sv, c - su + sv, c + su + sv, c + su - sv);
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  std::vector<glm::vec2> profile;
  // With one ring the profile would be just the two poles and have no surface, hence at least 2.
  AddArc(profile, radius, 0.0f, 0.0f, glm::pi<float>(), std::clamp(rings, 2, 128));
  return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
  // Half of the straight part, since height includes both caps: radius 0.5 and height 2 give 0.5.
  // A height below twice the radius gives 0, a plain sphere.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  const int steps = std::clamp(segments / 3, 2, 32);
  std::vector<glm::vec2> profile;
  AddArc(profile, radius, half, 0.0f, glm::half_pi<float>(), steps);
  // Both arcs contain the equator, so the band between their ends forms the wall; when half is 0
  // that band has no area and is dropped.
  AddArc(profile, radius, -half, glm::half_pi<float>(), glm::pi<float>(), steps);
  return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  // The points on the axis close the top and bottom; without them the tube would be open.
  return Lathe({{0, h}, {radius, h}, {radius, -h}, {0, -h}}, segments);
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return Lathe({{0, h}, {radius, -h}, {0, -h}}, segments);
}

std::shared_ptr<Mesh> Mesh::Plane(const glm::vec2& size, int divisions) {
  auto mesh = std::make_shared<Mesh>();
  divisions = std::clamp(divisions, 1, 256);
  const glm::vec2 h = size * 0.5f;
  for (int i = 0; i < divisions; ++i)
    for (int j = 0; j < divisions; ++j) {
      const float u0 = float(i) / divisions, u1 = float(i + 1) / divisions;
      const float v0 = float(j) / divisions, v1 = float(j + 1) / divisions;
      const float x0 = -h.x + size.x * u0, x1 = -h.x + size.x * u1;
      const float z0 = -h.y + size.y * v0, z1 = -h.y + size.y * v1;
      // This corner order makes the normal +Y. With size 4 and 2 divisions, x runs -2, 0, 2.
      const glm::vec3 a(x0, 0, z0), b(x0, 0, z1), c(x1, 0, z1), d(x1, 0, z0);
      mesh->AddTriangle(a, b, c, glm::vec4(1.0f), {u0, v0}, {u0, v1}, {u1, v1});
      mesh->AddTriangle(a, c, d, glm::vec4(1.0f), {u0, v0}, {u1, v1}, {u1, v0});
    }
  return mesh;
}

}  // namespace arena
