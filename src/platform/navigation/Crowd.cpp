#include "platform/navigation/Crowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>

#include "platform/navigation/CorridorShortcuts.h"

namespace vantle {
namespace {

constexpr int kPathPolygons = 256;  // a corridor's length, as dtCrowd's
constexpr int kQueryNodes = 512;    // the crowd's local searches need few
constexpr int kCollisionPasses = 4;
constexpr float kCollisionShare = 0.7f;  // of half the overlap, resolved each pass
constexpr float kGridCellRadii = 1.0f;   // cells of half a soldier's query range

// Towards the next corner, bending early towards the one after.
void SmoothDirection(const dtCrowdAgent& ag, float* dir) {
  if (ag.ncorners == 0) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  const float* next = &ag.cornerVerts[0];
  const float* after = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
  float toNext[3], toAfter[3];
  dtVsub(toNext, next, ag.npos);
  dtVsub(toAfter, after, ag.npos);
  toNext[1] = toAfter[1] = 0;
  const float nextDistance = dtVlen(toNext);
  const float afterDistance = dtVlen(toAfter);
  if (afterDistance > 0.001f) dtVscale(toAfter, toAfter, 1.0f / afterDistance);
  dir[0] = toNext[0] - toAfter[0] * nextDistance * 0.5f;
  dir[1] = 0;
  dir[2] = toNext[2] - toAfter[2] * nextDistance * 0.5f;
  dtVnormalize(dir);
}

void StraightDirection(const dtCrowdAgent& ag, float* dir) {
  if (ag.ncorners == 0) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  dtVsub(dir, &ag.cornerVerts[0], ag.npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

// The distance to the end of the path when it is within `range`, else `range`.
float DistanceToGoal(const dtCrowdAgent& ag, float range) {
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return range;
  return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
}

// Turns towards the planned velocity at no more than the agent's acceleration, and moves.
void Integrate(dtCrowdAgent& ag, float deltaTime) {
  const float most = ag.params.maxAcceleration * deltaTime;
  float change[3];
  dtVsub(change, ag.nvel, ag.vel);
  const float length = dtVlen(change);
  if (length > most) dtVscale(change, change, most / length);
  dtVadd(ag.vel, ag.vel, change);
  if (dtVlen(ag.vel) > 0.0001f)
    dtVmad(ag.npos, ag.npos, ag.vel, deltaTime);
  else
    dtVset(ag.vel, 0, 0, 0);
}

}  // namespace

Crowd::Crowd() = default;
Crowd::~Crowd() = default;

bool Crowd::Init(dtNavMesh& mesh, float maxAgentRadius) {
  polygons_ = std::make_unique<MeshPolygons>(mesh);
  cellSize_ = maxAgentRadius * kGridCellRadii;
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(&mesh, kQueryNodes))) return false;
  obstacles_.reset(dtAllocObstacleAvoidanceQuery());
  if (!obstacles_ || !obstacles_->init(DT_CROWDAGENT_MAX_NEIGHBOURS, 8)) return false;
  if (!paths_.Init(mesh, *query_, filter_, maxAgentRadius)) return false;
  avoidance_.velBias = 0.4f;
  avoidance_.weightDesVel = 2;
  avoidance_.weightCurVel = 0.75f;
  avoidance_.weightSide = 0.75f;
  avoidance_.weightToi = 2.5f;
  avoidance_.horizTime = 2.5f;
  avoidance_.gridSize = 33;
  avoidance_.adaptiveDivs = 7;
  avoidance_.adaptiveRings = 2;
  avoidance_.adaptiveDepth = 5;
  return true;
}

int Crowd::Add(dtPolyRef ref, const float* pos, const dtCrowdAgentParams& params) {
  size_t slot = agents_.size();
  if (freeSlots_ > 0) {
    slot = 0;
    while (agents_[slot].active) ++slot;
    --freeSlots_;
  } else {
    // In place: an agent's corridor cannot be copied, and the agents before it stay put.
    agents_.emplace_back();
    if (!agents_.back().corridor.init(kPathPolygons)) {
      agents_.pop_back();
      return -1;
    }
  }
  dtCrowdAgent& ag = agents_[slot];
  ag.params = params;
  Place(static_cast<int>(slot), ref, pos);
  ResetTarget(static_cast<int>(slot));
  SetStaggered(static_cast<int>(slot), false);
  ag.active = true;
  return static_cast<int>(slot);
}

void Crowd::Remove(int slot) {
  if (!agent(slot).active) return;
  agent(slot).active = false;
  ++freeSlots_;
}

void Crowd::Place(int slot, dtPolyRef ref, const float* pos) {
  dtCrowdAgent& ag = agent(slot);
  ag.corridor.reset(ref, pos);
  ag.boundary.reset();
  ag.partial = false;
  ag.topologyOptTime = 0;
  ag.targetReplanTime = 0;
  ag.nneis = 0;
  ag.ncorners = 0;
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.vel, 0, 0, 0);
  dtVcopy(ag.npos, pos);
  ag.desiredSpeed = 0;
  ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
}

void Crowd::SetStaggered(int slot, bool staggered) {
  if (staggered_.size() < agents_.size()) staggered_.resize(agents_.size(), 0);
  staggered_[static_cast<size_t>(slot)] = staggered ? 1 : 0;
}

void Crowd::RequestTarget(int slot, dtPolyRef ref, const float* pos) {
  dtCrowdAgent& ag = agent(slot);
  ag.targetRef = ref;
  dtVcopy(ag.targetPos, pos);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = ref ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

void Crowd::RequestVelocity(int slot, const float* velocity) {
  dtCrowdAgent& ag = agent(slot);
  ag.targetRef = 0;
  dtVcopy(ag.targetPos, velocity);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
}

void Crowd::ResetTarget(int slot) {
  dtCrowdAgent& ag = agent(slot);
  ag.targetRef = 0;
  dtVset(ag.targetPos, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
}

void Crowd::Step(float deltaTime) {
  paths_.Check(agents_, deltaTime);
  paths_.Serve(agents_);
  paths_.Straighten(agents_, deltaTime);
  FindNeighbours();
  FindCorners();
  Steer();
  PlanVelocities();
  MoveAndPack(deltaTime);
  Collide();
  KeepOnMesh();
}

// An agent that keeps its neighbours a step (see SetStaggered) searches on every other step,
// alternating with its neighbours in slot order; between, it keeps the ones it found, minus
// any that left the crowd.
void Crowd::FindNeighbours() {
  gridItems_.clear();
  ground_.resize(agents_.size());
  for (size_t slot = 0; slot < agents_.size(); ++slot) {
    const dtCrowdAgent& ag = agents_[slot];
    if (!ag.active) continue;
    gridItems_.push_back(
        {ag.npos[0], ag.npos[1], ag.npos[2], ag.params.height * 0.5f, static_cast<int>(slot)});
    ground_[slot] = {ag.npos[0], ag.npos[2]};
  }
  grid_.Build(gridItems_, cellSize_);
  gridIndex_.assign(agents_.size(), -1);
  for (int g = 0; g < grid_.itemCount(); ++g) gridIndex_[static_cast<size_t>(grid_.item(g).slot)] = g;
  staggered_.resize(agents_.size(), 0);
  for (size_t slot = 0; slot < agents_.size(); ++slot) {
    dtCrowdAgent& ag = agents_[slot];
    if (!IsWalking(ag)) continue;
    if (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) {
      const float moved = ag.params.collisionQueryRange * 0.25f;
      if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > moved * moved ||
          !ag.boundary.isValid(query_.get(), &filter_))
        ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, query_.get(),
                           &filter_);
    }
    if (staggered_[slot] && ((slot + steps_) & 1) != 0) {
      KeepLiveNeighbours(ag);
      continue;
    }
    FindNeighbours(ag, static_cast<int>(slot));
  }
  ++steps_;
}

void Crowd::KeepLiveNeighbours(dtCrowdAgent& ag) const {
  int kept = 0;
  for (int j = 0; j < ag.nneis; ++j)
    if (gridIndex_[static_cast<size_t>(ag.neis[j].idx)] >= 0) ag.neis[kept++] = ag.neis[j];
  ag.nneis = kept;
}

void Crowd::FindNeighbours(dtCrowdAgent& ag, int self) {
  // Gathered apart from the agent's record, which the compiler must assume the grid's items
  // could alias.
  Nearest nearest;
  grid_.Query(ag.npos[0], ag.npos[1], ag.npos[2], ag.params.height * 0.5f, ag.params.collisionQueryRange,
              [&](const NeighbourGrid::Item& item, float distanceSquared) {
                if (item.slot != self) nearest.Insert(item.slot, distanceSquared);
              });
  std::copy(nearest.kept, nearest.kept + nearest.count, ag.neis);
  ag.nneis = nearest.count;
}

void Crowd::FindCorners() {
  for (dtCrowdAgent& ag : agents_) {
    if (!IsWalking(ag) || !HasPath(ag)) continue;
    if (!CornersWithinOnePolygon(*polygons_, ag) && !CornersAlongCorridor(*polygons_, ag))
      ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                            DT_CROWDAGENT_MAX_CORNERS, query_.get(), &filter_);
    // A shortcut to the corner after next where it is in sight.
    if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0) {
      const float* target = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
      ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, query_.get(), &filter_);
    }
  }
}

// The desired velocity: along the path, slowing within two radii of its end, or the
// requested velocity; pushed away from close neighbours where the agent keeps apart.
void Crowd::Steer() {
  for (dtCrowdAgent& ag : agents_) {
    if (!IsWalking(ag) || ag.targetState == DT_CROWDAGENT_TARGET_NONE) continue;
    float desired[3] = {0, 0, 0};
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
      dtVcopy(desired, ag.targetPos);
      ag.desiredSpeed = dtVlen(ag.targetPos);
    } else {
      if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
        SmoothDirection(ag, desired);
      else
        StraightDirection(ag, desired);
      const float slowing = ag.params.radius * 2;
      ag.desiredSpeed = ag.params.maxSpeed;
      dtVscale(desired, desired, ag.desiredSpeed * (DistanceToGoal(ag, slowing) / slowing));
    }
    if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
      const float reach = ag.params.collisionQueryRange;
      float push[3] = {0, 0, 0};
      float weights = 0;
      for (int j = 0; j < ag.nneis; ++j) {
        // Where the neighbour stood when the grid was built, which is where it still stands.
        const Ground& other = ground_[static_cast<size_t>(ag.neis[j].idx)];
        float away[3] = {ag.npos[0] - other.x, 0, ag.npos[2] - other.z};
        const float distanceSquared = dtVlenSqr(away);
        if (distanceSquared < 0.00001f || distanceSquared > reach * reach) continue;
        const float distance = std::sqrt(distanceSquared);
        const float weight = ag.params.separationWeight * (1.0f - dtSqr(distance / reach));
        dtVmad(push, push, away, weight / distance);
        weights += 1;
      }
      if (weights > 0.0001f) {
        dtVmad(desired, desired, push, 1.0f / weights);
        const float speedSquared = dtVlenSqr(desired);
        const float most = dtSqr(ag.desiredSpeed);
        if (speedSquared > most) dtVscale(desired, desired, most / speedSquared);
      }
    }
    dtVcopy(ag.dvel, desired);
  }
}

void Crowd::PlanVelocities() {
  for (dtCrowdAgent& ag : agents_) {
    if (!IsWalking(ag)) continue;
    if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
      dtVcopy(ag.nvel, ag.dvel);
      continue;
    }
    obstacles_->reset();
    for (int j = 0; j < ag.nneis; ++j) {
      const dtCrowdAgent& other = agent(ag.neis[j].idx);
      obstacles_->addCircle(other.npos, other.params.radius, other.vel, other.dvel);
    }
    for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
      const float* segment = ag.boundary.getSegment(j);
      if (dtTriArea2D(ag.npos, segment, segment + 3) >= 0) obstacles_->addSegment(segment, segment + 3);
    }
    obstacles_->sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                                       &avoidance_, nullptr);
  }
}

// Turns each agent towards its planned velocity at no more than its acceleration and moves it,
// and packs what the collision passes read of every agent in the grid in the same sweep over
// the records (each reads only its own).
void Crowd::MoveAndPack(float deltaTime) {
  constexpr size_t kMax = DT_CROWDAGENT_MAX_NEIGHBOURS;
  const auto count = static_cast<size_t>(grid_.itemCount());
  discs_.resize(count);
  bodies_.resize(count);
  links_.resize(count * kMax);
  for (size_t slot = 0; slot < agents_.size(); ++slot) {
    dtCrowdAgent& ag = agents_[slot];
    if (IsWalking(ag)) Integrate(ag, deltaTime);
    if (gridIndex_[slot] < 0) continue;
    const auto g = static_cast<size_t>(gridIndex_[slot]);
    discs_[g] = {ag.npos[0], ag.npos[2], ag.params.radius};
    const int links = IsWalking(ag) ? ag.nneis : -1;
    bodies_[g] = {ag.dvel[0], ag.dvel[2], static_cast<int>(slot), links};
    for (int j = 0; j < links; ++j)
      links_[g * kMax + static_cast<size_t>(j)] = gridIndex_[static_cast<size_t>(ag.neis[j].idx)];
  }
}

// Overlapping neighbours push each other apart, a share of the overlap each pass. The passes
// run on the packed copy, in the neighbour grid's order, where agents that touch mostly lie
// near each other in memory too: the agents' own records are large and lie in the order they
// joined, so they are read and written in that order.
void Crowd::Collide() {
  const auto count = static_cast<size_t>(grid_.itemCount());
  pushes_.assign(count, {0, 0});
  for (int pass = 0; pass < kCollisionPasses; ++pass) {
    for (size_t g = 0; g < count; ++g) {
      const Body& body = bodies_[g];
      if (body.links >= 0) pushes_[g] = Push(g);
    }
    for (size_t g = 0; g < count; ++g) {
      if (bodies_[g].links < 0) continue;
      discs_[g].x += pushes_[g].x;
      discs_[g].z += pushes_[g].z;
    }
  }
}

// One pass's move of the body at `g` in the grid's order: the mean of its overlaps' pushes,
// summed apart from the bodies, which the compiler must assume the sums could alias.
Crowd::Ground Crowd::Push(size_t g) const {
  const Body& body = bodies_[g];
  const Disc self = discs_[g];
  const int* links = &links_[g * static_cast<size_t>(DT_CROWDAGENT_MAX_NEIGHBOURS)];
  float pushX = 0, pushZ = 0, weights = 0;
  for (int j = 0; j < body.links; ++j) {
    const auto n = static_cast<size_t>(links[j]);
    const Disc& nei = discs_[n];
    float awayX = self.x - nei.x;
    float awayZ = self.z - nei.z;
    const float reach = self.radius + nei.radius;
    const float distanceSquared = awayX * awayX + awayZ * awayZ;
    if (distanceSquared > reach * reach) continue;
    const float distance = std::sqrt(distanceSquared);
    float share;
    if (distance < 0.0001f) {
      // On top of each other: part to either side of the agent's heading.
      const float side = body.slot > bodies_[n].slot ? 1.0f : -1.0f;
      awayX = -side * body.headingZ;
      awayZ = side * body.headingX;
      share = 0.01f;
    } else {
      share = (1.0f / distance) * ((reach - distance) * 0.5f) * kCollisionShare;
    }
    pushX += awayX * share;
    pushZ += awayZ * share;
    weights += 1;
  }
  if (weights > 0.0001f) {
    const float inverse = 1.0f / weights;
    pushX *= inverse;
    pushZ *= inverse;
  }
  return {pushX, pushZ};
}

// Each stepped agent takes its place from the collision passes (every one is in the grid) and
// moves there along the mesh surface.
void Crowd::KeepOnMesh() {
  for (size_t slot = 0; slot < agents_.size(); ++slot) {
    dtCrowdAgent& ag = agents_[slot];
    if (!IsWalking(ag)) continue;
    const auto g = static_cast<size_t>(gridIndex_[slot]);
    ag.npos[0] = discs_[g].x;
    ag.npos[2] = discs_[g].z;
    dtVset(ag.disp, pushes_[g].x, 0, pushes_[g].z);
    if (!MoveWithinFirstPolygon(*polygons_, *query_, ag.corridor, ag.npos))
      ag.corridor.movePosition(ag.npos, query_.get(), &filter_);
    dtVcopy(ag.npos, ag.corridor.getPos());
    // Without a path the corridor is only the polygon underfoot.
    if (!HasPath(ag)) {
      ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
      ag.partial = false;
    }
  }
}

}  // namespace vantle
