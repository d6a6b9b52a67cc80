// The human leader on the shipped level 1 under the stick, measured from its positions: it
// walks at its speed after a short ramp, turns with the stick, and stops where the stick is
// let go.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "flow/GameFixture.h"
#include "gameplay/MyPlayer.h"

namespace vantle::testing {
namespace {

constexpr int kRampFrames = 3;  // frames a player may wait for full speed or a new heading

struct LeaderOnLevelOne : GameFixture {
  LeaderOnLevelOne() { StartPlay(); }
  ~LeaderOnLevelOne() { Input::SetStick({0, 0}); }

  MyPlayer& leader() { return *MyPlayer::instance; }
  glm::vec3 at() { return leader().transform().position(); }
  // Holds the stick for `frames` frames; the ground velocity of each frame after the ramp,
  // from the positions.
  std::vector<glm::vec3> Hold(glm::vec2 stick, int frames) {
    Input::SetStick(stick);
    std::vector<glm::vec3> velocities;
    glm::vec3 last = at();
    for (int frame = 0; frame < frames; ++frame) {
      Step();
      glm::vec3 moved = at() - last;
      last = at();
      moved.y = 0;
      if (frame >= kRampFrames) velocities.push_back(moved * 60.0f);
    }
    return velocities;
  }
};

// Open meadow ahead of and to the right of the leader's start, away from every soldier.
TEST(LeaderControl, WalksAtItsSpeedTurnsAtOnceWithTheStickAndStopsWhereItIsLetGo) {
  LeaderOnLevelOne game;
  ASSERT_TRUE(game.leader().soldiers.empty());
  const float speed = game.leader().speed();
  ASSERT_GT(speed, 0);
  struct Leg {
    const char* name;
    glm::vec2 stick;
    int frames;
  };
  // The camera looks along +z, so up the stick is +z and right is +x.
  for (const Leg& leg : {Leg{"forward", {0, 1}, 20}, Leg{"turned right", {1, 0}, 30},
                         Leg{"right, barely pushed", {0.15f, 0}, 20}, Leg{"turned back", {-1, 0}, 20}}) {
    SCOPED_TRACE(leg.name);
    const glm::vec3 way = glm::normalize(glm::vec3(leg.stick.x, 0, leg.stick.y));
    const std::vector<glm::vec3> velocities = game.Hold(leg.stick, leg.frames);
    for (size_t i = 0; i < velocities.size(); ++i) {
      EXPECT_NEAR(glm::length(velocities[i]), speed, 0.03f * speed) << "frame " << i + kRampFrames;
      EXPECT_GT(glm::dot(glm::normalize(velocities[i]), way), 0.99f) << "frame " << i + kRampFrames;
    }
  }
  const glm::vec3 letGo = game.at();
  game.Hold({0, 0}, 60);
  EXPECT_LT(glm::distance(game.at(), letGo), 0.03f);
}

}  // namespace
}  // namespace vantle::testing
