#pragma once
// Private to platform/nav: the Detour objects behind a NavMesh.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace arena {

struct NavMeshData {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
  // The polygon nearest to p whose nearest point lies within halfExtents of p (0 if none);
  // that point goes to `nearest`.
  dtPolyRef Nearest(const float* p, const float* halfExtents, float* nearest) const;
  NavMeshData();
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;
};

}  // namespace arena
