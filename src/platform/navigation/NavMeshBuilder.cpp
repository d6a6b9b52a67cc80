/*
 * Turns a scene's boxes into a Detour mesh in two separate phases. CollectNavGeometry walks the
 * object tree and copies matrices and sizes into a plain NavGeometry; BuildNavMesh then works from
 * that value alone and never touches the scene. The build is a chain in which each stage needs the
 * result of the one before: triangles, grid settings, voxels, obstacle cuts, polygons, Detour
 * data. A stage that fails returns null or an empty result, which BuildNavMesh turns into a null
 * mesh. Smart pointers hold the Recast objects, so an early return frees them.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/navigation/NavMeshSurface.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"

namespace vantle {

// Defined here because deleting needs the Detour headers, while our own header only
// forward-declares these types.
void DetourDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void DetourDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
void DetourDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void DetourDeleter::operator()(dtObstacleAvoidanceQuery* query) const { dtFreeObstacleAvoidanceQuery(query); }

namespace {

// Recast objects come from rcAlloc functions, so plain delete must not be used on them.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

constexpr unsigned short kWalkableFlag = 1;
// Detour refuses polygons with more than DT_VERTS_PER_POLYGON (6) vertices, so this cannot be
// raised alone.
constexpr int kVertsPerPoly = 6;

// Recast reports failures through its context; pass them on to the log.
class BuildLog : public rcContext {
 public:
  BuildLog() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR) Log::Error("Navigation mesh: {}", std::string_view(message, length));
  }
};

// Visits a parent before its children. An inactive object ends the recursion, so its whole subtree
// is left out even where the children are active themselves.
void Collect(const GameObject& object, NavGeometry& out) {
  if (object.IsDestroyed() || !object.activeSelf()) return;
  for (NavMeshSurface* surface : object.GetComponents<NavMeshSurface>()) {
    if (!surface->enabled()) continue;
    // The first surface found sets the build settings.
    if (out.surfaces.empty()) {
      // Both values are kept above zero: cellSize is a divisor in MakeConfig, and a positive
      // radius rounds up to at least one voxel of erosion.
      out.settings.agentRadius = std::max(surface->agentRadius, 0.01f);
      out.settings.cellSize = std::clamp(surface->cellSize, 0.05f, 1.0f);
    }
    out.surfaces.push_back({object.transform().localToWorldMatrix(), surface->center, surface->size});
  }
  for (NavMeshObstacle* obstacle : object.GetComponents<NavMeshObstacle>())
    if (obstacle->enabled())
      out.obstacles.push_back({object.transform().localToWorldMatrix(), obstacle->center, obstacle->size});
  for (const Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}

// Each sign is -1 or 1 and picks a side of the box. With center 0 and size (10, 0, 10), the signs
// (-1, 1, 1) give (-5, 0, 5) before the matrix is applied.
glm::vec3 Corner(const NavBox& box, float sx, float sy, float sz) {
  const glm::vec3 local = box.center + 0.5f * box.size * glm::vec3(sx, sy, sz);
  return glm::vec3(box.toWorld * glm::vec4(local, 1));
}

// The surfaces' top faces as a triangle soup.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
};

Soup TopFaces(const std::vector<NavBox>& surfaces) {
  Soup soup;
  for (const NavBox& box : surfaces) {
    const int base = static_cast<int>(soup.verts.size() / 3);
    for (const glm::vec3 c :
         {Corner(box, -1, 1, -1), Corner(box, 1, 1, -1), Corner(box, 1, 1, 1), Corner(box, -1, 1, 1)})
      soup.verts.insert(soup.verts.end(), {c.x, c.y, c.z});
    // Indices are offset by the vertices already stored: the second box has base 4 and adds 4 6 5
    // and 4 7 6. This winding makes the normals point up for an upright box.
    soup.tris.insert(soup.tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return soup;
}

// Twice the signed area of o, a, b on the ground plane: positive when the path turns from +x
// towards +z, zero when the points are in line or coincide.
float Cross(const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Convex hull of the box's corners seen from above (monotone chain), so a box turned any
// way still cuts out exactly its footprint.
std::vector<glm::vec3> Footprint(const NavBox& box, float& low, float& high) {
  std::vector<glm::vec3> corners;
  // The three low bits of i pick the sides, so i = 5 is the corner (1, -1, 1).
  for (int i = 0; i < 8; ++i) corners.push_back(Corner(box, i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  low = high = corners[0].y;
  // The hull ignores height, so the vertical range is taken from all eight corners here.
  for (const glm::vec3& c : corners) low = std::min(low, c.y), high = std::max(high, c.y);
  // The chain needs this order. It also puts corners that share x and z, such as the top and
  // bottom of an upright box, side by side, where the zero cross product drops the repeats.
  std::sort(corners.begin(), corners.end(),
            [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  std::vector<glm::vec3> hull(2 * corners.size());
  size_t k = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
    hull[k++] = corners[i];
  }
  // The way back along the other side. Starting `lower` at k + 1 protects the first chain's last
  // point from being popped.
  for (size_t i = corners.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], corners[i - 1]) <= 0) --k;
    hull[k++] = corners[i - 1];
  }
  // The walk ends on the point it began with, so that repeat is dropped; an upright box leaves
  // four points.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

rcConfig MakeConfig(const NavBuildSettings& s, const Soup& soup) {
  rcConfig config{};
  config.cs = s.cellSize;
  config.ch = s.cellHeight;
  config.walkableSlopeAngle = 50;
  // Metres become voxels, rounded to the cautious side: headroom and radius up, climb down. The
  // defaults give 20, 4 and 3, so a 0.5 m radius really erodes 0.6 m.
  config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  config.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  config.maxEdgeLen = static_cast<int>(12 / s.cellSize);
  config.maxSimplificationError = 1.3f;
  // Counted in cells, so the real area shrinks with the square of cellSize: 64 cells are 2.56 m²
  // at 0.2 m but 0.16 m² at 0.05 m.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = kVertsPerPoly;
  config.detailSampleDist = s.cellSize * 6;
  config.detailSampleMaxError = s.cellHeight;
  // Only the surfaces set the bounds; an obstacle beyond them does not enlarge the grid.
  rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), config.bmin, config.bmax);
  // Room below the ground for rounding and above it for the agents' headroom.
  config.bmin[1] -= 1;
  config.bmax[1] += s.agentHeight + 1;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  return config;
}

RecastPtr<rcCompactHeightfield> Voxelize(BuildLog& log, const rcConfig& config, const Soup& soup) {
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&log, *solid, config.width, config.height, config.bmin, config.bmax,
                                     config.cs, config.ch))
    return nullptr;
  const int triangles = static_cast<int>(soup.tris.size() / 3);
  // Surfaces are walkable by declaration, whatever their slope.
  const std::vector<unsigned char> areas(static_cast<size_t>(triangles), RC_WALKABLE_AREA);
  if (!rcRasterizeTriangles(&log, soup.verts.data(), static_cast<int>(soup.verts.size() / 3),
                            soup.tris.data(), areas.data(), triangles, *solid, config.walkableClimb))
    return nullptr;
  // This filter can make spans walkable and the next two only clear them, so running it later
  // could undo their work.
  rcFilterLowHangingWalkableObstacles(&log, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&log, config.walkableHeight, config.walkableClimb, *solid);
  // Clears ground without enough headroom, such as a surface lying 1.5 m below another when agents
  // need 2 m.
  rcFilterWalkableLowHeightSpans(&log, config.walkableHeight, *solid);
  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact ||
      !rcBuildCompactHeightfield(&log, config.walkableHeight, config.walkableClimb, *solid, *compact))
    return nullptr;
  return compact;
}

// Obstacles are cut out before erosion, so the agent radius is kept from them too.
void CutObstacles(BuildLog& log, const NavGeometry& geometry, rcCompactHeightfield& compact) {
  for (const NavBox& box : geometry.obstacles) {
    float low = 0, high = 0;
    const std::vector<glm::vec3> hull = Footprint(box, low, high);
    // An upright box with no width or no depth collapses to a line of two points and cuts nothing.
    if (hull.size() < 3) continue;
    std::vector<float> verts;
    for (const glm::vec3& v : hull) verts.insert(verts.end(), {v.x, v.y, v.z});
    // Lowering the bottom by a step catches boxes that hover slightly: one starting 0.3 m above
    // ground at 0 is cut from -0.1 up. Ground higher than the box's top stays walkable.
    rcMarkConvexPolyArea(&log, verts.data(), static_cast<int>(hull.size()), low - geometry.settings.maxClimb,
                         high, RC_NULL_AREA, compact);
  }
}

// Either both are set or, after a failed step, both are null. The detail mesh is indexed by the
// polygons of `mesh`, so they belong together.
struct Polygons {
  RecastPtr<rcPolyMesh> mesh;
  RecastPtr<rcPolyMeshDetail> detail;
};

Polygons Polygonize(BuildLog& log, const rcConfig& config, rcCompactHeightfield& compact) {
  // The order is fixed: distances must be measured on the eroded area, and the regions are grown
  // from those distances. The 0 is the border size, as a single tile has no neighbours to overlap.
  if (!rcErodeWalkableArea(&log, config.walkableRadius, compact) || !rcBuildDistanceField(&log, compact) ||
      !rcBuildRegions(&log, compact, 0, config.minRegionArea, config.mergeRegionArea))
    return {};
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&log, compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
    return {};
  Polygons out{RecastPtr<rcPolyMesh>(rcAllocPolyMesh()),
               RecastPtr<rcPolyMeshDetail>(rcAllocPolyMeshDetail())};
  if (!out.mesh || !out.detail || !rcBuildPolyMesh(&log, *contours, config.maxVertsPerPoly, *out.mesh) ||
      !rcBuildPolyMeshDetail(&log, *out.mesh, compact, config.detailSampleDist, config.detailSampleMaxError,
                             *out.detail))
    return {};
  return out;
}

DetourPtr<dtNavMesh> ToDetour(const rcConfig& config, const NavBuildSettings& s, Polygons& polygons) {
  rcPolyMesh& mesh = *polygons.mesh;
  // With flags 0 Detour's default filter would reject every polygon.
  for (int i = 0; i < mesh.npolys; ++i) mesh.flags[i] = mesh.areas[i] != RC_NULL_AREA ? kWalkableFlag : 0;
  dtNavMeshCreateParams params{};
  // The params only borrow Recast's arrays; dtCreateNavMeshData copies them into its own block, so
  // `polygons` may be freed afterwards.
  params.verts = mesh.verts;
  params.vertCount = mesh.nverts;
  params.polys = mesh.polys;
  params.polyAreas = mesh.areas;
  params.polyFlags = mesh.flags;
  params.polyCount = mesh.npolys;
  params.nvp = mesh.nvp;
  params.detailMeshes = polygons.detail->meshes;
  params.detailVerts = polygons.detail->verts;
  params.detailVertsCount = polygons.detail->nverts;
  params.detailTris = polygons.detail->tris;
  params.detailTriCount = polygons.detail->ntris;
  // These three are in metres, unlike their voxel-count namesakes in rcConfig.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, mesh.bmin);
  rcVcopy(params.bmax, mesh.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
  DetourPtr<dtNavMesh> navMesh(dtAllocNavMesh());
  if (!navMesh) {
    dtFree(data);
    return nullptr;
  }
  // Once added as its tile the mesh owns the data (DT_TILE_FREE_DATA); a failed init did not take it.
  if (dtStatusFailed(navMesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  return navMesh;
}

}  // namespace

NavGeometry CollectNavGeometry(Scene scene) {
  NavGeometry geometry;
  for (const GameObject* root : scene.GetRootGameObjects()) Collect(*root, geometry);
  return geometry;
}

DetourPtr<dtNavMesh> BuildNavMesh(const NavGeometry& geometry) {
  // Must come first: rcCalcBounds reads the first vertex without checking that there is one.
  if (geometry.surfaces.empty()) return nullptr;
  BuildLog log;
  const Soup soup = TopFaces(geometry.surfaces);
  const rcConfig config = MakeConfig(geometry.settings, soup);
  RecastPtr<rcCompactHeightfield> compact = Voxelize(log, config, soup);
  if (!compact) return nullptr;
  CutObstacles(log, geometry, *compact);
  Polygons polygons = Polygonize(log, config, *compact);
  // A null mesh means a step failed; zero polygons means cuts and erosion used up the ground. A
  // surface 1 m wide is 5 cells at 0.2 m, and losing 3 from each side leaves none.
  if (!polygons.mesh || polygons.mesh->npolys == 0) {
    Log::Error("Navigation mesh: nothing is left walkable");
    return nullptr;
  }
  return ToDetour(config, geometry.settings, polygons);
}

}  // namespace vantle
