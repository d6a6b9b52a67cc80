#pragma once
// CrowdPaths: the path searches of a crowd's agents, run at the start of each crowd step in
// dtCrowd's order (Crowd.h says what they do for an agent).
//   Check:      an agent off its polygon is put back on the mesh (or, with none near, sits the
//               steps out); a goal off the mesh is moved back onto it; a path whose next ten
//               polygons are no longer valid, or that has ended short of its goal for a
//               second, is searched again, keeping what it can.
//   Serve:      a requested path starts with a quick search of 20 nodes; a goal it does not
//               reach waits for a full search: 8 are started a step, longest waiting first, and
//               the path queue runs 100 search iterations a step between them all.
//   Straighten: one agent a step, the longest due (every half second), has its path's
//               polygons straightened.

#include <DetourCrowd.h>
#include <DetourPathQueue.h>

#include <deque>
#include <vector>

namespace vantle {

inline bool IsWalking(const dtCrowdAgent& ag) { return ag.active && ag.state == DT_CROWDAGENT_STATE_WALKING; }

// Walking a path, not standing or steered by velocity.
inline bool HasPath(const dtCrowdAgent& ag) {
  return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

class CrowdPaths {
 public:
  // `query` and `filter` are the crowd's, and with `mesh` outlive this; false when the path
  // queue cannot be made. `maxAgentRadius` sizes the search for a lost agent or goal.
  bool Init(dtNavMesh& mesh, dtNavMeshQuery& query, const dtQueryFilter& filter, float maxAgentRadius);

  void Check(std::deque<dtCrowdAgent>& agents, float deltaTime);
  void Serve(std::deque<dtCrowdAgent>& agents);
  void Straighten(std::deque<dtCrowdAgent>& agents, float deltaTime);

 private:
  void QuickSearch(dtCrowdAgent& ag);
  void TakeSearchResult(dtCrowdAgent& ag);

  dtNavMeshQuery* query_ = nullptr;
  const dtQueryFilter* filter_ = nullptr;
  dtPathQueue queue_;
  float placement_[3] = {0, 0, 0};      // how far a lost agent or goal is looked for
  std::vector<dtPolyRef> merged_;       // scratch for a finished search
  std::vector<dtCrowdAgent*> waiting_;  // scratch of Serve
};

}  // namespace vantle
