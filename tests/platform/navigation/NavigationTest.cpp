// Navigation agents: paths around obstacles, nearest points, priorities, crowds of followers,
// enabling and copies.
#include <gtest/gtest.h>

#include <DetourCrowd.h>

#include <cmath>
#include <optional>
#include <vector>

#include "NavigationFixture.h"

namespace vantle::testing {
namespace {

// Builds small grounds with obstacles, steps the runner and judges agents by their positions in
// each frame as well as by where they end. The parameterised tests cover detours, goals off the
// mesh and crossing agents, each from a table of rows. The others cover planned paths, leaving and
// rejoining the crowd, copies, and crowds that grow or keep renewing their goals. Agents join the
// crowd during a step, so tests that look at an agent's crowd state step the runner first.
struct DetourCase {
  const char* name;
  float wallYaw;
  float stoppingDistance;
  friend void PrintTo(const DetourCase& c, std::ostream* out) { *out << c.name; }
};

class NavDetour : public ::testing::TestWithParam<DetourCase> {};

TEST_P(NavDetour, WalksAroundTheObstacleAndStopsWithinItsStoppingDistance) {
  NavFixture f;
  f.Ground({40, 0, 40});
  const GameObject& wall = f.Obstacle({0, 0, 0}, {3, 1, 10}, GetParam().wallYaw);
  NavMeshAgent& agent = f.Agent({-8, 0, 0});
  agent.stoppingDistance = GetParam().stoppingDistance;
  const glm::vec3 goal(8, 0, 0);
  ASSERT_TRUE(agent.SetDestination(goal));

  // Keeps the first point of entry for the failure message.
  std::optional<glm::vec3> entered;
  float fastest = 0;
  bool facesItsMotion = true;
  f.Run(12, [&] {
    const glm::vec3 at = agent.transform().position();
    // Its body never reaches into the box (a little rounding of the mesh allowed).
    if (!entered && Inside(wall, at, agent.radius - 0.1f)) entered = at;
    const glm::vec3 v = agent.velocity();
    fastest = std::max(fastest, glm::length(v));
    // At a crawl the direction of the velocity means little, and at zero it cannot be normalised,
    // so facing is judged only above 1 m/s.
    if (glm::length(v) > 1)
      facesItsMotion &= glm::dot(glm::normalize(v), agent.transform().forward()) > 0.99f;
  });
  // The message reads the point only when the expectation fails, which is just when there is one.
  EXPECT_FALSE(entered) << "entered the obstacle at " << entered->x << ", " << entered->z;
  const float left = Apart(agent.transform().position(), goal);
  // For a stopping distance of 2 the rest must lie between 1.75 and 2.1. For 0 the lower bound is
  // negative and holds by itself.
  EXPECT_LE(left, GetParam().stoppingDistance + 0.1f);
  EXPECT_GE(left, GetParam().stoppingDistance - 0.25f) << "it should stop short, not walk on to the goal";
  EXPECT_GT(fastest, 0.9f * agent.speed);
  EXPECT_LT(glm::length(agent.velocity()), 0.05f);
  EXPECT_TRUE(facesItsMotion);
  EXPECT_TRUE(agent.hasPath());
}

INSTANTIATE_TEST_SUITE_P(NavObstacles, NavDetour,
                         ::testing::Values(DetourCase{"Square", 0, 0}, DetourCase{"Turned", 35, 0},
                                           DetourCase{"StopsShort", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OffMeshCase {
  const char* name;
  glm::vec3 destination;
  std::optional<glm::vec3> reached;  // none: no mesh point is near enough
  friend void PrintTo(const OffMeshCase& c, std::ostream* out) { *out << c.name; }
};

class NavOffMesh : public ::testing::TestWithParam<OffMeshCase> {};

TEST_P(NavOffMesh, ADestinationOffTheMeshGoesToTheNearestPointOfIt) {
  NavFixture f;
  f.Ground({40, 0, 40});              // edges at ±20, kept 0.5 m clear
  f.Obstacle({0, 0, 10}, {4, 1, 4});  // from z 8 to 12
  NavMeshAgent& agent = f.Agent({0, 0, -10});
  const OffMeshCase& c = GetParam();
  // A row without a reachable point also expects the request to be refused.
  EXPECT_EQ(agent.SetDestination(c.destination), c.reached.has_value());
  f.Run(12);
  // A refused request leaves the agent where it started.
  const glm::vec3 expected = c.reached.value_or(glm::vec3(0, 0, -10));
  EXPECT_LT(Apart(agent.transform().position(), expected), 0.35f);
  EXPECT_NEAR(agent.transform().position().y, 0, 0.2f);
}

// The expected points keep 0.5 m off each edge: 20 - 0.5 = 19.5 at the rim, and 12 + 0.5 = 12.5 at
// the obstacle's far face, the nearest one to z = 11.5.
INSTANTIATE_TEST_SUITE_P(NavDestinations, NavOffMesh,
                         ::testing::Values(OffMeshCase{"BeyondTheEdge", {30, 0, 0}, glm::vec3(19.5f, 0, 0)},
                                           OffMeshCase{
                                               "InsideAnObstacle", {0, 0, 11.5f}, glm::vec3(0, 0, 12.5f)},
                                           OffMeshCase{"AboveTheGround", {5, 3, -5}, glm::vec3(5, 0, -5)},
                                           OffMeshCase{"FarFromEverything", {100, 0, 0}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// A way planned without walking it, as a player picks one: round what stands between, to the
// reachable point nearest a goal inside an obstacle, and nothing from off the mesh.
TEST(NavPaths, TheWayGoesRoundObstaclesAndEndsAtTheNearestReachablePoint) {
  NavFixture f;
  f.Ground({40, 0, 40});
  const GameObject& wall = f.Obstacle({0, 0, 0}, {10, 1, 2});  // across the straight line
  NavigationSystem& navigation = f.engine.Service<NavigationSystem>();
  const Scene scene = f.engine.scenes().GetActiveScene();

  // The wall covers x from -5 to 5, so the straight line along x = 0 is blocked and the way needs
  // a corner.
  const std::vector<glm::vec3> way = navigation.CalculatePath(scene, {0, 0, -8}, {0, 0, 8});
  ASSERT_GE(way.size(), 3u);  // start, at least one corner, goal
  EXPECT_LT(Apart(way.front(), {0, 0, -8}), 0.1f);
  EXPECT_LT(Apart(way.back(), {0, 0, 8}), 0.1f);
  // Samples each leg in steps of a twentieth, because corners can all be clear while a leg between
  // them cuts through the wall.
  for (size_t i = 1; i < way.size(); ++i)
    for (float t = 0; t <= 1; t += 0.05f)
      EXPECT_FALSE(Inside(wall, glm::mix(way[i - 1], way[i], t), 0.1f)) << "leg " << i << " at " << t;

  const std::vector<glm::vec3> toWall = navigation.CalculatePath(scene, {0, 0, -8}, {0, 0, 0});
  ASSERT_FALSE(toWall.empty());
  // The near face is at z = -1, and 0.5 m of clearance makes it -1.5.
  EXPECT_LT(Apart(toWall.back(), {0, 0, -1.5f}), 0.2f);  // the wall's face, kept clear
  // This start lies 20 m beyond the ground's edge.
  EXPECT_TRUE(navigation.CalculatePath(scene, {0, 0, -40}, {0, 0, 8}).empty());
}

struct CrossingCase {
  const char* name;
  NavAvoidance avoidance;
  glm::vec3 aFrom, aTo, bFrom, bTo;
  int priorityA, priorityB;
  friend void PrintTo(const CrossingCase& c, std::ostream* out) { *out << c.name; }
};

class NavCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(NavCrossing, AgentsNeverOverlapAndTheLessImportantOneGivesWay) {
  const CrossingCase& c = GetParam();
  NavFixture f;
  f.Ground({40, 0, 40});
  NavMeshAgent& a = f.Agent(c.aFrom);
  NavMeshAgent& b = f.Agent(c.bFrom);
  a.avoidancePriority = c.priorityA;
  b.avoidancePriority = c.priorityB;
  a.avoidance = b.avoidance = c.avoidance;
  ASSERT_TRUE(a.SetDestination(c.aTo) && b.SetDestination(c.bTo));
  // The starting 100 is more than any distance on this ground, so the first frame replaces it.
  float closest = 100, aOff = 0, bOff = 0;
  f.Run(10, [&] {
    const glm::vec3 pa = a.transform().position(), pb = b.transform().position();
    closest = std::min(closest, Apart(pa, pb));
    // Measures only sideways distance from the planned line, so an agent that merely slows down
    // does not count as having left it.
    aOff = std::max(aOff, OffLine(pa, c.aFrom, c.aTo));
    bOff = std::max(bOff, OffLine(pb, c.bFrom, c.bTo));
  });
  EXPECT_GE(closest, a.radius + b.radius - 0.05f);
  // The larger number is the less important agent: with 0 against 99, b has to give way.
  const bool aYields = c.priorityA > c.priorityB;
  const float yielded = aYields ? aOff : bOff;
  const float kept = aYields ? bOff : aOff;
  EXPECT_GT(yielded, kept + 0.3f) << "yielder off its line " << yielded << ", the other " << kept;
  EXPECT_LT(Apart(a.transform().position(), c.aTo), 0.3f);
  EXPECT_LT(Apart(b.transform().position(), c.bTo), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    NavPriorities, NavCrossing,
    ::testing::Values(
        CrossingCase{"FullAcross", NavAvoidance::Full, {-8, 0, 0}, {8, 0, 0}, {0, 0, -8}, {0, 0, 8}, 0, 99},
        CrossingCase{
            "FullAcrossSwapped", NavAvoidance::Full, {-8, 0, 0}, {8, 0, 0}, {0, 0, -8}, {0, 0, 8}, 99, 0},
        CrossingCase{
            "FullHeadOn", NavAvoidance::Full, {-8, 0, 0}, {8, 0, 0}, {8, 0, 0.2f}, {-8, 0, 0.2f}, 0, 99},
        CrossingCase{"SeparationAcross",
                     NavAvoidance::Separation,
                     {-8, 0, 0},
                     {8, 0, 0},
                     {0, 0, -8},
                     {0, 0, 8},
                     0,
                     99},
        CrossingCase{"SeparationHeadOn",
                     NavAvoidance::Separation,
                     {-8, 0, 0},
                     {8, 0, 0},
                     {8, 0, 0.2f},
                     {-8, 0, 0.2f},
                     99,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavAgent, DisabledItLeavesTheCrowdAndEnabledItRejoinsWhereItsTransformIs) {
  NavFixture f;
  f.Ground({40, 0, 40});
  NavMeshAgent& agent = f.Agent({-10, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  f.Run(1);
  // Takes effect at once: the checks below run without a frame in between.
  agent.SetEnabled(false);
  const glm::vec3 stoppedAt = agent.transform().position();
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({10, 0, 0}));
  EXPECT_EQ(agent.velocity(), glm::vec3(0));

  // Another agent walks straight through the spot: nothing is left there to push it aside.
  NavMeshAgent& passer = f.Agent(stoppedAt + glm::vec3(0, 0, -5));
  // As the least important agent it would be the one to step aside, so anything left at the spot
  // would show in its line.
  passer.avoidancePriority = 99;
  ASSERT_TRUE(passer.SetDestination(stoppedAt + glm::vec3(0, 0, 5)));
  float passerOff = 0;
  f.Run(4, [&] { passerOff = std::max(passerOff, std::abs(passer.transform().position().x - stoppedAt.x)); });
  EXPECT_EQ(agent.transform().position(), stoppedAt);
  EXPECT_LT(passerOff, 0.05f);

  // Moved while out of the crowd, so that a return to the old place could be told from one to the
  // transform's position.
  agent.transform().SetPosition({0, 0, 8});
  agent.SetEnabled(true);
  // Enabling alone does not put it back on the mesh; that happens in the next frame.
  f.runner.Step();
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_LT(Apart(agent.transform().position(), {0, 0, 8}), 0.01f);
  ASSERT_TRUE(agent.SetDestination({5, 0, 8}));
  f.Run(4);
  EXPECT_LT(Apart(agent.transform().position(), {5, 0, 8}), 0.1f);
}

TEST(NavAgent, ACopyJoinsTheCrowdOnItsOwn) {
  NavFixture f;
  f.Ground({40, 0, 40});
  NavMeshAgent& original = f.Agent({-5, 0, 0});
  original.speed = 2;
  // Puts the original into the crowd before it is copied, so that a copied crowd place would show
  // as a shared one.
  f.runner.Step();
  GameObject& copy = Instantiate(original.gameObject(), {5, 0, 0}, glm::quat(1, 0, 0, 0));
  NavMeshAgent& twin = *copy.GetComponent<NavMeshAgent>();
  EXPECT_EQ(twin.speed, 2);
  // The copy takes over the fields but not the membership, which it gets in the next frame.
  EXPECT_FALSE(twin.isOnNavMesh());
  f.runner.Step();
  ASSERT_TRUE(twin.isOnNavMesh());
  EXPECT_NE(twin.crowdAgent(), original.crowdAgent());
  // Removing the copy must free only its own place; the original is sent off afterwards to show
  // that it kept its own.
  Destroy(copy);
  f.runner.Step();
  ASSERT_TRUE(original.SetDestination({-5, 0, 5}));
  f.Run(4);
  EXPECT_LT(Apart(original.transform().position(), {-5, 0, 5}), 0.1f);
}

TEST(NavCrowd, AWalkerKeepsItsPathWhileTheCrowdGrowsAroundIt) {
  NavFixture f;
  f.Ground({60, 0, 60});
  f.Obstacle({0, 0, 0}, {2, 1, 8});
  NavMeshAgent& walker = f.Agent({-20, 0, 0});
  const glm::vec3 goal(20, 0, 0);
  ASSERT_TRUE(walker.SetDestination(goal));
  // Lets the walker reach its stride before the crowd grows, so any drop afterwards comes from the
  // growth.
  f.Run(0.5);
  // More agents than the crowd has slots: it is rebuilt bigger, carrying the walker over.
  for (int i = 0; i < 100; ++i)
    f.Agent({-20.0f + 2.0f * static_cast<float>(i % 20), 0, 15.0f + 2.0f * (i / 20)});
  float slowest = walker.speed;
  // Losing the velocity or the path in the move to the bigger crowd would show as a dip below nine
  // tenths of the top speed.
  f.Run(0.5, [&] { slowest = std::min(slowest, glm::length(walker.velocity())); });
  EXPECT_GT(slowest, 0.9f * walker.speed) << "the walker lost its stride";
  f.Run(14);
  EXPECT_LT(Apart(walker.transform().position(), goal), 0.1f);
}

// Renews its agent's destination to the leader's position every frame.
class Follower : public Component {
 public:
  Ref<NavMeshAgent> leader;
  // Expects a NavMeshAgent on its own object. Once the leader is gone, nothing is renewed and the
  // last destination stands.
  void OnUpdate() override {
    if (NavMeshAgent* target = leader.Get())
      GetComponent<NavMeshAgent>()->SetDestination(target->transform().position());
  }
};

// Reads Detour's own state: a search too long for the first quick attempt waits for a place in the
// queue, then for its result. The agent must already be in the crowd, since crowdAgent() is read
// without a check.
bool Waiting(const NavMeshAgent& agent) {
  const unsigned char state = agent.crowdAgent()->targetState;
  return state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE || state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

TEST(NavCrowd, FollowersRenewingEveryFrameReachTheLeaderAndNeverQueueAgain) {
  NavFixture f;
  f.Ground({80, 0, 80});
  // Pillars make paths of many polygons, too long for a search to finish at once.
  for (float x = -15; x <= 15; x += 3)
    for (float z = -6; z <= 6; z += 3) f.Obstacle({x, 0, z}, {1, 2, 1});
  // The leader starts beyond the pillars, so the followers' first searches have to queue.
  NavMeshAgent& leader = f.Agent({0, 0, 8});
  // The most important agent, so it does not yield to the followers pressing round it.
  leader.avoidancePriority = 0;
  // Slower than the followers' 4, so they can catch up while it walks.
  leader.speed = 3;
  const glm::vec3 goal(0, 0, 22);
  std::vector<NavMeshAgent*> followers;
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 20; ++column) {
      // Twenty columns from x = -11.4 to 11.4 and ten rows from z = -19.2 to -30, all south of the
      // pillars.
      NavMeshAgent& agent = f.Agent({-11.4f + 1.2f * column, 0, -19.2f - 1.2f * row});
      agent.radius = 0.4f;
      agent.speed = 4;
      agent.stoppingDistance = 1.5f;
      agent.avoidance = NavAvoidance::Separation;
      agent.gameObject().AddComponent<Follower>().leader = leader;
      followers.push_back(&agent);
    }
  }
  // Joins everyone to the crowd, which Waiting needs before it can look at them.
  f.runner.Step();
  for (const NavMeshAgent* agent : followers) ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(leader.SetDestination(goal));
  double time = 0;
  std::optional<double> lateWait;
  f.Run(30, [&] {
    time += 1.0 / 60;
    // Only the first searches may wait for the queue; renewals never send one back to it.
    if (time > 5 && !lateWait)
      for (const NavMeshAgent* agent : followers)
        if (Waiting(*agent)) lateWait = time;
  });
  EXPECT_FALSE(lateWait) << "a follower was waiting for a path at " << *lateWait << " s";
  EXPECT_LT(Apart(leader.transform().position(), goal), 0.5f);
  float farthest = 0;
  for (const NavMeshAgent* agent : followers) {
    farthest = std::max(farthest, Apart(agent->transform().position(), leader.transform().position()));
    EXPECT_TRUE(agent->hasPath());
  }
  // They cannot all stand within 1.5 m. Two hundred bodies 0.8 m wide, each given a square of its
  // own, fill 128 square metres, a disc of about 6.4 m radius, so 10 leaves some slack.
  EXPECT_LT(farthest, 10);
}

TEST(NavCrowd, FollowersInACupRenewingEveryFrameStillGetTheirWayRoundPlanned) {
  NavFixture f;
  f.Ground({60, 0, 60});
  // A cup open to the south; the leader waits beyond its back wall. The straight way leads
  // into the wall, so only a full search, done over several frames, finds the way round.
  f.Obstacle({0, 0, 0}, {24, 2, 1});
  // The sides reach from z = -12 to 0 and meet the back wall, so the only way out is south, away
  // from the leader.
  f.Obstacle({-12, 0, -6}, {1, 2, 12});
  f.Obstacle({12, 0, -6}, {1, 2, 12});
  // Pillars to the south cut the ground into many polygons, so the search takes long.
  for (float x = -24; x <= 24; x += 3)
    for (float z = -24; z <= -14; z += 3) f.Obstacle({x, 0, z}, {1, 2, 1});
  NavMeshAgent& leader = f.Agent({0, 0, 10});
  std::vector<NavMeshAgent*> followers;
  for (int i = 0; i < 20; ++i) {
    // A row inside the cup, x from -9 to 8.1, four metres before the back wall.
    NavMeshAgent& agent = f.Agent({-9.0f + 0.9f * static_cast<float>(i), 0, -4});
    agent.radius = 0.4f;
    agent.stoppingDistance = 1.5f;
    agent.avoidance = NavAvoidance::Separation;
    agent.gameObject().AddComponent<Follower>().leader = leader;
    followers.push_back(&agent);
  }
  // About 120 renewals per follower. If each one began the search anew, it would never finish and
  // no path would be there.
  f.Run(2);
  for (const NavMeshAgent* agent : followers) EXPECT_TRUE(agent->hasPath());
  f.Run(20);
  // The back wall ends at z = 0.5, more than 9 m from the leader, so only a follower that went all
  // the way round can be within 4 m.
  for (const NavMeshAgent* agent : followers)
    EXPECT_LT(Apart(agent->transform().position(), leader.transform().position()), 4);
}

}  // namespace
}  // namespace vantle::testing
