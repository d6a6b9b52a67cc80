#pragma once
// Shortcuts for the corridor work the crowd does for every agent every step, in the common case
// where it stays inside one polygon: the agent walking within the polygon it stands on, or the
// end of its path moving within the path's last polygon. Each gives exactly what Detour's own
// operation gives there, without its searches; each returns false where it does not apply
// (an end outside the polygon, a longer corridor), for the caller to run Detour's.

#include <DetourCrowd.h>

namespace vantle {

// dtPathCorridor::findCorners for a corridor of one polygon: the target, unless it is within
// 1 cm of the position (no corner).
bool CornersWithinOnePolygon(const dtNavMesh& mesh, dtCrowdAgent& ag);

// dtPathCorridor::movePosition to `pos` inside the first polygon of a corridor of one: the
// position moves there, at the polygon's height.
bool MoveWithinFirstPolygon(const dtNavMesh& mesh, const dtNavMeshQuery& query, dtPathCorridor& corridor,
                            const float* pos);

// dtPathCorridor::moveTargetPosition to `pos` inside the corridor's last polygon: the target
// moves there and the polygons stay.
bool MoveTargetWithinLastPolygon(const dtNavMesh& mesh, dtPathCorridor& corridor, const float* pos);

}  // namespace vantle
