#pragma once
// A navigation mesh built from static geometry in one tile (voxelise, regions, contours,
// polygons, detail mesh), and queries on it. Every walkable polygon carries the walk flag,
// so every query filter reaches it. Owned by the NavigationWorld; game code reaches it
// through NavigationWorld::Mesh() for queries and debug pictures.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshInput.h"

namespace arena {

struct NavMeshData;

class NavMesh {
 public:
  // Polygon flag of every walkable polygon.
  static constexpr unsigned short kWalkFlag = 1;

  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh. False (and an empty mesh, with `error` set) when the input is empty,
  // the settings are out of range, the arena is too large for one tile or a stage fails.
  bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::string* error = nullptr);
  void Clear();
  bool Empty() const;
  int PolygonCount() const;

  // The nearest point on the mesh within a box of halfExtents around p.
  bool FindNearest(const glm::vec3& p, glm::vec3& onMesh, const glm::vec3& halfExtents = glm::vec3(2, 4, 2)) const;
  // The corners of the shortest path (start and end included). False when either end is
  // off the mesh; a partial path (end unreachable) ends at the nearest reachable point and
  // returns true with *partial set.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                bool* partial = nullptr) const;
  // Adds every polygon's edges to DebugDraw (outer edges brighter), lifted by `lift`.
  void DrawDebug(float lift = 0.05f) const;

  NavMeshData* Data() const { return data_.get(); }  // platform/nav internal

 private:
  std::unique_ptr<NavMeshData> data_;
};

}  // namespace arena
