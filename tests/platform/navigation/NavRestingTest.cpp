// Agents at rest sit the crowd's step out: others still meet them, and any request or push
// brings them back at once.
#include <gtest/gtest.h>

#include <functional>

#include "NavigationFixture.h"

namespace vantle::testing {
namespace {

// Ways of standing still.
struct RestCase {
  const char* name;
  std::function<void(NavMeshAgent&)> stand;
  friend void PrintTo(const RestCase& c, std::ostream* out) { *out << c.name; }
};

const RestCase kRests[] = {
    {"NoDestination", [](NavMeshAgent&) {}},
    {"Arrived",
     [](NavMeshAgent& agent) {
       agent.SetDestination({0.5f, 0, 0});
     }},
    {"ZeroVelocity",
     [](NavMeshAgent& agent) {
       agent.SetVelocity({0, 0, 0});
     }},
    {"Stopped",
     [](NavMeshAgent& agent) {
       agent.SetDestination({8, 0, 8});
       agent.isStopped = true;
     }},
};

class NavResting : public ::testing::TestWithParam<RestCase> {
 protected:
  NavFixture f;
  NavMeshAgent* standing = nullptr;

  void SetUp() override {
    f.Ground({40, 0, 40});
    standing = &f.Agent({0, 0, 0});
    GetParam().stand(*standing);
    f.Run(2);  // long at a standstill
  }
};

TEST_P(NavResting, AWalkerStillBumpsIntoItAndPushesItAside) {
  NavMeshAgent& walker = f.Agent({-6, 0, 0.1f});
  walker.avoidance = NavAvoidance::None;  // straight at it, steering round nobody
  ASSERT_TRUE(walker.SetDestination({6, 0, 0.1f}));
  const glm::vec3 spot = standing->transform().position();
  float closest = 100;
  float shoved = 0;  // one with a destination walks back to it afterwards
  f.Run(6, [&] {
    const glm::vec3 at = standing->transform().position();
    closest = std::min(closest, Apart(walker.transform().position(), at));
    shoved = std::max(shoved, Apart(at, spot));
  });
  EXPECT_GE(closest, walker.radius + standing->radius - 0.25f);
  EXPECT_GT(shoved, 0.1f);
  EXPECT_LT(Apart(walker.transform().position(), {6, 0, 0.1f}), 0.3f);
}

TEST_P(NavResting, ItAnswersTheNextRequestInTheNextFrame) {
  standing->isStopped = false;
  ASSERT_TRUE(standing->SetDestination({10, 0, 0}));
  f.Run(1.0 / 60);
  EXPECT_GT(standing->velocity().x, 0.05f);

  ASSERT_TRUE(standing->SetVelocity({0, 0, 2}));
  f.Run(1.0 / 60);
  EXPECT_NEAR(standing->velocity().z, 2, 1e-3f);

  ASSERT_TRUE(standing->SetVelocity({0, 0, 0}));
  f.Run(1);
  ASSERT_TRUE(standing->Warp({-5, 0, -5}));
  f.Run(1.0 / 60);
  EXPECT_LT(Apart(standing->transform().position(), {-5, 0, -5}), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(NavRests, NavResting, ::testing::ValuesIn(kRests),
                         [](const auto& info) { return std::string(info.param.name); });

// A follower renewing the same destination every frame (its leader stands) stays where it
// stopped, and starts as soon as the leader moves.
TEST(NavRestingFollower, RenewingTheSameDestinationKeepsItAtRestUntilTheLeaderMoves) {
  NavFixture f;
  f.Ground({40, 0, 40});
  NavMeshAgent& leader = f.Agent({0, 0, 0});
  NavMeshAgent& follower = f.Agent({-6, 0, 0});
  follower.stoppingDistance = 1.5f;
  const auto follow = [&] { follower.SetDestination(leader.transform().position()); };
  follow();
  f.Run(4, follow);
  const glm::vec3 stopped = follower.transform().position();
  EXPECT_NEAR(Apart(stopped, leader.transform().position()), 1.5f, 0.3f);
  f.Run(1, follow);
  EXPECT_LT(Apart(follower.transform().position(), stopped), 1e-4f);
  ASSERT_TRUE(leader.SetDestination({8, 0, 0}));
  f.Run(0.5, follow);
  EXPECT_GT(follower.transform().position().x, stopped.x + 0.3f);
}

}  // namespace
}  // namespace vantle::testing
