#include "app/RunAutoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "carrying/Backpack.h"
#include "carrying/Brick.h"
#include "carrying/House.h"
#include "carrying/HouseTrigger.h"
#include "flow/EndLevelStep.h"
#include "flow/RunLevel.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Transform.h"

namespace vantle {

namespace {

// Distance over the ground; height is ignored.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

std::optional<glm::vec3> RunAutoplay::Goal(const RunLevel& level, const MyPlayer& leader, float lead) {
  if (!(level_ == level.handle())) Measure(level);
  if (track_.empty()) return std::nullopt;
  const glm::vec3 at = leader.transform().position();
  const size_t reached = Progress(at);
  glm::vec3 goal{0};
  if (FinishStep(level, at, goal) || Unload(leader, goal) || NearestBrick(at, goal)) return goal;
  const auto samples = static_cast<size_t>((LookAhead + lead) / Spacing);
  return track_[std::min(track_.size() - 1, reached + samples)];
}

void RunAutoplay::Measure(const RunLevel& level) {
  level_ = level.handle();
  track_.clear();
  progress_ = 0;
  if (!level.creator()) return;
  for (const Ref<Chunk>& piece : level.creator()->Chunks()) {
    const Chunk* chunk = piece.Get();
    const Spline* path = chunk ? chunk->SplineComputer.Get() : nullptr;
    if (!path) continue;
    // A 10.2 m path gives 21 intervals, so 22 points with both ends included.
    const int samples = std::max(2, static_cast<int>(std::ceil(path->Length() / Spacing)));
    for (int i = 0; i <= samples; ++i)
      track_.push_back(path->EvaluatePosition(static_cast<float>(i) / samples));
  }
}

// Searched a little way on from the last sample reached, so a track that turns back near
// itself never makes the leader jump ahead or back.
size_t RunAutoplay::Progress(const glm::vec3& at) {
  // 8 m is 16 samples: from sample 40 it looks at 40 to 55. Starting at progress_ keeps the result
  // from going back.
  const size_t last = std::min(track_.size(), progress_ + static_cast<size_t>(8 / Spacing));
  float best = std::numeric_limits<float>::max();
  for (size_t i = progress_; i < last; ++i)
    if (const float d = glm::distance(track_[i], at); d < best) {
      best = d;
      progress_ = i;
    }
  return progress_;
}

// A house with room and bricks on the back that have landed: into its drop zone, and stand
// there (the stick let go) while the bricks go over.
bool RunAutoplay::Unload(const MyPlayer& leader, glm::vec3& goal) {
  const Backpack* backpack = BackpackOf(leader);
  if (!backpack) return false;
  const std::vector<Ref<Brick>>& carried = backpack->itemsOnBackpack;
  if (std::none_of(carried.begin(), carried.end(), [](const Ref<Brick>& b) { return b.Get() && b->carried; }))
    return false;
  const glm::vec3 at = leader.transform().position();
  for (const HouseTrigger* zone : Engine::Current().FindAll<HouseTrigger>()) {
    const House* house = zone->house.Get();
    const glm::vec3 centre = zone->transform().position();
    if (!house || house->IsFull() || Flat(centre, at) > LookAhead * 4) continue;
    goal = Flat(centre, at) < 0.4f ? at : centre;  // there: stand still
    return true;
  }
  return false;
}

// The first backpack shown on the leader, as a walk of its objects finds it; walked again
// only when it is gone or hidden, since the leader carries its bricks below it and the walk
// each frame was a twentieth of a frame of a run.
const Backpack* RunAutoplay::BackpackOf(const MyPlayer& leader) {
  const Backpack* kept = backpack_.Get();
  if (!(carrier_ == leader.handle()) || !kept || !kept->gameObject().activeInHierarchy()) {
    const std::vector<Backpack*> found = leader.GetComponentsInChildren<Backpack>();
    backpack_ = found.empty() ? Ref<Backpack>() : Ref<Backpack>(*found.front());
    carrier_ = leader.handle();
  }
  return backpack_.Get();
}

bool RunAutoplay::NearestBrick(const glm::vec3& at, glm::vec3& goal) const {
  // The track's direction over the next two samples. At the last sample it is zero, so no brick
  // counts as behind.
  const glm::vec3 along = track_[std::min(track_.size() - 1, progress_ + 2)] - track_[progress_];
  float best = BrickReach;
  bool found = false;
  for (const Brick* brick : Engine::Current().FindAll<Brick>()) {
    if (brick->collected) continue;
    const glm::vec3 p = brick->transform().position();
    const float d = Flat(p, at);
    // `best` starts at the reach and shrinks with each find; a negative dot product means the
    // brick lies behind.
    if (d >= best || glm::dot(glm::vec2(p.x - at.x, p.z - at.z), glm::vec2(along.x, along.z)) < 0) continue;
    best = d;
    goal = p;
    found = true;
  }
  return found;
}

// The step with the highest multiplier, once the finish is in reach: across its middle.
bool RunAutoplay::FinishStep(const RunLevel& level, const glm::vec3& at, glm::vec3& goal) const {
  const EndLevelStep* best = nullptr;
  for (const Ref<EndLevelStep>& entry : level.steps())
    if (const EndLevelStep* step = entry.Get(); step && (!best || step->number > best->number)) best = step;
  // The reach is measured to the chosen step, not to the nearest one.
  if (!best || Flat(best->transform().position(), at) > FinishReach) return false;
  goal = best->transform().position();
  return true;
}

}  // namespace vantle
