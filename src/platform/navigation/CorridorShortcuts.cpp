#include "platform/navigation/CorridorShortcuts.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

namespace vantle {

namespace {

constexpr float kCloseCorner = 0.01f;  // findCorners drops corners this near the position
constexpr int kLongestCopied = 256;    // corridors are no longer

// Every corner and detail point of the polygon at one height.
bool IsFlat(const dtMeshTile& tile, const dtPoly& poly, int index, float& height) {
  height = tile.verts[poly.verts[0] * 3 + 1];
  for (int i = 1; i < poly.vertCount; ++i)
    if (tile.verts[poly.verts[i] * 3 + 1] != height) return false;
  if (!tile.detailMeshes) return true;
  const dtPolyDetail& detail = tile.detailMeshes[index];
  for (int i = 0; i < detail.vertCount; ++i)
    if (tile.detailVerts[(detail.vertBase + static_cast<unsigned int>(i)) * 3 + 1] != height) return false;
  return true;
}

}  // namespace

MeshPolygons::MeshPolygons(const dtNavMesh& mesh) : mesh_(mesh) {
  tiles_.resize(static_cast<size_t>(mesh.getMaxTiles()));
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    Tile& entry = tiles_[static_cast<size_t>(t)];
    entry = {tile->salt, static_cast<int>(polygons_.size()), tile->header->polyCount};
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      Polygon polygon;
      polygon.first = static_cast<int>(corners_.size() / 2);
      if (poly.getType() == DT_POLYTYPE_GROUND) {
        polygon.count = poly.vertCount;
        for (int i = 0; i < poly.vertCount; ++i) {
          const float* corner = &tile->verts[poly.verts[i] * 3];
          corners_.insert(corners_.end(), {corner[0], corner[2]});
        }
        polygon.flat = IsFlat(*tile, poly, p, polygon.height);
        polygon.tile = tile;
        polygon.poly = &poly;
      }
      polygons_.push_back(polygon);
    }
  }
}

bool MeshPolygons::Portal(const Polygon& from, dtPolyRef to, float* left, float* right) {
  const dtMeshTile& tile = *from.tile;
  const dtPoly& poly = *from.poly;
  const dtLink* link = nullptr;
  for (unsigned int i = poly.firstLink; i != DT_NULL_LINK && !link; i = tile.links[i].next)
    if (tile.links[i].ref == to) link = &tile.links[i];
  if (!link) return false;
  const float* v0 = &tile.verts[poly.verts[link->edge] * 3];
  const float* v1 = &tile.verts[poly.verts[(link->edge + 1) % static_cast<int>(poly.vertCount)] * 3];
  dtVcopy(left, v0);
  dtVcopy(right, v1);
  // A link on a tile's border covers part of the edge.
  if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
    const float s = 1.0f / 255.0f;
    dtVlerp(left, v0, v1, link->bmin * s);
    dtVlerp(right, v0, v1, link->bmax * s);
  }
  return true;
}

namespace {

// The corner list findStraightPath fills: a corner on the last one replaces its flags and
// polygon; false once it is full or has its end.
struct CornerList {
  float* verts;
  unsigned char* flags;
  dtPolyRef* polys;
  int count = 0;

  bool Append(const float* pos, unsigned char flag, dtPolyRef ref) {
    if (count > 0 && dtVequal(&verts[(count - 1) * 3], pos)) {
      flags[count - 1] = flag;
      polys[count - 1] = ref;
      return true;
    }
    dtVcopy(&verts[count * 3], pos);
    flags[count] = flag;
    polys[count] = ref;
    ++count;
    return count < DT_CROWDAGENT_MAX_CORNERS && flag != DT_STRAIGHTPATH_END;
  }
};

// One side of the funnel: its corner, the polygon entered there (0 at the end) and the portal.
struct FunnelSide {
  float corner[3];
  dtPolyRef ref;
  int index;
};

enum class Pull { kOn, kRestart, kDone };

// Detour's string pulling over one portal's side `point`: the funnel narrows on this side
// (`sign` +1 for the left, -1 for the right), or the other side's corner becomes the apex and
// the pull restarts from its portal.
Pull PullSide(float* apex, int& apexIndex, FunnelSide& side, FunnelSide& other, const float* point,
              float sign, dtPolyRef entered, int& i, CornerList& out) {
  if (!(sign * dtTriArea2D(apex, side.corner, point) >= 0.0f)) return Pull::kOn;
  if (dtVequal(apex, side.corner) || sign * dtTriArea2D(apex, other.corner, point) < 0.0f) {
    dtVcopy(side.corner, point);
    side.ref = entered;
    side.index = i;
    return Pull::kOn;
  }
  dtVcopy(apex, other.corner);
  apexIndex = other.index;
  if (!out.Append(apex, other.ref ? 0 : DT_STRAIGHTPATH_END, other.ref)) return Pull::kDone;
  dtVcopy(side.corner, apex);
  dtVcopy(other.corner, apex);
  side.index = other.index = apexIndex;
  i = apexIndex;
  return Pull::kRestart;
}

// findStraightPath from `start` to `end` over the corridor's portals, without the clamps of its
// ends (both are inside their polygons) or off-mesh links (the polygons are ground ones). False
// where a polygon or portal is missing, for Detour to handle.
bool PullString(const MeshPolygons& polygons, const dtPolyRef* path, int count, const float* start,
                const float* end, CornerList& out) {
  if (!out.Append(start, DT_STRAIGHTPATH_START, path[0])) return true;
  float apex[3];
  dtVcopy(apex, start);
  int apexIndex = 0;
  FunnelSide left{{start[0], start[1], start[2]}, path[0], 0};
  FunnelSide right = left;
  for (int i = 0; i < count; ++i) {
    float portalLeft[3], portalRight[3];
    if (i + 1 < count) {
      const MeshPolygons::Polygon* from = polygons.Find(path[i]);
      if (!from || !polygons.Find(path[i + 1]) ||
          !MeshPolygons::Portal(*from, path[i + 1], portalLeft, portalRight))
        return false;
      // Starting really close to the first portal: past it.
      float t;
      if (i == 0 && dtDistancePtSegSqr2D(apex, portalLeft, portalRight, t) < dtSqr(0.001f)) continue;
    } else {
      dtVcopy(portalLeft, end);
      dtVcopy(portalRight, end);
    }
    const dtPolyRef entered = i + 1 < count ? path[i + 1] : 0;
    Pull pull = PullSide(apex, apexIndex, right, left, portalRight, -1.0f, entered, i, out);
    if (pull == Pull::kOn) pull = PullSide(apex, apexIndex, left, right, portalLeft, 1.0f, entered, i, out);
    if (pull == Pull::kDone) return true;
  }
  out.Append(end, DT_STRAIGHTPATH_END, 0);
  return true;
}

}  // namespace

// With both ends inside the polygon, the straight path is the position then the target (the
// boundary clamps of findStraightPath leave inside points as they are); findCorners drops the
// position as too near itself, and the target too when it is as near.
bool CornersWithinOnePolygon(const MeshPolygons& polygons, dtCrowdAgent& ag) {
  const dtPathCorridor& corridor = ag.corridor;
  if (corridor.getPathCount() != 1) return false;
  const MeshPolygons::Polygon* polygon = polygons.Find(corridor.getFirstPoly());
  if (!polygon || !polygons.Inside(*polygon, corridor.getPos()) ||
      !polygons.Inside(*polygon, corridor.getTarget()))
    return false;
  ag.ncorners = 0;
  if (dtVdist2DSqr(corridor.getTarget(), corridor.getPos()) > dtSqr(kCloseCorner)) {
    dtVcopy(ag.cornerVerts, corridor.getTarget());
    ag.cornerFlags[0] = DT_STRAIGHTPATH_END;
    ag.cornerPolys[0] = 0;
    ag.ncorners = 1;
  }
  return true;
}

bool CornersAlongCorridor(const MeshPolygons& polygons, dtCrowdAgent& ag) {
  const dtPathCorridor& corridor = ag.corridor;
  const int count = corridor.getPathCount();
  if (count < 2) return false;
  const dtPolyRef* path = corridor.getPath();
  const MeshPolygons::Polygon* first = polygons.Find(path[0]);
  const MeshPolygons::Polygon* last = polygons.Find(path[count - 1]);
  if (!first || !last || !polygons.Inside(*first, corridor.getPos()) ||
      !polygons.Inside(*last, corridor.getTarget()))
    return false;
  CornerList corners{ag.cornerVerts, ag.cornerFlags, ag.cornerPolys};
  if (!PullString(polygons, path, count, corridor.getPos(), corridor.getTarget(), corners)) return false;
  // findCorners drops the corners as near the position as the position itself, one at a time.
  int& n = ag.ncorners = corners.count;
  while (n > 0 && !(dtVdist2DSqr(ag.cornerVerts, corridor.getPos()) > dtSqr(kCloseCorner))) {
    --n;
    std::copy(ag.cornerVerts + 3, ag.cornerVerts + 3 + n * 3, ag.cornerVerts);
    std::copy(ag.cornerFlags + 1, ag.cornerFlags + 1 + n, ag.cornerFlags);
    std::copy(ag.cornerPolys + 1, ag.cornerPolys + 1 + n, ag.cornerPolys);
  }
  return true;
}

// A surface move whose end is inside the polygon it starts on ends there, having visited that
// polygon only, which leaves the corridor's polygons as they are, unless the path comes back to
// that polygon later (the merge would then cut the loop out).
bool MoveWithinFirstPolygon(const MeshPolygons& polygons, const dtNavMeshQuery& query,
                            dtPathCorridor& corridor, const float* pos) {
  const int count = corridor.getPathCount();
  if (count < 1 || count > kLongestCopied) return false;
  const dtPolyRef ref = corridor.getFirstPoly();
  const dtPolyRef* path = corridor.getPath();
  if (std::find(path + 1, path + count, ref) != path + count) return false;
  const MeshPolygons::Polygon* polygon = polygons.Find(ref);
  if (!polygon || !polygons.Inside(*polygon, pos)) return false;
  float moved[3];
  dtVcopy(moved, pos);
  float height = corridor.getPos()[1];
  if (polygon->flat)
    height = polygon->height;
  else
    query.getPolyHeight(ref, moved, &height);
  moved[1] = height;
  float target[3];
  dtVcopy(target, corridor.getTarget());
  dtPolyRef kept[kLongestCopied];
  std::copy(path, path + count, kept);
  // The corridor sets its position only with a reset, which also moves the target.
  corridor.reset(ref, moved);
  corridor.setCorridor(target, kept, count);
  return true;
}

bool MoveTargetWithinLastPolygon(const MeshPolygons& polygons, dtPathCorridor& corridor, const float* pos) {
  const int count = corridor.getPathCount();
  if (count < 1 || count > kLongestCopied) return false;
  const MeshPolygons::Polygon* polygon = polygons.Find(corridor.getLastPoly());
  if (!polygon || !polygons.Inside(*polygon, pos)) return false;
  dtPolyRef path[kLongestCopied];
  std::copy(corridor.getPath(), corridor.getPath() + count, path);
  corridor.setCorridor(pos, path, count);
  return true;
}

}  // namespace vantle
