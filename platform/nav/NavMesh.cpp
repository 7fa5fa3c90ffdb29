/*
 * Builds a single-tile Detour navigation mesh from triangles, then answers nearest-point and path
 * queries on it and draws its edges. Build checks the input, turns the settings into voxel units,
 * runs the Recast stages in BuildPolygons and packs their result for Detour. The finished data
 * reaches data_ only at the end, so a failed build leaves the mesh empty and queries on it return
 * false. FindNearest and FindPath both snap their points through NavMeshData::Nearest and share
 * the filter and query object stored beside the mesh.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/core/DebugDraw.h"
#include "platform/nav/NavMeshData.h"

namespace arena {
namespace {

// Node pool of one path search; a search that runs out ends at the best polygon reached so far.
constexpr int kMaxQueryNodes = 4096;
// Caps both the polygon corridor and the corner list in FindPath, whose buffers live on the stack.
constexpr int kMaxPathPolys = 256;
// Detour's own limit per polygon; dtCreateNavMeshData refuses a larger value.
constexpr int kMaxVertsPerPoly = 6;
// One tile holds at most 65535 vertices; past about 2000 cells a side the build refuses.
constexpr int kMaxCellsPerSide = 2000;

// Owns the intermediate Recast structures of one build.
struct RecastBuild {
  rcContext ctx{false};
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // The pointers start null and the Recast free functions accept null, so an early return from any
  // stage frees just what was allocated.
  ~RecastBuild() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Always returns false, so a failing step can report and leave in one statement; error may be
// null.
bool Fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

// NaN fails both slope comparisons, so the slope needs no isfinite test. Cell sizes must be above
// zero because MakeConfig divides by them.
bool SettingsValid(const NavMeshBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
  auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
  return positive(s.cellSize) && positive(s.cellHeight) && positive(s.agentHeight) && nonNegative(s.agentRadius) &&
         nonNegative(s.agentMaxClimb) && s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f &&
         nonNegative(s.regionMinSize) && nonNegative(s.regionMergeSize) && nonNegative(s.edgeMaxLength) &&
         nonNegative(s.edgeMaxError) && nonNegative(s.detailSampleDistance) && nonNegative(s.detailSampleMaxError);
}

rcConfig MakeConfig(const NavMeshBuildSettings& s, const float* bmin, const float* bmax) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Clearance and radius round up and climb rounds down, so voxel rounding errs towards the
  // stricter side. With the defaults, radius 0.5 / 0.3 = 1.67 becomes 2 cells (0.6 m), and climb
  // 0.6 / 0.2 becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Recast wants an area in cells, the settings give a side length: 8 becomes 64 cells, and the
  // merge size 20 becomes 400.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  // Zero turns off the extra height samples; the default 6 cells gives 0.3 * 6 = 1.8 m between
  // samples.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Voxelises the triangles and builds the polygon and detail meshes.
bool BuildPolygons(RecastBuild& b, const rcConfig& cfg, const NavMeshInput& input, std::string* error) {
  const float* verts = input.Vertices().data();
  const int* tris = input.Triangles().data();
  const int nv = input.VertexCount(), nt = input.TriangleCount();
  b.solid = rcAllocHeightfield();
  if (!b.solid || !rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail(error, "cannot allocate the voxel field");
  // Zero is RC_NULL_AREA. The marking step writes only triangles within the slope limit, so
  // steeper ones stay unwalkable.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  if (!rcRasterizeTriangles(&b.ctx, verts, nv, tris, areas.data(), nt, *b.solid, cfg.walkableClimb))
    return Fail(error, "cannot rasterise the geometry");
  // This filter can make low obstacles walkable again, so it runs before the ledge and headroom
  // filters, which then have the last word.
  rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);
  b.compact = rcAllocCompactHeightfield();
  if (!b.compact || !rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact))
    return Fail(error, "cannot build the compact field");
  // Erosion comes first, so regions form only where the agent's centre may stand. The regions in
  // turn need the distance field. The border size is 0 because the tile has no neighbours.
  if (!rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.compact) || !rcBuildDistanceField(&b.ctx, *b.compact) ||
      !rcBuildRegions(&b.ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail(error, "cannot build the walkable regions");
  b.contours = rcAllocContourSet();
  if (!b.contours || !rcBuildContours(&b.ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
    return Fail(error, "cannot trace the region contours");
  b.polys = rcAllocPolyMesh();
  if (!b.polys || !rcBuildPolyMesh(&b.ctx, *b.contours, cfg.maxVertsPerPoly, *b.polys))
    return Fail(error, "cannot build the polygons");
  b.detail = rcAllocPolyMeshDetail();
  if (!b.detail ||
      !rcBuildPolyMeshDetail(&b.ctx, *b.polys, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail))
    return Fail(error, "cannot build the detail mesh");
  return true;
}

}  // namespace

dtPolyRef NavMeshData::Nearest(const float* p, const float* halfExtents, float* nearest) const {
  dtPolyRef ref = 0;
  // A search that finds no polygon still succeeds, with ref 0 and nearest unwritten, so ref is
  // tested before nearest is read.
  if (!query || dtStatusFailed(query->findNearestPoly(p, halfExtents, &filter, &ref, nearest)) || !ref) return 0;
  // The search box picks polygons by their bounds; the point itself must be inside it too.
  for (int i = 0; i < 3; ++i)
    if (std::abs(nearest[i] - p[i]) > halfExtents[i] + 1e-4f) return 0;
  return ref;
}

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() {
  // The query points into the mesh, so it goes first. Either may be null after a build that
  // stopped halfway.
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

NavMesh::NavMesh() = default;
// Defined here because unique_ptr needs the complete NavMeshData to delete it, and the header only
// declares that type.
NavMesh::~NavMesh() = default;

void NavMesh::Clear() { data_.reset(); }
bool NavMesh::Empty() const { return !data_; }
int NavMesh::PolygonCount() const { return data_ ? data_->polygons : 0; }

bool NavMesh::Build(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::string* error) {
  // Pointers obtained earlier from Data() are invalid from here on, even if this build fails.
  Clear();
  if (input.Empty()) return Fail(error, "no walkable geometry");
  if (!SettingsValid(settings)) return Fail(error, "navigation mesh settings out of range");
  float bmin[3], bmax[3];
  rcCalcBounds(input.Vertices().data(), input.VertexCount(), bmin, bmax);
  // Must precede MakeConfig, which converts the extents to int.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(bmin[i]) || !std::isfinite(bmax[i])) return Fail(error, "geometry has non-finite points");
  const rcConfig cfg = MakeConfig(settings, bmin, bmax);
  // With the default 0.3 m cells the limit is about 600 m a side.
  if (cfg.width > kMaxCellsPerSide || cfg.height > kMaxCellsPerSide) return Fail(error, "arena too large for one tile");
  if (cfg.width < 1 || cfg.height < 1) return Fail(error, "geometry has no horizontal extent");
  RecastBuild b;
  if (!BuildPolygons(b, cfg, input, error)) return false;
  if (b.polys->npolys == 0) return Fail(error, "no walkable surface");
  // The query filter set below passes only polygons that carry kWalkFlag; one left at 0 would be
  // invisible to every search.
  for (int i = 0; i < b.polys->npolys; ++i) b.polys->flags[i] = b.polys->areas[i] != RC_NULL_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = b.polys->verts;
  params.vertCount = b.polys->nverts;
  params.polys = b.polys->polys;
  params.polyAreas = b.polys->areas;
  params.polyFlags = b.polys->flags;
  params.polyCount = b.polys->npolys;
  params.nvp = b.polys->nvp;
  params.detailMeshes = b.detail->meshes;
  params.detailVerts = b.detail->verts;
  params.detailVertsCount = b.detail->nverts;
  params.detailTris = b.detail->tris;
  params.detailTriCount = b.detail->ntris;
  // These three are in metres, unlike the cell counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, b.polys->bmin);
  rcVcopy(params.bmax, b.polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navSize)) return Fail(error, "cannot pack the navigation data");
  auto data = std::make_unique<NavMeshData>();
  data->mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh owns navData once init succeeds; until then it must be freed
  // here.
  if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navSize, DT_TILE_FREE_DATA))) {
    dtFree(navData);
    return Fail(error, "cannot initialise the navigation mesh");
  }
  data->query = dtAllocNavMeshQuery();
  if (!data->query || dtStatusFailed(data->query->init(data->mesh, kMaxQueryNodes)))
    return Fail(error, "cannot initialise the navigation queries");
  data->filter.setIncludeFlags(kWalkFlag);
  data->filter.setExcludeFlags(0);
  data->polygons = b.polys->npolys;
  data_ = std::move(data);
  return true;
}

// onMesh is left untouched when this returns false.
bool NavMesh::FindNearest(const glm::vec3& p, glm::vec3& onMesh, const glm::vec3& halfExtents) const {
  if (!data_) return false;
  float nearest[3];
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  if (!data_->Nearest(&p.x, extents, nearest)) return false;
  onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
  return true;
}

// Snaps both ends to the mesh, finds a corridor of polygons between them, then pulls it tight into
// corners. Though const, each search writes to the shared query object, so calls must not overlap
// across threads. On false, corners is empty and *partial is not written.
bool NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                       bool* partial) const {
  corners.clear();
  if (!data_) return false;
  const float extents[3] = {2, 4, 2};
  float start[3], end[3];
  dtNavMeshQuery& q = *data_->query;
  const dtPolyRef startRef = data_->Nearest(&from.x, extents, start);
  const dtPolyRef endRef = data_->Nearest(&to.x, extents, end);
  if (!startRef || !endRef) return false;
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  const dtStatus status = q.findPath(startRef, endRef, start, end, &data_->filter, path, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  float target[3];
  rcVcopy(target, end);
  // The corridor stopped short, so the goal moves to the point of its last polygon closest to the
  // wanted end.
  if (path[count - 1] != endRef) q.closestPointOnPoly(path[count - 1], end, target, nullptr);
  // The second test catches a route cut by the buffer: of 300 polygons the first 256 are kept, and
  // the last of those is not endRef.
  if (partial) *partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != endRef;
  float straight[kMaxPathPolys * 3];
  int n = 0;
  q.findStraightPath(start, target, path, count, straight, nullptr, nullptr, &n, kMaxPathPolys);
  for (int i = 0; i < n; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  // A start and target that coincide give a single corner, which still counts as a path.
  return n > 0;
}

void NavMesh::DrawDebug(float lift) const {
  if (!data_ || !DebugDraw::Enabled()) return;
  const glm::vec4 inner(0.1f, 0.75f, 1.0f, 0.55f);
  const glm::vec4 outer(0.1f, 0.35f, 1.0f, 1.0f);
  const dtNavMesh& mesh = *data_->mesh;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // Unused tile slots have no header.
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      // neis[j] is 0 on an outer edge, otherwise the neighbour's index plus one. For polygon 5, a
      // value of 3 means neighbour 2, which has already drawn that edge.
      for (int j = 0; j < poly.vertCount; ++j) {
        const int k = (j + 1) % poly.vertCount;
        // Shared edges appear in both polygons: draw them once.
        if (poly.neis[j] != 0 && (poly.neis[j] & DT_EXT_LINK) == 0 && static_cast<int>(poly.neis[j]) - 1 < i) continue;
        const float* a = &tile->verts[poly.verts[j] * 3];
        const float* b = &tile->verts[poly.verts[k] * 3];
        DebugDraw::AddLine({a[0], a[1] + lift, a[2]}, {b[0], b[1] + lift, b[2]}, poly.neis[j] == 0 ? outer : inner);
      }
    }
  }
}

}  // namespace arena
