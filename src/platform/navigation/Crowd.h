#pragma once
// Crowd: the agents of one navigation mesh and the step that moves them. It keeps Detour's own
// agent record (dtCrowdAgent) and is built from Detour's parts (path corridor, local boundary,
// obstacle avoidance, path queue) in the order of Detour's dtCrowd::update, so agents walk as
// they did under dtCrowd. It differs where that cost a big army most:
//   - Neighbours come from our NeighbourGrid: the nearest six within an agent's
//     collisionQueryRange, among all agents in range. dtCrowd looked at no more than 32 of
//     them, found through a hashed grid with duplicates, which in a packed army was most of
//     the step.
//   - The wall segments around an agent (its local boundary) are gathered only for agents
//     that avoid obstacles: nothing else reads them.
//   - Slots never move: the crowd grows one agent at a time, with no limit fixed up front.
//   - Off-mesh connections are not followed; our meshes have none.
//
// Stepping an agent: only agents in DT_CROWDAGENT_STATE_WALKING are moved, but every added
// agent is in the neighbour grid, so others still meet one that sits a step out.
//
// Path requests (RequestTarget) are served at the next Step: a quick search of 20 nodes first;
// a goal it does not reach is queued for a full search (8 queued a step, longest waiting
// first, 100 search iterations a step between them), the agent walking the quick path
// meanwhile. Paths are checked every step, and searched again when the corridor ahead turns
// invalid or ends short of a goal for a second.

#include <DetourCrowd.h>
#include <DetourPathQueue.h>

#include <memory>
#include <vector>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NeighbourGrid.h"

class dtObstacleAvoidanceQuery;

namespace vantle {

class Crowd {
 public:
  Crowd();
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // Ready to take agents on `mesh`, which must outlive the crowd; false when Detour's query
  // objects could not be made. `maxAgentRadius` sizes the search for a lost agent or goal on
  // the mesh (as dtCrowd's) and the neighbour grid's cell (1.25 radii: half a soldier's range).
  bool Init(dtNavMesh& mesh, float maxAgentRadius);

  // Slots taken or free.
  int capacity() const { return static_cast<int>(agents_.size()); }
  // The agent stands at `pos` on polygon `ref` with no target; the slot it was given (the
  // first free one, or a new one). -1 when a path corridor cannot be allocated.
  int Add(dtPolyRef ref, const float* pos, const dtCrowdAgentParams& params);
  // The slot is free for the next Add.
  void Remove(int slot);

  const dtCrowdAgent& agent(int slot) const { return *agents_[static_cast<size_t>(slot)]; }
  dtCrowdAgent& agent(int slot) { return *agents_[static_cast<size_t>(slot)]; }
  void SetParams(int slot, const dtCrowdAgentParams& params) { agent(slot).params = params; }

  // A path to `pos` on polygon `ref` (non-zero), searched at the next Step.
  void RequestTarget(int slot, dtPolyRef ref, const float* pos);
  // Walks at `velocity` (the crowd's steering, avoidance and acceleration still apply).
  void RequestVelocity(int slot, const float* velocity);
  void ResetTarget(int slot);

  // The avoidance settings of obstacleAvoidanceType 0, the only type in use.
  dtObstacleAvoidanceParams& avoidance() { return avoidance_; }
  const dtQueryFilter& filter() const { return filter_; }

  void Step(float deltaTime);

 private:
  bool Walking(const dtCrowdAgent& ag) const { return ag.active && ag.state == DT_CROWDAGENT_STATE_WALKING; }
  void CheckPaths(float deltaTime);
  void ServeRequests();
  void QuickSearch(dtCrowdAgent& ag);
  void TakeSearchResult(dtCrowdAgent& ag);
  void Straighten(float deltaTime);
  void FindNeighbours();
  void FindNeighbours(dtCrowdAgent& ag, int self);
  void FindCorners();
  void Steer();
  void PlanVelocities();
  void Integrate(float deltaTime);
  void Collide();
  void KeepOnMesh();

  // What the collision passes read of an agent, packed.
  struct Body {
    float x, z, radius;
    float headingX, headingZ;  // desired velocity
    float pushX, pushZ;        // this pass's move
    bool walking;
  };

  std::vector<std::unique_ptr<dtCrowdAgent>> agents_;  // by slot
  std::vector<Body> bodies_;                           // by slot, scratch of Collide
  DetourPtr<dtNavMeshQuery> query_;
  DetourPtr<dtObstacleAvoidanceQuery> obstacles_;
  dtPathQueue paths_;
  dtQueryFilter filter_;
  dtObstacleAvoidanceParams avoidance_{};
  float placement_[3] = {0, 0, 0};  // how far a lost agent or goal is looked for on the mesh
  NeighbourGrid grid_;
  std::vector<NeighbourGrid::Item> gridItems_;  // scratch, kept for its capacity
  std::vector<dtPolyRef> merged_;               // scratch for a finished search
  float cellSize_ = 1;
};

}  // namespace vantle
