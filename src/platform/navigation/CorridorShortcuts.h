#pragma once
// Shortcuts for the corridor work the crowd does for every agent every step, in the common case
// where it stays inside one polygon: the agent walking within the polygon it stands on, or the
// end of its path moving within the path's last polygon. Each gives exactly what Detour's own
// operation gives there, without its searches; each returns false where it does not apply
// (an end outside the polygon, a longer corridor), for the caller to run Detour's.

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
  };

  explicit MeshPolygons(const dtNavMesh& mesh);
  // The polygon of `ref`, or nullptr when it is not a ground polygon of this mesh.
  const Polygon* Find(dtPolyRef ref) const;
  // `pt` is inside by the crossing test Detour's surface moves and boundary clamps use.
  bool Inside(const Polygon& polygon, const float* pt) const;

 private:
  struct Tile {
    unsigned int salt = 0;
    int first = 0;  // into polygons_
    int count = 0;
  };

  const dtNavMesh& mesh_;
  std::vector<Tile> tiles_;  // by tile index
  std::vector<Polygon> polygons_;
  std::vector<float> corners_;  // x, y, z of each polygon's corners in turn
};

// dtPathCorridor::findCorners for a corridor of one polygon: the target, unless it is within
// 1 cm of the position (no corner).
bool CornersWithinOnePolygon(const MeshPolygons& polygons, dtCrowdAgent& ag);

// dtPathCorridor::movePosition to `pos` inside the first polygon of a corridor of one: the
// position moves there, at the polygon's height.
bool MoveWithinFirstPolygon(const MeshPolygons& polygons, const dtNavMeshQuery& query,
                            dtPathCorridor& corridor, const float* pos);

// dtPathCorridor::moveTargetPosition to `pos` inside the corridor's last polygon: the target
// moves there and the polygons stay.
bool MoveTargetWithinLastPolygon(const MeshPolygons& polygons, dtPathCorridor& corridor, const float* pos);

}  // namespace vantle
