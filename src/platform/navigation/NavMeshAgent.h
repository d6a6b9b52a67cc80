#pragma once
// NavMeshAgent: walks its object over the navigation mesh of the object's own scene, as a
// member of that scene's crowd (see NavWorld.h for the stepping and the priority rule).
//
// The agent joins the crowd when it is first needed (its first update, SetDestination or
// Warp) at the mesh point nearest its transform, which also builds the scene's mesh if this
// is the scene's first agent. From then on the crowd owns the position: each update copies
// it to the transform and turns the object (yaw only) to face its motion. Disabled, the agent
// leaves the crowd and no longer moves its object; enabled again it rejoins where its
// transform is then. Move an agent with Warp, not by setting its transform.

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

struct dtCrowdAgent;

namespace vantle {

class NavWorld;

// How an agent steers around others (its path always keeps it clear of obstacles). None and
// Separation agents notice neighbours within 2.5 radii, Full ones within 12.
enum class NavAvoidance {
  None,        // walks its path; only pushed apart on contact
  Separation,  // also keeps apart from neighbours; cheap, for the soldiers of an army
  Full,        // samples velocities to avoid neighbours ahead of time; for leaders
};

class NavMeshAgent : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("stoppingDistance", stoppingDistance);
    v("radius", radius);
    v("height", height);
    v("avoidancePriority", avoidancePriority);
    v("avoidance", avoidance);
  }

  // Settings, read again every frame.
  float speed = 3.5f;          // top speed, m/s [0, 50]
  float acceleration = 8;      // m/s² [0, 500]; also how hard it brakes to stop
  float stoppingDistance = 0;  // it stops this far (along its path) before the destination, m [0, 100]
  float radius = 0.5f;         // body radius, m [0.05, 5]; other agents keep out of it
  float height = 2;            // m [0.1, 10]
  int avoidancePriority = 50;  // [0, 99]: 0 most important; the less important one gives way
  NavAvoidance avoidance = NavAvoidance::Full;
  bool isStopped = false;  // true brakes the agent to a halt; it keeps its destination

  // Aims at the mesh point nearest to `target` (within 32 m, so a point off the mesh goes to
  // its edge). Renewing it every frame is cheap while it moves less than a metre a time.
  // False when the agent is not active and enabled, or no mesh point is near.
  bool SetDestination(const glm::vec3& target);
  // Drops the destination; the agent brakes to a halt.
  void ResetPath();
  // Steers by velocity instead of a destination, as a stick does: the agent walks at the
  // ground part of `wanted` (at most `speed`, zero while isStopped) from this frame on, with
  // no ramp and no arrival slow-down, until the next SetVelocity, SetDestination or
  // ResetPath. Zero stands it still at once. It stays on the mesh (a wall stops it, and it
  // slides along) and in the crowd: it steers round nobody itself (whoever sets the velocity
  // steers), while others steer round it and contacts push as for any agent. False when the
  // agent is not active and enabled.
  bool SetVelocity(const glm::vec3& wanted);
  // Puts the agent (and its object) at the mesh point nearest to `position` (within 2 m),
  // without a destination. False, and nothing moves, when there is none.
  bool Warp(const glm::vec3& position);

  // World velocity, m/s; zero outside the crowd.
  glm::vec3 velocity() const;
  // The mesh point it is heading for; its own position without a destination.
  glm::vec3 destination() const;
  // Metres left along the path, ignoring height; 0 without a destination.
  float remainingDistance() const;
  // A path to the destination is known (the search has finished).
  bool hasPath() const;
  // In its scene's crowd.
  bool isOnNavMesh() const { return link_.world != nullptr; }
  // Its Detour crowd agent, for inspection; nullptr outside the crowd. Valid for this frame.
  const dtCrowdAgent* crowdAgent() const;

  void OnUpdate() override;
  void OnDisable() override;

 private:
  // The crowd slot. A copy (Instantiate) starts outside every crowd and joins on its own.
  struct Link {
    NavWorld* world = nullptr;
    int slot = -1;
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) = delete;
  };

  // In the crowd of the object's current scene; joins it (or moves to it) when needed.
  bool Join();
  void Leave();

  Link link_;
  bool reportedOffMesh_ = false;
};

}  // namespace vantle
