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
      polygon.first = static_cast<int>(corners_.size() / 3);
      if (poly.getType() == DT_POLYTYPE_GROUND) {
        polygon.count = poly.vertCount;
        for (int i = 0; i < poly.vertCount; ++i)
          corners_.insert(corners_.end(), &tile->verts[poly.verts[i] * 3],
                          &tile->verts[poly.verts[i] * 3] + 3);
        polygon.flat = IsFlat(*tile, poly, p, polygon.height);
      }
      polygons_.push_back(polygon);
    }
  }
}

const MeshPolygons::Polygon* MeshPolygons::Find(dtPolyRef ref) const {
  if (!ref) return nullptr;
  unsigned int salt = 0, it = 0, ip = 0;
  mesh_.decodePolyId(ref, salt, it, ip);
  if (it >= tiles_.size()) return nullptr;
  const Tile& tile = tiles_[it];
  if (tile.salt != salt || ip >= static_cast<unsigned int>(tile.count)) return nullptr;
  const Polygon& polygon = polygons_[static_cast<size_t>(tile.first) + ip];
  return polygon.count > 0 ? &polygon : nullptr;
}

bool MeshPolygons::Inside(const Polygon& polygon, const float* pt) const {
  return dtPointInPolygon(pt, &corners_[static_cast<size_t>(polygon.first) * 3], polygon.count);
}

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

// A surface move whose end is inside the polygon it starts on ends there, having visited that
// polygon only, which leaves the corridor's polygons as they are.
bool MoveWithinFirstPolygon(const MeshPolygons& polygons, const dtNavMeshQuery& query,
                            dtPathCorridor& corridor, const float* pos) {
  if (corridor.getPathCount() != 1) return false;
  const dtPolyRef ref = corridor.getFirstPoly();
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
  // The corridor sets its position only with a reset, which also moves the target.
  corridor.reset(ref, moved);
  corridor.setCorridor(target, &ref, 1);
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
