#pragma once
// RunAutoplay: the bot's way through a run level, as a person would play it. It keeps to
// the track, turns aside for the loose bricks near its way, stands in the drop zone by a
// house until the backpack is empty or the house full, and at the finish steers onto the step
// with the highest multiplier. Like the battle bot it reads what shows (the track, bricks,
// the house, the steps' numbers) and acts only through the stick: it gives the place to head
// for, which the bot steers at (at once, or late as a newcomer would).

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "carrying/Backpack.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Ref.h"

namespace vantle {

class MyPlayer;
class RunLevel;

class RunAutoplay {
 public:
  static constexpr float LookAhead = 3;    // metres along the track it aims ahead
  static constexpr float BrickReach = 6;   // metres: bricks this close (and not behind) are picked up
  static constexpr float FinishReach = 9;  // metres from the finish steps where it picks a step
  static constexpr float Spacing = 0.5f;   // metres between the samples of the track's line

  // Where the leader heads this frame (itself: stand still); nothing without a track. `lead`:
  // metres further up the track to aim, for a player who acts late on what it saw.
  std::optional<glm::vec3> Goal(const RunLevel& level, const MyPlayer& leader, float lead = 0);

 private:
  void Measure(const RunLevel& level);
  // The index of the track sample the leader has reached; it never goes back.
  size_t Progress(const glm::vec3& at);
  bool Unload(const MyPlayer& leader, glm::vec3& goal);
  const Backpack* BackpackOf(const MyPlayer& leader);
  bool NearestBrick(const glm::vec3& at, glm::vec3& goal) const;
  bool FinishStep(const RunLevel& level, const glm::vec3& at, glm::vec3& goal) const;

  Handle level_;
  std::vector<glm::vec3> track_;  // the track's centre line, start to finish
  size_t progress_ = 0;
  Handle carrier_;  // the leader whose backpack is kept
  Ref<Backpack> backpack_;
};

}  // namespace vantle
