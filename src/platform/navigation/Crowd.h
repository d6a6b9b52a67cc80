#pragma once
// Crowd: the agents of one navigation mesh and the step that moves them. It keeps Detour's own
// agent record (dtCrowdAgent) and is built from Detour's parts (path corridor, local boundary,
// obstacle avoidance, path queue) in the order of Detour's dtCrowd::update, with its formulas,
// so agents walk exactly as they did under dtCrowd (a test steps both side by side). A step:
//   1. path checks and searches (CrowdPaths.h);
//   2. neighbours: the nearest six within an agent's collisionQueryRange, of all agents in
//      range, from a search of the NeighbourGrid; a staggered agent searches every other step
//      and keeps its last ones in between (SetStaggered);
//   3. corners of the path ahead, and a shortcut to the one after next where it is in sight;
//   4. steering: along the path, slowing within two radii of its end (or the requested
//      velocity), pushed from close neighbours where the agent keeps apart;
//   5. avoidance, for agents that avoid obstacles, from neighbours and nearby walls;
//   6. a turn towards the result at no more than the agent's acceleration, and the move;
//   7. four passes in which overlapping neighbours push each other apart;
//   8. the move along the mesh surface.
// What differs from dtCrowd is cost: dtCrowd found neighbours through a hashed grid holding an
// agent in every cell it touched and looked at no more than 32 of them, which in a packed army
// was most of the step; wall segments are gathered only for agents that avoid obstacles, the
// only ones that read them; corners and surface moves of a corridor whose ends lie inside its
// polygons skip Detour's searches (CorridorShortcuts.h); the collision passes run on a packed
// copy in the grid's order, packed in the same sweep as the move; slots
// never move and the crowd grows one agent at a time. Only staggering changes where agents
// walk, and only for agents it is asked for. Off-mesh connections are not followed: our meshes
// have none.
//
// Only agents in DT_CROWDAGENT_STATE_WALKING are stepped, but every added agent is among the
// neighbours, so others still meet one that sits a step out.

#include <DetourCrowd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "platform/navigation/CorridorShortcuts.h"
#include "platform/navigation/CrowdPaths.h"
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
  // the mesh (as dtCrowd's) and the neighbour grid's cell (one radius: half a soldier's range).
  bool Init(dtNavMesh& mesh, float maxAgentRadius);

  // Slots taken or free.
  int capacity() const { return static_cast<int>(agents_.size()); }
  // The agent stands at `pos` on polygon `ref` with no target; the slot it was given (the
  // first free one, or a new one). -1 when a path corridor cannot be allocated.
  int Add(dtPolyRef ref, const float* pos, const dtCrowdAgentParams& params);
  // The slot is free for the next Add.
  void Remove(int slot);
  // Puts the agent at `pos` on polygon `ref` as a fresh one: its corridor there, still, its
  // neighbours and corners forgotten, walking (invalid when ref is 0). Its target stays.
  void Place(int slot, dtPolyRef ref, const float* pos);

  const dtCrowdAgent& agent(int slot) const { return agents_[static_cast<size_t>(slot)]; }
  dtCrowdAgent& agent(int slot) { return agents_[static_cast<size_t>(slot)]; }
  void SetParams(int slot, const dtCrowdAgentParams& params) { agent(slot).params = params; }
  // Whether the agent searches for its neighbours only every other step, keeping the ones it
  // found in between (their places are read afresh each step). Off for a new agent.
  void SetStaggered(int slot, bool staggered);

  // A path to `pos` on polygon `ref` (non-zero), searched at the next Step.
  void RequestTarget(int slot, dtPolyRef ref, const float* pos);
  // Walks at `velocity` (the crowd's steering, avoidance and acceleration still apply).
  void RequestVelocity(int slot, const float* velocity);
  void ResetTarget(int slot);

  // The avoidance settings of obstacleAvoidanceType 0, the only type in use.
  dtObstacleAvoidanceParams& avoidance() { return avoidance_; }
  const dtQueryFilter& filter() const { return filter_; }
  // The mesh's polygons as the corridor shortcuts read them (after Init).
  const MeshPolygons& polygons() const { return *polygons_; }

  void Step(float deltaTime);

 private:
  void FindNeighbours();
  void FindNeighbours(dtCrowdAgent& ag, int self);
  void KeepLiveNeighbours(dtCrowdAgent& ag) const;
  void FindCorners();
  void Steer();
  void PlanVelocities();
  void MoveAndPack(float deltaTime);
  void Collide();
  void KeepOnMesh();

  // The nearest few neighbours of an agent, kept in order. Ties fall as in dtCrowd: one as
  // far as the farthest kept goes after it, one as near as another kept one before that one.
  struct Nearest {
    static constexpr int kMax = DT_CROWDAGENT_MAX_NEIGHBOURS;
    dtCrowdNeighbour kept[kMax];
    int count = 0;
    void Insert(int slot, float distanceSquared) {
      if (count == kMax && distanceSquared >= kept[kMax - 1].dist) return;
      int at = count;
      // Stops at the last kept one at the latest, which is not nearer.
      if (count > 0 && !(distanceSquared >= kept[count - 1].dist)) {
        at = 0;
        while (distanceSquared > kept[at].dist) ++at;
      }
      for (int i = std::min(count, kMax - 1); i > at; --i) kept[i] = kept[i - 1];
      kept[at] = {slot, distanceSquared};
      count += count < kMax ? 1 : 0;
    }
  };

  // Where an agent stood on the ground when this step's grid was built: what its neighbours'
  // steering and collisions read of it, packed by slot.
  struct Ground {
    float x, z;
  };
  // What the collision passes read of an agent, packed in the grid's order.
  struct Disc {
    float x, z, radius;
  };
  struct Body {
    float headingX, headingZ;  // desired velocity
    int slot;
    int links;  // neighbours, -1 when it is not stepped
  };
  Ground Push(size_t g) const;

  std::deque<dtCrowdAgent> agents_;  // by slot; a deque, so that none moves as it grows
  int freeSlots_ = 0;                // slots below capacity() not active
  // By slot, for this step: the place of each agent in the grid (-1 when not in the crowd), and
  // where it stood.
  std::vector<int> gridIndex_;
  std::vector<Ground> ground_;
  // Scratch of Collide, in the grid's order: discs, bodies, their neighbours' places and this
  // pass's moves.
  std::vector<Disc> discs_;
  std::vector<Body> bodies_;
  std::vector<int> links_;
  std::vector<Ground> pushes_;
  std::vector<uint8_t> staggered_;  // by slot: searches for neighbours every other step
  uint64_t steps_ = 0;
  std::unique_ptr<MeshPolygons> polygons_;
  DetourPtr<dtNavMeshQuery> query_;
  DetourPtr<dtObstacleAvoidanceQuery> obstacles_;
  CrowdPaths paths_;
  dtQueryFilter filter_;
  dtObstacleAvoidanceParams avoidance_{};
  NeighbourGrid grid_;
  std::vector<NeighbourGrid::Item> gridItems_;  // scratch, kept for its capacity
  float cellSize_ = 1;
};

}  // namespace vantle
