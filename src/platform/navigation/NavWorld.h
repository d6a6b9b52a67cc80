#pragma once
// NavWorld: the navigation of one scene: its mesh, a query object and one crowd (Crowd.h)
// that holds the scene's enabled agents. NavigationSystem owns one per scene.
//
// Stepping (Step, from the first agent update of each frame):
//   1. each agent's crowd parameters are refreshed from its component (speed, radius...), and
//      its top speed is lowered so that it brakes (at its acceleration) to a halt at its
//      stopping distance; one steered by velocity keeps to that top speed and does no
//      avoidance or separation of its own;
//   2. the crowd moves everyone once;
//   3. priorities are applied (below).
//
// Priority: Detour's avoidance is symmetric, so "lower-priority agents give way" is ours.
//   - An agent whose crowd neighbours (the six nearest within its look range) are all less
//     important (higher avoidancePriority) does not steer around them or keep apart from
//     them: it walks its path, and the crowd's push between it and them is undone, so it
//     moves as if alone.
//   - After the step, where two agents of different priority overlap, the less important one
//     is moved out of the other's radius along the mesh surface (pinned against a wall it may
//     still overlap a little). Equal priorities share the push as Detour does.
//
// Resting: an agent at a standstill that nothing asks to move (no destination, a zero
// velocity, or arrived at a destination that did not move), that the last step left where it
// was, sits the crowd's step out: it stays in the crowd's grid, so others still steer round
// it and bump into it, but it finds no neighbours, corners or steering of its own. It takes
// part again from the step after anything happens to it: a request (a destination elsewhere,
// a velocity, a reset, a warp), a push out by a more important agent, or another agent
// coming within its neighbour range of it.
//
// Destinations renewed every frame (followers) do not restart the path search: a destination
// within a metre of the current one, or on the polygon the path already ends in, moves the
// end of the path in place; one given while a search is under way replaces its goal. Only a
// destination elsewhere, or one the path cannot be stretched to, asks for a new search.

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/objects/Scene.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;
class dtQueryFilter;

namespace vantle {

class Crowd;
class NavMeshAgent;

class NavWorld {
 public:
  // A world without a mesh (nullptr) admits no agents.
  NavWorld(Scene scene, DetourPtr<dtNavMesh> mesh, float maxAgentRadius);
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  Scene scene() const { return scene_; }
  bool hasMesh() const { return crowd_ != nullptr; }
  int agentCount() const { return count_; }
  // Crowd slots, taken or free.
  int capacity() const { return static_cast<int>(members_.size()); }

  // The point of the mesh nearest to `point`, searching `reach` metres to the sides and 4 m
  // up and down; nothing when no polygon is that close.
  std::optional<glm::vec3> NearestPoint(const glm::vec3& point, float reach) const;

  // The corners of the shortest way over the mesh from `from` (within 2 m of it) towards
  // `to` (within 32 m), both ends included; a goal that cannot be reached gives the way to the
  // reachable point nearest to it. Empty when either end is off the mesh.
  std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;

  // Puts the agent on the mesh at the point nearest to `position` (within 2 m). The crowd
  // slot, or -1 when there is no mesh or it is too far.
  int Add(NavMeshAgent& agent, const glm::vec3& position);
  void Remove(int slot);
  // Aims the agent at the mesh point nearest to `destination` (within 32 m); false when none.
  bool SetDestination(int slot, const glm::vec3& destination);
  void ResetDestination(int slot);
  // Walks the agent at `velocity` from now on, without a path (see NavMeshAgent::SetVelocity).
  bool SetVelocity(int slot, const glm::vec3& velocity);
  // Moves the agent to the mesh point nearest to `position` (within 2 m), without a path.
  bool Warp(int slot, const glm::vec3& position);

  const dtCrowdAgent& Agent(int slot) const;
  // Along the path's corners to the destination, ignoring height; straight-line when the
  // path is not known yet, 0 without a destination.
  float RemainingDistance(int slot) const;

  // The first call of each frame moves the crowd by `deltaTime`; later calls do nothing.
  void Step(uint64_t frame, float deltaTime);

 private:
  struct Member {
    NavMeshAgent* agent = nullptr;  // leaves (Remove) in its OnDisable, before it goes
    int priority = 50;              // cached for the neighbour passes
    float start[3] = {0, 0, 0};     // position before this frame's crowd step
    bool resting = false;           // sits this frame's crowd step out
    bool woken = false;             // takes part in the next one whatever its state
  };

  std::unique_ptr<Crowd> MakeCrowd() const;
  bool Nearest(const glm::vec3& point, float reach, unsigned int& ref, float* out) const;
  // Where a goal lands: nearby first, then within the wider reach of a destination.
  bool NearestGoal(const glm::vec3& point, unsigned int& ref, float* out) const;
  bool StretchTo(dtCrowdAgent& agent, const float* pos);
  dtCrowdAgentParams ParamsFor(const NavMeshAgent& agent, bool leads) const;
  bool Leads(int slot) const;
  void Prepare();
  bool AtRest(int slot, float maxSpeed) const;
  // Out of the crowd's step (Prepare), and back in after it.
  void SitOut(int slot);
  void Rejoin();
  void WakeTouched();
  void GiveWay(float deltaTime);
  // Two neighbours of different priorities: the one that gives way and the one it keeps clear of.
  struct Pair {
    int yielder, keeper;
  };
  // Where an agent stands on the ground during GiveWay's passes, packed by slot.
  struct Spot {
    float x, z, radius;
    bool walking;
  };
  void Pack(int slot, const dtCrowdAgent& ag);
  void Separate(const Pair& pair);
  void MoveTo(dtCrowdAgent& agent, const float* pos);
  const dtQueryFilter& filter() const;

  Scene scene_;
  DetourPtr<dtNavMesh> mesh_;
  DetourPtr<dtNavMeshQuery> query_;
  std::unique_ptr<Crowd> crowd_;
  float maxAgentRadius_;
  int count_ = 0;
  std::vector<int> resting_;     // slots sitting this step out
  std::vector<Member> members_;  // by crowd slot
  std::vector<Pair> pairs_;      // scratch of GiveWay
  std::vector<Spot> spots_;      // scratch of GiveWay, by slot
  uint64_t steppedFrame_ = 0;
};

}  // namespace vantle
