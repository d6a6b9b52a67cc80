#include "platform/navigation/CrowdPaths.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

namespace vantle {

namespace {

constexpr int kPathPolygons = 256;     // a corridor's length, as dtCrowd's
constexpr int kQueueNodes = 4096;      // the full searches of the path queue
constexpr int kQueueIterations = 100;  // search iterations a step, shared by the queue
constexpr int kQueuedPerStep = 8;      // full searches started a step
constexpr int kQuickIterations = 20;   // the first look towards a new goal
constexpr int kQuickPolygons = 32;
constexpr int kLookAhead = 10;            // corridor polygons checked every step
constexpr float kReplanDelay = 1;         // seconds a path may end short of its goal
constexpr float kStraightenEvery = 0.5f;  // seconds between topology passes of an agent

}  // namespace

bool CrowdPaths::Init(dtNavMesh& mesh, dtNavMeshQuery& query, const dtQueryFilter& filter,
                      float maxAgentRadius) {
  query_ = &query;
  filter_ = &filter;
  dtVset(placement_, maxAgentRadius * 2, maxAgentRadius * 1.5f, maxAgentRadius * 2);
  merged_.resize(kPathPolygons);
  return queue_.init(kPathPolygons, kQueueNodes, &mesh);
}

// An agent off its polygon is put back on the mesh; a path whose next stretch or goal is no
// longer valid, or that has long ended short of its goal, is searched again.
void CrowdPaths::Check(std::deque<dtCrowdAgent>& agents, float deltaTime) {
  for (dtCrowdAgent& ag : agents) {
    if (!IsWalking(ag)) continue;
    ag.targetReplanTime += deltaTime;
    bool replan = false;
    dtPolyRef ref = ag.corridor.getFirstPoly();
    float pos[3];
    dtVcopy(pos, ag.npos);
    if (!query_->isValidPolyRef(ref, filter_)) {
      ref = 0;
      query_->findNearestPoly(ag.npos, placement_, filter_, &ref, pos);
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
      if (!query_->isValidPolyRef(ag.targetRef, filter_)) {
        float nearest[3];
        dtVcopy(nearest, ag.targetPos);
        ag.targetRef = 0;
        query_->findNearestPoly(ag.targetPos, placement_, filter_, &ag.targetRef, nearest);
        dtVcopy(ag.targetPos, nearest);
        replan = true;
      }
      if (!ag.targetRef) {
        ag.corridor.reset(ref, pos);
        ag.partial = false;
        ag.targetState = DT_CROWDAGENT_TARGET_NONE;
      }
    }
    if (!ag.corridor.isValid(kLookAhead, query_, filter_)) replan = true;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kReplanDelay &&
        ag.corridor.getPathCount() < kLookAhead && ag.corridor.getLastPoly() != ag.targetRef)
      replan = true;
    // Searched again towards the same goal, keeping what it can of the path.
    if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE) {
      ag.targetPathqRef = DT_PATHQ_INVALID;
      ag.targetReplan = true;
      ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    }
  }
}

void CrowdPaths::Serve(std::deque<dtCrowdAgent>& agents) {
  std::vector<dtCrowdAgent*>& waiting = waiting_;
  waiting.clear();
  for (dtCrowdAgent& ag : agents) {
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
    ag->targetPathqRef = queue_.request(ag->corridor.getLastPoly(), ag->targetRef, ag->corridor.getTarget(),
                                        ag->targetPos, filter_);
    if (ag->targetPathqRef != DT_PATHQ_INVALID) ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  }
  queue_.update(kQueueIterations);
  for (dtCrowdAgent& ag : agents)
    if (ag.active && ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) TakeSearchResult(ag);
}

// A short search towards the goal gives the agent a way to start on; a goal it does not reach
// waits for a full search.
void CrowdPaths::QuickSearch(dtCrowdAgent& ag) {
  const dtPolyRef* path = ag.corridor.getPath();
  const int count = ag.corridor.getPathCount();
  dtPolyRef found[kQuickPolygons];
  int foundCount = 0;
  float end[3];
  query_->initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, filter_);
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
void CrowdPaths::TakeSearchResult(dtCrowdAgent& ag) {
  dtStatus status = queue_.getRequestStatus(ag.targetPathqRef);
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
  status = queue_.getPathResult(ag.targetPathqRef, result, &resultCount, kPathPolygons);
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
void CrowdPaths::Straighten(std::deque<dtCrowdAgent>& agents, float deltaTime) {
  dtCrowdAgent* due = nullptr;
  for (dtCrowdAgent& ag : agents) {
    if (!IsWalking(ag) || !HasPath(ag) || !(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
    ag.topologyOptTime += deltaTime;
    if (ag.topologyOptTime >= kStraightenEvery && (!due || ag.topologyOptTime > due->topologyOptTime))
      due = &ag;
  }
  if (!due) return;
  due->corridor.optimizePathTopology(query_, filter_);
  due->topologyOptTime = 0;
}

}  // namespace vantle
