#pragma once
// Shortcuts for the corridor work the crowd does for every agent every step, in the common cases:
// the agent walking within the polygon it stands on, the end of its path moving within the
// path's last polygon, and the corners ahead of a corridor whose ends lie inside its end
// polygons. Each gives exactly what Detour's own operation gives there, without its searches
// and reference checks; each returns false where it does not apply (an end outside its polygon,
// a corridor that loops back), for the caller to run Detour's.

#include <DetourCrowd.h>

#include <vector>

namespace vantle {

// The ground polygons of a mesh, copied out once, so that the shortcuts' point-in-polygon tests
// skip Detour's reference checks, and a flat polygon's height (every corner and detail point at
// one height, which is what the surface lookup then gives anywhere in it) is known.
class MeshPolygons {
 public:
  struct Polygon {
    int first = 0;  // into corners()
    int count = 0;
    bool flat = false;
    float height = 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
  };

  explicit MeshPolygons(const dtNavMesh& mesh);
  // The polygon of `ref`, or nullptr when it is not a ground polygon of this mesh.
  const Polygon* Find(dtPolyRef ref) const;
  // `pt` is inside by the crossing test Detour's surface moves and boundary clamps use.
  bool Inside(const Polygon& polygon, const float* pt) const;
  // dtNavMeshQuery::getPortalPoints from one ground polygon to the next; false when they are
  // not linked.
  static bool Portal(const Polygon& from, dtPolyRef to, float* left, float* right);

 private:
  struct Tile {
    unsigned int salt = 0;
    int first = 0;  // into polygons_
    int count = 0;
  };

  const dtNavMesh& mesh_;
  std::vector<Tile> tiles_;  // by tile index
  std::vector<Polygon> polygons_;
  std::vector<float> corners_;  // x, z of each polygon's corners in turn
};

inline const MeshPolygons::Polygon* MeshPolygons::Find(dtPolyRef ref) const {
  if (!ref) return nullptr;
  unsigned int salt = 0, it = 0, ip = 0;
  mesh_.decodePolyId(ref, salt, it, ip);
  if (it >= tiles_.size()) return nullptr;
  const Tile& tile = tiles_[it];
  if (tile.salt != salt || ip >= static_cast<unsigned int>(tile.count)) return nullptr;
  const Polygon& polygon = polygons_[static_cast<size_t>(tile.first) + ip];
  return polygon.count > 0 ? &polygon : nullptr;
}

// dtPointInPolygon's crossing test, with its arithmetic, on the ground corners alone: it is run
// for every agent several times a step, and Detour's is a call into another library (and so,
// like Find, inline).
inline bool MeshPolygons::Inside(const Polygon& polygon, const float* pt) const {
  const float* corners = &corners_[static_cast<size_t>(polygon.first) * 2];
  bool inside = false;
  for (int i = 0, j = polygon.count - 1; i < polygon.count; j = i++) {
    const float xi = corners[i * 2], zi = corners[i * 2 + 1];
    const float xj = corners[j * 2], zj = corners[j * 2 + 1];
    if (((zi > pt[2]) != (zj > pt[2])) && (pt[0] < (xj - xi) * (pt[2] - zi) / (zj - zi) + xi))
      inside = !inside;
  }
  return inside;
}

// dtPathCorridor::findCorners for a corridor of one polygon: the target, unless it is within
// 1 cm of the position (no corner).
bool CornersWithinOnePolygon(const MeshPolygons& polygons, dtCrowdAgent& ag);

// dtPathCorridor::findCorners for a corridor of ground polygons with the position inside the
// first and the target inside the last: Detour's funnel over the same portals.
bool CornersAlongCorridor(const MeshPolygons& polygons, dtCrowdAgent& ag);

// dtPathCorridor::movePosition to `pos` inside the corridor's first polygon: the position moves
// there, at the polygon's height, and the polygons stay.
bool MoveWithinFirstPolygon(const MeshPolygons& polygons, const dtNavMeshQuery& query,
                            dtPathCorridor& corridor, const float* pos);

// dtPathCorridor::moveTargetPosition to `pos` inside the corridor's last polygon: the target
// moves there and the polygons stay.
bool MoveTargetWithinLastPolygon(const MeshPolygons& polygons, dtPathCorridor& corridor, const float* pos);

}  // namespace vantle
