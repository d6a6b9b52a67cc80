#include "platform/navigation/Crowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

constexpr int kPathPolygons = 256;     // a corridor's length, as dtCrowd's
constexpr int kQueryNodes = 512;       // the crowd's local searches need few
constexpr int kQueueNodes = 4096;      // the full searches of the path queue
constexpr int kQueueIterations = 100;  // search iterations a step, shared by the queue
constexpr int kQueuedPerStep = 8;      // full searches started a step
constexpr int kQuickIterations = 20;   // the first look towards a new goal
constexpr int kQuickPolygons = 32;
constexpr int kLookAhead = 10;            // corridor polygons checked every step
constexpr float kReplanDelay = 1;         // seconds a path may end short of its goal
constexpr float kStraightenEvery = 0.5f;  // seconds between topology passes of an agent
constexpr int kCollisionPasses = 4;
constexpr float kCollisionShare = 0.7f;  // of half the overlap, resolved each pass
constexpr float kGridCellRadii = 1.6f;

bool HasPath(const dtCrowdAgent& ag) {
  return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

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

// Keeps the nearest `kMax` in order. Ties fall as in dtCrowd: one as far as the farthest kept
// goes after it, one as near as another kept one before that one.
void Insert(dtCrowdAgent& ag, int slot, float distanceSquared) {
  constexpr int kMax = DT_CROWDAGENT_MAX_NEIGHBOURS;
  int at = 0;
  if (ag.nneis > 0 && distanceSquared >= ag.neis[ag.nneis - 1].dist) {
    if (ag.nneis >= kMax) return;
    at = ag.nneis;
  } else {
    while (at < ag.nneis && distanceSquared > ag.neis[at].dist) ++at;
  }
  for (int i = std::min(ag.nneis, kMax - 1); i > at; --i) ag.neis[i] = ag.neis[i - 1];
  ag.neis[at] = {slot, distanceSquared};
  ag.nneis = std::min(ag.nneis + 1, kMax);
}

}  // namespace

Crowd::Crowd() = default;
Crowd::~Crowd() = default;

bool Crowd::Init(dtNavMesh& mesh, float maxAgentRadius) {
  dtVset(placement_, maxAgentRadius * 2, maxAgentRadius * 1.5f, maxAgentRadius * 2);
  cellSize_ = maxAgentRadius * kGridCellRadii;
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(&mesh, kQueryNodes))) return false;
  obstacles_.reset(dtAllocObstacleAvoidanceQuery());
  if (!obstacles_ || !obstacles_->init(DT_CROWDAGENT_MAX_NEIGHBOURS, 8)) return false;
  if (!paths_.init(kPathPolygons, kQueueNodes, &mesh)) return false;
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
  merged_.resize(kPathPolygons);
  return true;
}

int Crowd::Add(dtPolyRef ref, const float* pos, const dtCrowdAgentParams& params) {
  auto free = std::find_if(agents_.begin(), agents_.end(), [](const auto& ag) { return !ag->active; });
  if (free == agents_.end()) {
    auto fresh = std::make_unique<dtCrowdAgent>();
    if (!fresh->corridor.init(kPathPolygons)) return -1;
    agents_.push_back(std::move(fresh));
    free = agents_.end() - 1;
  }
  dtCrowdAgent& ag = **free;
  ag.params = params;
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
  ResetTarget(static_cast<int>(free - agents_.begin()));
  ag.active = true;
  return static_cast<int>(free - agents_.begin());
}

void Crowd::Remove(int slot) { agent(slot).active = false; }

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
  CheckPaths(deltaTime);
  ServeRequests();
  Straighten(deltaTime);
  FindNeighbours();
  FindCorners();
  Steer();
  PlanVelocities();
  Integrate(deltaTime);
  Collide();
  KeepOnMesh();
}

// An agent off its polygon is put back on the mesh; a path whose next stretch or goal is no
// longer valid, or that has long ended short of its goal, is searched again.
void Crowd::CheckPaths(float deltaTime) {
  for (auto& each : agents_) {
    dtCrowdAgent& ag = *each;
    if (!Walking(ag)) continue;
    ag.targetReplanTime += deltaTime;
    bool replan = false;
    dtPolyRef ref = ag.corridor.getFirstPoly();
    float pos[3];
    dtVcopy(pos, ag.npos);
    if (!query_->isValidPolyRef(ref, &filter_)) {
      ref = 0;
      query_->findNearestPoly(ag.npos, placement_, &filter_, &ref, pos);
      if (!ref) {
        ag.corridor.reset(0, pos);
        ag.partial = false;
        ag.boundary.reset();
        ag.state = DT_CROWDAGENT_STATE_INVALID;
        continue;
      }
      ag.corridor.fixPathStart(ref, pos);
      ag.boundary.reset();
      dtVcopy(ag.npos, pos);
      replan = true;
    }
    if (!HasPath(ag)) continue;
    if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
      if (!query_->isValidPolyRef(ag.targetRef, &filter_)) {
        float nearest[3];
        dtVcopy(nearest, ag.targetPos);
        ag.targetRef = 0;
        query_->findNearestPoly(ag.targetPos, placement_, &filter_, &ag.targetRef, nearest);
        dtVcopy(ag.targetPos, nearest);
        replan = true;
      }
      if (!ag.targetRef) {
        ag.corridor.reset(ref, pos);
        ag.partial = false;
        ag.targetState = DT_CROWDAGENT_TARGET_NONE;
      }
    }
    if (!ag.corridor.isValid(kLookAhead, query_.get(), &filter_)) replan = true;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kReplanDelay &&
        ag.corridor.getPathCount() < kLookAhead && ag.corridor.getLastPoly() != ag.targetRef)
      replan = true;
    if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE) {
      const int slot = static_cast<int>(&each - agents_.data());
      const float target[3] = {ag.targetPos[0], ag.targetPos[1], ag.targetPos[2]};
      RequestTarget(slot, ag.targetRef, target);
      ag.targetReplan = true;
    }
  }
}

void Crowd::ServeRequests() {
  std::vector<dtCrowdAgent*> waiting;
  for (auto& each : agents_) {
    dtCrowdAgent& ag = *each;
    if (!ag.active || ag.state == DT_CROWDAGENT_STATE_INVALID || !HasPath(ag)) continue;
    if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) QuickSearch(ag);
    if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) waiting.push_back(&ag);
  }
  // The longest waiting first; among equals, the lowest slot.
  std::stable_sort(waiting.begin(), waiting.end(), [](const dtCrowdAgent* a, const dtCrowdAgent* b) {
    return a->targetReplanTime > b->targetReplanTime;
  });
  if (waiting.size() > static_cast<size_t>(kQueuedPerStep)) waiting.resize(kQueuedPerStep);
  for (dtCrowdAgent* ag : waiting) {
    ag->targetPathqRef = paths_.request(ag->corridor.getLastPoly(), ag->targetRef, ag->corridor.getTarget(),
                                        ag->targetPos, &filter_);
    if (ag->targetPathqRef != DT_PATHQ_INVALID) ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  }
  paths_.update(kQueueIterations);
  for (auto& each : agents_)
    if (each->active && each->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) TakeSearchResult(*each);
}

// A short search towards the goal gives the agent a way to start on; a goal it does not reach
// waits for a full search.
void Crowd::QuickSearch(dtCrowdAgent& ag) {
  const dtPolyRef* path = ag.corridor.getPath();
  const int count = ag.corridor.getPathCount();
  dtPolyRef found[kQuickPolygons];
  int foundCount = 0;
  float end[3];
  query_->initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, &filter_);
  query_->updateSlicedFindPath(kQuickIterations, nullptr);
  // A search again keeps as much of the current path as it can.
  const dtStatus status =
      ag.targetReplan ? query_->finalizeSlicedFindPathPartial(path, count, found, &foundCount, kQuickPolygons)
                      : query_->finalizeSlicedFindPath(found, &foundCount, kQuickPolygons);
  if (dtStatusFailed(status)) foundCount = 0;
  if (foundCount > 0) {
    dtVcopy(end, ag.targetPos);
    if (found[foundCount - 1] != ag.targetRef &&
        dtStatusFailed(query_->closestPointOnPoly(found[foundCount - 1], ag.targetPos, end, nullptr)))
      foundCount = 0;
  }
  if (foundCount == 0) {
    dtVcopy(end, ag.npos);
    found[0] = path[0];
    foundCount = 1;
  }
  ag.corridor.setCorridor(end, found, foundCount);
  ag.boundary.reset();
  ag.partial = false;
  if (found[foundCount - 1] == ag.targetRef) {
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetReplanTime = 0;
  } else {
    ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
  }
}

// A finished full search continues the path the agent has walked since it was asked for.
void Crowd::TakeSearchResult(dtCrowdAgent& ag) {
  dtStatus status = paths_.getRequestStatus(ag.targetPathqRef);
  if (dtStatusFailed(status)) {
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    ag.targetReplanTime = 0;
    return;
  }
  if (!dtStatusSucceed(status)) return;
  const dtPolyRef* path = ag.corridor.getPath();
  const int count = ag.corridor.getPathCount();
  float target[3];
  dtVcopy(target, ag.targetPos);
  dtPolyRef* result = merged_.data();
  int resultCount = 0;
  status = paths_.getPathResult(ag.targetPathqRef, result, &resultCount, kPathPolygons);
  bool valid = !dtStatusFailed(status) && resultCount > 0;
  ag.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
  // The search started where the path ended when it was asked for.
  if (valid && path[count - 1] != result[0]) valid = false;
  if (valid && count > 1) {
    resultCount = std::min(resultCount, kPathPolygons - (count - 1));
    std::copy_backward(result, result + resultCount, result + resultCount + count - 1);
    std::copy(path, path + count - 1, result);
    resultCount += count - 1;
    // Drop there-and-back steps where the two paths meet.
    for (int j = 1; j + 1 < resultCount; ++j) {
      if (result[j - 1] != result[j + 1]) continue;
      std::copy(result + j + 1, result + resultCount, result + j - 1);
      resultCount -= 2;
      j -= 2;
      if (j < 0) j = 0;
    }
  }
  if (valid && result[resultCount - 1] != ag.targetRef) {
    float nearest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(result[resultCount - 1], target, nearest, nullptr)))
      dtVcopy(target, nearest);
    else
      valid = false;
  }
  if (valid) {
    ag.corridor.setCorridor(target, result, resultCount);
    ag.boundary.reset();
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
  } else {
    ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
  }
  ag.targetReplanTime = 0;
}

// One agent a step, the one longest due, has its path's polygons straightened.
void Crowd::Straighten(float deltaTime) {
  dtCrowdAgent* due = nullptr;
  for (auto& each : agents_) {
    dtCrowdAgent& ag = *each;
    if (!Walking(ag) || !HasPath(ag) || !(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
    ag.topologyOptTime += deltaTime;
    if (ag.topologyOptTime >= kStraightenEvery && (!due || ag.topologyOptTime > due->topologyOptTime))
      due = &ag;
  }
  if (!due) return;
  due->corridor.optimizePathTopology(query_.get(), &filter_);
  due->topologyOptTime = 0;
}

void Crowd::FindNeighbours() {
  gridItems_.clear();
  for (size_t slot = 0; slot < agents_.size(); ++slot) {
    const dtCrowdAgent& ag = *agents_[slot];
    if (ag.active)
      gridItems_.push_back(
          {ag.npos[0], ag.npos[1], ag.npos[2], ag.params.height * 0.5f, static_cast<int>(slot)});
  }
  grid_.Build(gridItems_, cellSize_);
  for (size_t slot = 0; slot < agents_.size(); ++slot) {
    dtCrowdAgent& ag = *agents_[slot];
    if (!Walking(ag)) continue;
    if (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) {
      const float moved = ag.params.collisionQueryRange * 0.25f;
      if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > moved * moved ||
          !ag.boundary.isValid(query_.get(), &filter_))
        ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, query_.get(),
                           &filter_);
    }
    FindNeighbours(ag, static_cast<int>(slot));
  }
}

void Crowd::FindNeighbours(dtCrowdAgent& ag, int self) {
  ag.nneis = 0;
  grid_.Query(ag.npos[0], ag.npos[1], ag.npos[2], ag.params.height * 0.5f, ag.params.collisionQueryRange,
              [&](const NeighbourGrid::Item& item, float distanceSquared) {
                if (item.slot != self) Insert(ag, item.slot, distanceSquared);
              });
}

void Crowd::FindCorners() {
  for (auto& each : agents_) {
    dtCrowdAgent& ag = *each;
    if (!Walking(ag) || !HasPath(ag)) continue;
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
  for (auto& each : agents_) {
    dtCrowdAgent& ag = *each;
    if (!Walking(ag) || ag.targetState == DT_CROWDAGENT_TARGET_NONE) continue;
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
        float away[3];
        dtVsub(away, ag.npos, agent(ag.neis[j].idx).npos);
        away[1] = 0;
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
  for (auto& each : agents_) {
    dtCrowdAgent& ag = *each;
    if (!Walking(ag)) continue;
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

// Turns towards the planned velocity at no more than the agent's acceleration, and moves.
void Crowd::Integrate(float deltaTime) {
  for (auto& each : agents_) {
    dtCrowdAgent& ag = *each;
    if (!Walking(ag)) continue;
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
}

// Overlapping neighbours push each other apart, a share of the overlap each pass. The passes
// run on a packed copy of what they read: the agents' own records are large and scattered.
void Crowd::Collide() {
  bodies_.resize(agents_.size());
  for (size_t slot = 0; slot < agents_.size(); ++slot) {
    const dtCrowdAgent& ag = *agents_[slot];
    bodies_[slot] = {ag.npos[0], ag.npos[2], ag.params.radius, ag.dvel[0], ag.dvel[2], 0, 0, Walking(ag)};
  }
  for (int pass = 0; pass < kCollisionPasses; ++pass) {
    for (size_t slot = 0; slot < agents_.size(); ++slot) {
      Body& body = bodies_[slot];
      if (!body.walking) continue;
      const dtCrowdAgent& ag = *agents_[slot];
      body.pushX = body.pushZ = 0;
      float weights = 0;
      for (int j = 0; j < ag.nneis; ++j) {
        const int other = ag.neis[j].idx;
        const Body& nei = bodies_[static_cast<size_t>(other)];
        float awayX = body.x - nei.x;
        float awayZ = body.z - nei.z;
        const float reach = body.radius + nei.radius;
        const float distanceSquared = awayX * awayX + awayZ * awayZ;
        if (distanceSquared > reach * reach) continue;
        const float distance = std::sqrt(distanceSquared);
        float share;
        if (distance < 0.0001f) {
          // On top of each other: part to either side of the agent's heading.
          const float side = static_cast<int>(slot) > other ? 1.0f : -1.0f;
          awayX = -side * body.headingZ;
          awayZ = side * body.headingX;
          share = 0.01f;
        } else {
          share = (1.0f / distance) * ((reach - distance) * 0.5f) * kCollisionShare;
        }
        body.pushX += awayX * share;
        body.pushZ += awayZ * share;
        weights += 1;
      }
      if (weights > 0.0001f) {
        const float inverse = 1.0f / weights;
        body.pushX *= inverse;
        body.pushZ *= inverse;
      }
    }
    for (Body& body : bodies_) {
      if (!body.walking) continue;
      body.x += body.pushX;
      body.z += body.pushZ;
    }
  }
  for (size_t slot = 0; slot < agents_.size(); ++slot) {
    if (!bodies_[slot].walking) continue;
    dtCrowdAgent& ag = *agents_[slot];
    ag.npos[0] = bodies_[slot].x;
    ag.npos[2] = bodies_[slot].z;
    dtVset(ag.disp, bodies_[slot].pushX, 0, bodies_[slot].pushZ);
  }
}

void Crowd::KeepOnMesh() {
  for (auto& each : agents_) {
    dtCrowdAgent& ag = *each;
    if (!Walking(ag)) continue;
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
