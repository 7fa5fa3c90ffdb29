#pragma once
// Procedural shapes shared by every renderer that shows the same shape at the same size:
// a template copied a hundred times builds its meshes once. A mesh from the cache is shared,
// so it must not be changed (Append, SetColor, Clear): make a copy of it to change it.
// Main thread only; meshes are plain data and outlive every world.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace arena {

class MeshCache {
 public:
  enum class Kind { Box, Sphere, Capsule, Cylinder, Cone };
  // size: the box's edges; for the round shapes x is the diameter and y the height (a
  // capsule is at least as tall as it is wide). segments/rings as Mesh's shapes take them.
  static std::shared_ptr<Mesh> Shape(Kind kind, const glm::vec3& size, int segments = 14, int rings = 9);
  static size_t Count();  // distinct meshes built so far
};

}  // namespace arena
