#include "platform/navigation/CorridorShortcuts.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

namespace vantle {

namespace {

constexpr float kCloseCorner = 0.01f;  // findCorners drops corners this near the position
constexpr int kLongestCopied = 256;    // corridors are no longer

// `pt` is inside the polygon by the crossing test Detour's surface moves and boundary tests use.
bool Inside(const dtNavMesh& mesh, dtPolyRef ref, const float* pt) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return false;
  if (poly->getType() != DT_POLYTYPE_GROUND) return false;
  float verts[DT_VERTS_PER_POLYGON * 3];
  const int count = poly->vertCount;
  for (int i = 0; i < count; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
  return dtPointInPolygon(pt, verts, count);
}

}  // namespace

// With both ends inside the polygon, the straight path is the position then the target (the
// boundary clamps of findStraightPath leave inside points as they are); findCorners drops the
// position as too near itself, and the target too when it is as near.
bool CornersWithinOnePolygon(const dtNavMesh& mesh, dtCrowdAgent& ag) {
  const dtPathCorridor& corridor = ag.corridor;
  if (corridor.getPathCount() != 1) return false;
  const dtPolyRef ref = corridor.getFirstPoly();
  if (!Inside(mesh, ref, corridor.getPos()) || !Inside(mesh, ref, corridor.getTarget())) return false;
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
bool MoveWithinFirstPolygon(const dtNavMesh& mesh, const dtNavMeshQuery& query, dtPathCorridor& corridor,
                            const float* pos) {
  if (corridor.getPathCount() != 1) return false;
  const dtPolyRef ref = corridor.getFirstPoly();
  if (!Inside(mesh, ref, pos)) return false;
  float moved[3];
  dtVcopy(moved, pos);
  float height = corridor.getPos()[1];
  query.getPolyHeight(ref, moved, &height);
  moved[1] = height;
  float target[3];
  dtVcopy(target, corridor.getTarget());
  // The corridor sets its position only with a reset, which also moves the target.
  corridor.reset(ref, moved);
  corridor.setCorridor(target, &ref, 1);
  return true;
}

bool MoveTargetWithinLastPolygon(const dtNavMesh& mesh, dtPathCorridor& corridor, const float* pos) {
  const int count = corridor.getPathCount();
  if (count < 1 || count > kLongestCopied || !Inside(mesh, corridor.getLastPoly(), pos)) return false;
  dtPolyRef path[kLongestCopied];
  std::copy(corridor.getPath(), corridor.getPath() + count, path);
  corridor.setCorridor(pos, path, count);
  return true;
}

}  // namespace vantle
