#include "platform/navigation/NavWorld.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/navigation/CorridorShortcuts.h"
#include "platform/navigation/Crowd.h"
#include "platform/navigation/NavMeshAgent.h"

namespace vantle {

static_assert(std::is_same_v<dtPolyRef, unsigned int>,
              "NavWorld.h spells polygon references as unsigned int");

namespace {

constexpr int kQueryNodes = 2048;         // search nodes of the world's own query object
constexpr float kJoinReach = 2;           // metres an agent may stand off the mesh when it joins
constexpr float kTargetReach = 32;        // metres a destination may lie off the mesh
constexpr float kRenewReach = 1;          // a renewed destination this close moves the path's end in place
constexpr float kReached = 0.01f;         // how exactly an in-place move must reach the destination
constexpr float kTargetHeight = 0.01f;    // and how closely in height a renewal repeats the path's end
constexpr float kSeparationGap = 0.001f;  // extra room left after pushing an agent out
constexpr int kPathPolygons = 256;        // a level's mesh has far fewer
constexpr int kPathCorners = 32;

bool IsPending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Top speed that still lets the agent brake (at its acceleration) to a halt at its stopping
// distance; corners the crowd found in its last step give the distance left.
float ArrivalSpeed(const NavMeshAgent& agent, const dtCrowdAgent& ag, float remaining) {
  if (agent.isStopped) return 0;
  const float speed = std::max(agent.speed, 0.0f);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return speed;
  const bool endInSight = ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!endInSight) return speed;
  const float braking = std::max(remaining - std::max(agent.stoppingDistance, 0.0f), 0.0f);
  return std::min(speed, std::sqrt(2 * std::max(agent.acceleration, 0.0f) * braking));
}

// A velocity request is the crowd's desired velocity itself, which no top speed limits.
void LimitVelocity(dtCrowdAgent& ag, float top) {
  const float length = dtVlen(ag.targetPos);
  if (length > top) dtVscale(ag.targetPos, ag.targetPos, length > 0 ? top / length : 0);
}

}  // namespace

NavWorld::NavWorld(Scene scene, DetourPtr<dtNavMesh> mesh, float maxAgentRadius)
    : scene_(scene), mesh_(std::move(mesh)), maxAgentRadius_(maxAgentRadius) {
  if (!mesh_) return;
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) return;
  crowd_ = MakeCrowd();
}

NavWorld::~NavWorld() = default;

std::unique_ptr<Crowd> NavWorld::MakeCrowd() const {
  auto crowd = std::make_unique<Crowd>();
  if (!crowd->Init(*mesh_, maxAgentRadius_)) return nullptr;
  // Used by NavAvoidance::Full: 7 directions, 2 rings, 3 refinements.
  dtObstacleAvoidanceParams& avoidance = crowd->avoidance();
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  return crowd;
}

const dtQueryFilter& NavWorld::filter() const { return crowd_->filter(); }

bool NavWorld::Nearest(const glm::vec3& point, float reach, dtPolyRef& ref, float* out) const {
  if (!crowd_) return false;
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {reach, 4, reach};
  ref = 0;
  query_->findNearestPoly(center, extents, &filter(), &ref, out);
  return ref != 0;
}

std::optional<glm::vec3> NavWorld::NearestPoint(const glm::vec3& point, float reach) const {
  dtPolyRef ref = 0;
  float found[3];
  if (!Nearest(point, reach, ref, found)) return std::nullopt;
  return glm::vec3(found[0], found[1], found[2]);
}

bool NavWorld::NearestGoal(const glm::vec3& point, dtPolyRef& ref, float* out) const {
  return Nearest(point, kJoinReach, ref, out) || Nearest(point, kTargetReach, ref, out);
}

std::vector<glm::vec3> NavWorld::FindPath(const glm::vec3& from, const glm::vec3& to) const {
  dtPolyRef start = 0;
  dtPolyRef end = 0;
  float startPos[3];
  float endPos[3];
  if (!Nearest(from, kJoinReach, start, startPos)) return {};
  if (!NearestGoal(to, end, endPos)) return {};
  dtPolyRef polygons[kPathPolygons];
  int count = 0;
  if (dtStatusFailed(
          query_->findPath(start, end, startPos, endPos, &filter(), polygons, &count, kPathPolygons)) ||
      count == 0)
    return {};
  float goal[3];
  dtVcopy(goal, endPos);
  if (polygons[count - 1] != end) query_->closestPointOnPoly(polygons[count - 1], endPos, goal, nullptr);
  float corners[kPathCorners * 3];
  int cornerCount = 0;
  query_->findStraightPath(startPos, goal, polygons, count, corners, nullptr, nullptr, &cornerCount,
                           kPathCorners);
  std::vector<glm::vec3> path;
  for (int i = 0; i < cornerCount; ++i)
    path.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  return path;
}

dtCrowdAgentParams NavWorld::ParamsFor(const NavMeshAgent& agent, bool leads) const {
  dtCrowdAgentParams params{};
  params.radius = std::max(agent.radius, 0.01f);
  params.height = std::max(agent.height, 0.01f);
  params.maxAcceleration = std::max(agent.acceleration, 0.0f);
  params.maxSpeed = std::max(agent.speed, 0.0f);
  const bool full = agent.avoidance == NavAvoidance::Full;
  // The range drives the crowd's cost: leaders look ahead, soldiers only at who they touch.
  params.collisionQueryRange = params.radius * (full ? 12.0f : 2.5f);
  params.pathOptimizationRange = params.radius * 30;
  params.separationWeight = 2;
  // Shortcuts by raycast every step only for leaders; soldiers stretched behind their leader
  // keep to its trail, and the crowd's topology pass straightens their paths now and then.
  params.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | (full ? DT_CROWD_OPTIMIZE_VIS : 0);
  if (!leads && full) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  if (!leads && agent.avoidance == NavAvoidance::Separation) params.updateFlags |= DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  return params;
}

int NavWorld::Add(NavMeshAgent& agent, const glm::vec3& position) {
  dtPolyRef ref = 0;
  float pos[3];
  if (!Nearest(position, kJoinReach, ref, pos)) return -1;
  const int slot = crowd_->Add(ref, pos, ParamsFor(agent, false));
  if (slot < 0) return -1;
  if (slot >= capacity()) members_.resize(static_cast<size_t>(slot) + 1);
  Member& member = members_[static_cast<size_t>(slot)];
  member = {&agent, agent.avoidancePriority, {pos[0], pos[1], pos[2]}};
  member.woken = true;  // it has not been stepped yet
  ++count_;
  return slot;
}

void NavWorld::Remove(int slot) {
  crowd_->Remove(slot);
  members_[static_cast<size_t>(slot)] = {};
  --count_;
}

const dtCrowdAgent& NavWorld::Agent(int slot) const { return crowd_->agent(slot); }

// A new request would throw the agent's path away and queue a search, so a renewed
// destination near the old one, or on the polygon the path ends in, stretches the path's end
// over the surface instead; one given while a search is under way replaces its goal.
bool NavWorld::SetDestination(int slot, const glm::vec3& destination) {
  dtCrowdAgent& ag = crowd_->agent(slot);
  const float wanted[3] = {destination.x, destination.y, destination.z};
  const bool valid = ag.targetState == DT_CROWDAGENT_TARGET_VALID;
  // Where the path already ends: nothing to do, and a resting agent keeps resting.
  if (valid && dtVdist2DSqr(ag.corridor.getTarget(), wanted) <= kReached * kReached &&
      std::abs(ag.corridor.getTarget()[1] - wanted[1]) <= kTargetHeight)
    return true;
  members_[static_cast<size_t>(slot)].woken = true;
  // Nearby on the mesh: no search for the nearest polygon is needed either.
  if (valid && dtVdist2DSqr(ag.corridor.getTarget(), wanted) <= kRenewReach * kRenewReach &&
      StretchTo(ag, wanted))
    return true;
  dtPolyRef ref = 0;
  float pos[3];
  if (!NearestGoal(destination, ref, pos)) return false;
  if (IsPending(ag.targetState)) {
    // The search under way reads the goal when it finishes.
    ag.targetRef = ref;
    dtVcopy(ag.targetPos, pos);
    return true;
  }
  if (valid && ref == ag.corridor.getLastPoly() && StretchTo(ag, pos)) return true;
  crowd_->RequestTarget(slot, ref, pos);
  return true;
}

// Moves the end of the agent's path to `pos`; false when the surface does not lead there
// within a few polygons.
bool NavWorld::StretchTo(dtCrowdAgent& ag, const float* pos) {
  if (!MoveTargetWithinLastPolygon(crowd_->polygons(), ag.corridor, pos))
    ag.corridor.moveTargetPosition(pos, query_.get(), &filter());
  if (dtVdist2DSqr(ag.corridor.getTarget(), pos) > kReached * kReached) return false;
  ag.targetRef = ag.corridor.getLastPoly();
  dtVcopy(ag.targetPos, ag.corridor.getTarget());
  return true;
}

void NavWorld::ResetDestination(int slot) {
  members_[static_cast<size_t>(slot)].woken = true;
  crowd_->ResetTarget(slot);
}

bool NavWorld::SetVelocity(int slot, const glm::vec3& velocity) {
  const float wanted[3] = {velocity.x, velocity.y, velocity.z};
  crowd_->RequestVelocity(slot, wanted);
  members_[static_cast<size_t>(slot)].woken = true;
  // Taken at once: the crowd would otherwise ramp the agent towards it at its acceleration.
  dtCrowdAgent& ag = crowd_->agent(slot);
  dtVcopy(ag.dvel, wanted);
  dtVcopy(ag.nvel, wanted);
  dtVcopy(ag.vel, wanted);
  return true;
}

bool NavWorld::Warp(int slot, const glm::vec3& position) {
  dtPolyRef ref = 0;
  float pos[3];
  if (!Nearest(position, kJoinReach, ref, pos)) return false;
  crowd_->ResetTarget(slot);
  members_[static_cast<size_t>(slot)].woken = true;
  crowd_->Place(slot, ref, pos);  // as a fresh agent, in place, so the slot stays
  return true;
}

float NavWorld::RemainingDistance(int slot) const {
  const dtCrowdAgent& ag = Agent(slot);
  if (ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
    return 0;
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0)
    return dtVdist2D(ag.npos, ag.targetPos);
  float total = dtVdist2D(ag.npos, ag.cornerVerts);
  for (int i = 1; i < ag.ncorners; ++i)
    total += dtVdist2D(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    total += dtVdist2D(&ag.cornerVerts[(ag.ncorners - 1) * 3], ag.corridor.getTarget());
  return total;
}

// Every crowd neighbour is less important than the agent.
bool NavWorld::Leads(int slot) const {
  const dtCrowdAgent& ag = Agent(slot);
  const int own = members_[static_cast<size_t>(slot)].priority;
  bool any = false;
  for (int j = 0; j < ag.nneis; ++j) {
    const Member& other = members_[static_cast<size_t>(ag.neis[j].idx)];
    if (!other.agent) continue;
    if (other.priority <= own) return false;
    any = true;
  }
  return any;
}

void NavWorld::Prepare() {
  for (int slot = 0; slot < capacity(); ++slot) {
    Member& member = members_[static_cast<size_t>(slot)];
    if (!member.agent) continue;
    member.priority = std::clamp(member.agent->avoidancePriority, 0, 99);
    const float* pos = Agent(slot).npos;
    // Moved by the last step or since (a push, a warp): not at rest.
    if (dtVdistSqr(member.start, pos) > 0) member.woken = true;
    dtVcopy(member.start, pos);
  }
  // Neighbours and corners are the ones the crowd found in the last step.
  for (int slot = 0; slot < capacity(); ++slot) {
    const Member& member = members_[static_cast<size_t>(slot)];
    if (!member.agent) continue;
    const NavMeshAgent& agent = *member.agent;
    dtCrowdAgent& ag = crowd_->agent(slot);
    const bool steered = ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY;
    dtCrowdAgentParams params = ParamsFor(agent, steered || Leads(slot));
    params.maxSpeed = ArrivalSpeed(agent, ag, RemainingDistance(slot));
    crowd_->SetParams(slot, params);
    // A soldier's neighbours change slowly; a leader's avoidance looks ahead every step.
    crowd_->SetStaggered(slot, agent.avoidance == NavAvoidance::Separation);
    if (steered) LimitVelocity(ag, params.maxSpeed);
    Member& resting = members_[static_cast<size_t>(slot)];
    resting.resting = !resting.woken && AtRest(slot, params.maxSpeed);
    resting.woken = false;
    if (resting.resting) SitOut(slot);
  }
}

// The crowd's step would leave the agent where it is: it stands still, on no way to anywhere.
bool NavWorld::AtRest(int slot, float maxSpeed) const {
  const dtCrowdAgent& ag = Agent(slot);
  if (ag.state != DT_CROWDAGENT_STATE_WALKING || dtVlenSqr(ag.vel) > 0) return false;
  switch (ag.targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
      return true;
    case DT_CROWDAGENT_TARGET_VELOCITY:
      return dtVlenSqr(ag.targetPos) == 0;
    case DT_CROWDAGENT_TARGET_VALID:
      // A partial path is searched again now and then; a braked agent's is not.
      return maxSpeed == 0 && !ag.partial;
    default:
      return false;
  }
}

// The crowd steps only walking agents but keeps every agent in its grid, so one marked
// otherwise for the step is still met by the others. Nothing else Prepare reads of an agent
// is another's state, so it marks each as it goes.
void NavWorld::SitOut(int slot) {
  dtCrowdAgent& ag = crowd_->agent(slot);
  ag.state = DT_CROWDAGENT_STATE_INVALID;
  dtVset(ag.dvel, 0, 0, 0);  // as others' avoidance reads it: it means to stay
  dtVset(ag.nvel, 0, 0, 0);
  resting_.push_back(slot);
}

void NavWorld::Rejoin() {
  for (const int slot : resting_) crowd_->agent(slot).state = DT_CROWDAGENT_STATE_WALKING;
  resting_.clear();
}

// A resting agent that a moving one found among its neighbours takes part in the next step.
// One that stood still leaves its neighbours at rest.
void NavWorld::WakeTouched() {
  for (int slot = 0; slot < capacity(); ++slot) {
    const Member& member = members_[static_cast<size_t>(slot)];
    if (!member.agent || member.resting) continue;
    const dtCrowdAgent& ag = Agent(slot);
    if (dtVlenSqr(ag.vel) == 0 && dtVdistSqr(member.start, ag.npos) == 0) continue;
    for (int j = 0; j < ag.nneis; ++j) {
      Member& other = members_[static_cast<size_t>(ag.neis[j].idx)];
      if (other.resting) other.woken = true;
    }
  }
}

void NavWorld::Step(uint64_t frame, float deltaTime) {
  if (frame == steppedFrame_) return;
  steppedFrame_ = frame;
  if (!crowd_ || count_ == 0 || deltaTime <= 0) return;
  Prepare();
  crowd_->Step(deltaTime);
  Rejoin();
  GiveWay(deltaTime);
  WakeTouched();
}

// Neighbours and priorities stay as they are here, so the pairs that may push (of different
// priorities) are found once, in the order the passes take them. What the passes read of an
// agent is packed by slot, as most pairs stand apart and need nothing more.
void NavWorld::GiveWay(float deltaTime) {
  pairs_.clear();
  spots_.resize(members_.size());
  for (int slot = 0; slot < capacity(); ++slot) {
    // A resting agent's neighbours are old; the active ones near it push it if need be.
    const Member& member = members_[static_cast<size_t>(slot)];
    if (!member.agent) continue;
    dtCrowdAgent& ag = crowd_->agent(slot);
    if (member.resting) {
      Pack(slot, ag);
      continue;
    }
    bool leads = false;
    bool follows = false;
    for (int j = 0; j < ag.nneis; ++j) {
      const Member& other = members_[static_cast<size_t>(ag.neis[j].idx)];
      if (!other.agent) continue;
      if (other.priority != member.priority) {
        const int idx = ag.neis[j].idx;
        pairs_.push_back(member.priority > other.priority ? Pair{slot, idx} : Pair{idx, slot});
      }
      follows = follows || other.priority <= member.priority;
      leads = true;
    }
    if (ag.state == DT_CROWDAGENT_STATE_WALKING && leads && !follows) {
      float alone[3];
      dtVmad(alone, member.start, ag.vel, deltaTime);
      // Nobody pushed it: it already stands where it would alone.
      if (!dtVequal(alone, ag.npos) || dtVdistSqr(alone, ag.npos) != 0) MoveTo(ag, alone);
    }
    Pack(slot, ag);
  }
  // Two passes: a push can press an agent into a third one.
  for (int pass = 0; pass < 2; ++pass)
    for (const Pair& pair : pairs_) Separate(pair);
}

void NavWorld::Pack(int slot, const dtCrowdAgent& ag) {
  spots_[static_cast<size_t>(slot)] = {ag.npos[0], ag.npos[2], ag.params.radius,
                                       ag.state == DT_CROWDAGENT_STATE_WALKING};
}

// Moves the less important of two overlapping agents out of the other's radius.
void NavWorld::Separate(const Pair& pair) {
  Spot& moving = spots_[static_cast<size_t>(pair.yielder)];
  const Spot& keeping = spots_[static_cast<size_t>(pair.keeper)];
  if (!moving.walking) return;
  float away[3] = {moving.x - keeping.x, 0, moving.z - keeping.z};
  const float distance = dtVlen(away);
  const float clearance = moving.radius + keeping.radius;
  if (distance >= clearance) return;
  dtCrowdAgent& ag = crowd_->agent(pair.yielder);
  if (distance < 1e-4f) {
    // On top of each other: step aside, to the right of the other's motion.
    const dtCrowdAgent& other = Agent(pair.keeper);
    dtVset(away, other.vel[2], 0, -other.vel[0]);
    if (dtVlen(away) < 1e-4f) dtVset(away, 1, 0, 0);
  }
  dtVnormalize(away);
  float to[3];
  dtVmad(to, ag.npos, away, clearance - distance + kSeparationGap);
  MoveTo(ag, to);
  moving.x = ag.npos[0];
  moving.z = ag.npos[2];
}

void NavWorld::MoveTo(dtCrowdAgent& ag, const float* pos) {
  if (!MoveWithinFirstPolygon(crowd_->polygons(), *query_, ag.corridor, pos))
    ag.corridor.movePosition(pos, query_.get(), &filter());
  dtVcopy(ag.npos, ag.corridor.getPos());
}

}  // namespace vantle
