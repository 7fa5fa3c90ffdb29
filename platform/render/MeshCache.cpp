/*
 * Looks a shape up in a process-wide map and builds its mesh through Mesh's own functions only
 * when no entry matches, so equal requests get the same pointer.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace arena {

namespace {
using Key = std::tuple<int, float, float, float, int, int>;
std::map<Key, std::shared_ptr<Mesh>>& Meshes() {
  static std::map<Key, std::shared_ptr<Mesh>> meshes;
  return meshes;
}

std::shared_ptr<Mesh> Build(MeshCache::Kind kind, const glm::vec3& s, int segments, int rings) {
  switch (kind) {
    case MeshCache::Kind::Box: return Mesh::Box(s);
    case MeshCache::Kind::Sphere: return Mesh::Sphere(0.5f * s.x, segments, rings);
    // Taking the larger of the two keeps the height at 2 * radius or more, as Mesh::Capsule
    // requires: size (1, 0.5) gives radius 0.5 and height 1.
    case MeshCache::Kind::Capsule: return Mesh::Capsule(0.5f * s.x, std::max(s.y, s.x), segments);
    case MeshCache::Kind::Cylinder: return Mesh::Cylinder(0.5f * s.x, s.y, segments);
    case MeshCache::Kind::Cone: return Mesh::Cone(0.5f * s.x, s.y, segments);
  }
  return Mesh::Box(s);
}
}  // namespace

std::shared_ptr<Mesh> MeshCache::Shape(Kind kind, const glm::vec3& size, int segments, int rings) {
  const bool box = kind == Kind::Box;
  // Counts the kind does not use become 0, so a box asked for with 14 and with 20 segments is one
  // entry.
  const Key key{static_cast<int>(kind), size.x, size.y, size.z, box ? 0 : segments, kind == Kind::Sphere ? rings : 0};
  std::shared_ptr<Mesh>& slot = Meshes()[key];
  if (!slot) slot = Build(kind, size, segments, rings);
  return slot;
}

size_t MeshCache::Count() { return Meshes().size(); }

}  // namespace arena
