// Agents steered by velocity, as a stick steers the player's leader: the velocity taken at
// once within the top speed, a dead stop, walls, others steering round, and the way back to
// destinations. Speeds are measured from positions.
#include <gtest/gtest.h>

#include <string>

#include "NavigationFixture.h"

namespace vantle::testing {
namespace {

// An agent that ramps and brakes slowly (a second to full speed), so any ramp would show.
NavMeshAgent& SlowAgent(NavFixture& f, glm::vec3 at) {
  NavMeshAgent& agent = f.Agent(at);
  agent.speed = 4;
  agent.acceleration = 4;
  return agent;
}

// Ground metres per second over the last frame.
struct Meter {
  const NavMeshAgent& agent;
  glm::vec3 last = agent.transform().position();
  float Read() {
    const glm::vec3 at = agent.transform().position();
    const float speed = Apart(at, last) * 60;
    last = at;
    return speed;
  }
};

TEST(NavVelocity, TheVelocityIsTakenAtOnceWithinTheTopSpeedAlongTheGround) {
  struct Case {
    const char* name;
    glm::vec3 wanted;
    bool stopped;
    glm::vec3 expected;  // m/s
  };
  for (const Case& c :
       {Case{"slower than the top speed", {0, 0, 2.5f}, false, {0, 0, 2.5f}},
        Case{"capped at the top speed", {30, 0, 0}, false, {4, 0, 0}},
        Case{"upwards ignored", {3, 9, 0}, false, {3, 0, 0}}, Case{"stopped", {3, 0, 0}, true, {0, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    NavFixture f;
    f.Ground({40, 0, 40});
    NavMeshAgent& agent = SlowAgent(f, {0, 0, 0});
    agent.isStopped = c.stopped;
    f.runner.Step();
    Meter meter{agent};
    for (int frame = 0; frame < 30; ++frame) {
      ASSERT_TRUE(agent.SetVelocity(c.wanted));
      f.runner.Step();
      EXPECT_NEAR(meter.Read(), glm::length(c.expected), 0.01f) << frame;
    }
    EXPECT_LT(glm::distance(agent.velocity(), c.expected), 1e-3f);
    EXPECT_LT(Apart(agent.destination(), agent.transform().position()), 1e-4f) << "no destination";
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
    if (glm::length(c.expected) > 0)
      EXPECT_GT(glm::dot(agent.transform().forward(), glm::normalize(c.expected)), 0.999f);
  }
}

TEST(NavVelocity, ZeroStopsItDeadAndIsStoppedLaterBrakesIt) {
  NavFixture f;
  f.Ground({40, 0, 40});
  NavMeshAgent& agent = SlowAgent(f, {0, 0, 0});
  agent.SetVelocity({4, 0, 0});
  f.Run(0.5);
  agent.SetVelocity({0, 0, 0});
  const glm::vec3 halted = agent.transform().position();
  f.Run(1);
  EXPECT_LT(Apart(agent.transform().position(), halted), 1e-3f);
  EXPECT_EQ(agent.velocity(), glm::vec3(0));

  // A velocity set once is kept; isStopped then brakes at the acceleration (4 m/s² from 4 m/s:
  // a second, two metres).
  agent.SetVelocity({4, 0, 0});
  f.Run(0.5);
  agent.isStopped = true;
  const glm::vec3 braking = agent.transform().position();
  f.Run(2);
  EXPECT_NEAR(Apart(agent.transform().position(), braking), 2, 0.15f);
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
}

TEST(NavVelocity, AWallStopsItAndItSlidesAlongTheWall) {
  NavFixture f;
  f.Ground({40, 0, 40});
  const GameObject& wall = f.Obstacle({3, 0, 0}, {2, 1, 20});
  NavMeshAgent& agent = SlowAgent(f, {0, 0, 0});
  bool entered = false;
  f.Run(2, [&] {
    agent.SetVelocity({4, 0, 1});  // into the wall, a little to the side
    entered |= Inside(wall, agent.transform().position(), agent.radius - 0.1f);
  });
  const glm::vec3 at = agent.transform().position();
  EXPECT_FALSE(entered);
  EXPECT_NEAR(at.x, 2 - agent.radius, 0.15f) << "pressed against the wall";
  EXPECT_GT(at.z, 0.5f) << "slid along it";
}

// Steered straight across another agent's way, with either importance: the steered one never
// turns aside, the other gives way (slowing or stepping round) and still arrives, and neither
// walks through the other.
TEST(NavVelocity, OthersSteerRoundItWhileItKeepsItsLine) {
  for (const int otherPriority : {50, 99}) {
    SCOPED_TRACE("other priority " + std::to_string(otherPriority));
    NavFixture f;
    f.Ground({40, 0, 40});
    NavMeshAgent& steered = f.Agent({-8, 0, 0});
    NavMeshAgent& other = f.Agent({0, 0, -8});
    other.avoidancePriority = otherPriority;
    ASSERT_TRUE(other.SetDestination({0, 0, 8}));
    float closest = 100, steeredOff = 0;
    f.Run(8, [&] {
      steered.SetVelocity({steered.speed, 0, 0});
      const glm::vec3 a = steered.transform().position(), b = other.transform().position();
      closest = std::min(closest, Apart(a, b));
      if (a.x < 8) steeredOff = std::max(steeredOff, std::abs(a.z));
    });
    EXPECT_GE(closest, steered.radius + other.radius - 0.05f);
    EXPECT_LT(steeredOff, 0.05f);
    EXPECT_LT(Apart(other.transform().position(), {0, 0, 8}), 0.3f);
  }
}

TEST(NavVelocity, ADestinationAfterwardsIsWalkedAsBefore) {
  NavFixture f;
  f.Ground({40, 0, 40});
  NavMeshAgent& agent = f.Agent({0, 0, 0});
  agent.SetVelocity({0, 0, agent.speed});
  f.Run(0.5);
  ASSERT_TRUE(agent.SetDestination({-6, 0, 0}));
  f.Run(5);
  EXPECT_LT(Apart(agent.transform().position(), {-6, 0, 0}), 0.1f);
  EXPECT_TRUE(agent.hasPath());
}

}  // namespace
}  // namespace vantle::testing
