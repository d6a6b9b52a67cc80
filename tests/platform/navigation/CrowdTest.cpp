// The engine's crowd against Detour's dtCrowd, which it replaces, and its neighbour grid
// against a plain search of every agent.
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "platform/navigation/CorridorShortcuts.h"
#include "platform/navigation/Crowd.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NeighbourGrid.h"

namespace vantle::testing {
namespace {

// The neighbour grid is held against a brute-force search over the same scattered items, and the
// engine's crowd against a dtCrowd on the same mesh. For the latter, Add and Target send the same
// request to both crowds, so one slot number names the same agent in each, and Gap measures how
// far the pairs have drifted apart after a step. The last tests drive only the engine's crowd, for
// what is its own: growth, reuse of freed slots and staggered neighbour searches.
struct GridCase {
  const char* name;
  int items;
  float spread;  // metres the items are scattered over
  float cell;
  float range;
  friend void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }
};

class NeighbourGridQuery : public ::testing::TestWithParam<GridCase> {};

TEST_P(NeighbourGridQuery, FindsExactlyWhatASearchOfEveryItemFinds) {
  const GridCase& c = GetParam();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-c.spread / 2, c.spread / 2);
  std::uniform_real_distribution<float> up(0, 3);
  std::vector<NeighbourGrid::Item> items;
  // Heights run from 0 to 3 while two half heights add up to 1, so some pairs close on the ground
  // must still be rejected for their height.
  for (int i = 0; i < c.items; ++i) items.push_back({across(random), up(random), across(random), 0.5f, i});
  NeighbourGrid grid;
  grid.Build(items, c.cell);
  ASSERT_EQ(grid.itemCount(), c.items);
  // From every item and from points outside the field.
  std::vector<NeighbourGrid::Item> from = items;
  // Items lie within half the spread of the centre, so this point is well outside them: in Packed
  // they end at 4 m and it stands at 8 m on both axes. Slot -1 belongs to no item.
  from.push_back({c.spread, 0, c.spread, 0.5f, -1});
  from.push_back({-c.spread, 1, 0, 0.5f, -1});
  for (const NeighbourGrid::Item& at : from) {
    std::vector<std::pair<int, float>> found;
    grid.Query(at.x, at.y, at.z, at.halfHeight, c.range,
               [&](const NeighbourGrid::Item& item, float d2) { found.emplace_back(item.slot, d2); });
    std::vector<std::pair<int, float>> expected;
    for (const NeighbourGrid::Item& item : items) {
      const float dx = at.x - item.x, dz = at.z - item.z;
      // Height overlap is strict and the range inclusive: items exactly 1 m apart in height do not
      // meet, items exactly at the range do. An item's search also finds itself, at distance 0;
      // leaving itself out is up to the caller.
      if (std::abs(at.y - item.y) < at.halfHeight + item.halfHeight && dx * dx + dz * dz <= c.range * c.range)
        expected.emplace_back(item.slot, dx * dx + dz * dz);
    }
    // The order in which the grid visits items is not part of its promise, so both lists are
    // sorted. The squared distances are compared exactly, not within a tolerance.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(found, expected) << "from " << at.x << ", " << at.z;
  }
}

// RangeAcrossManyCells reaches 6 / 0.5 = 12 cells each way. WideField at the cell size asked for
// would need 5000 / 0.5 = 10,000 cells a side, a hundred million in all.
INSTANTIATE_TEST_SUITE_P(Crowd, NeighbourGridQuery,
                         ::testing::Values(GridCase{"Packed", 400, 8, 0.5f, 1},
                                           GridCase{"Sparse", 200, 60, 0.8f, 1.5f},
                                           GridCase{"RangeAcrossManyCells", 300, 20, 0.5f, 6},
                                           // So wide that the cells must grow to stay few.
                                           GridCase{"WideField", 50, 5000, 0.5f, 300},
                                           GridCase{"One", 1, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NeighbourGridQuery, AnEmptyGridFindsNothing) {
  NeighbourGrid grid;
  // No items means no bounds to lay cells over; both the build and the query must cope with that.
  grid.Build({}, 1);
  int found = 0;
  grid.Query(0, 0, 0, 1, 10, [&](const NeighbourGrid::Item&, float) { ++found; });
  EXPECT_EQ(found, 0);
}

// The same agents and requests in our crowd and in dtCrowd, side by side.
class CrowdAgainstDetour : public ::testing::Test {
 protected:
  static constexpr float kRadius = 0.5f;

  void SetUp() override {
    NavGeometry geometry;
    geometry.surfaces.push_back({glm::mat4(1), {0, 0, 0}, {40, 0, 40}});
    geometry.obstacles.push_back({glm::mat4(1), {0, 1, 0}, {3, 2, 8}});
    geometry.obstacles.push_back({glm::mat4(1), {9, 1, -6}, {4, 2, 2}});
    mesh_ = BuildNavMesh(geometry);
    ASSERT_TRUE(mesh_);
    ASSERT_TRUE(ours_.Init(*mesh_, kRadius));
    theirs_.reset(dtAllocCrowd());
    // dtCrowd's size is fixed at 256 agents, so a test that goes beyond that can use only our
    // crowd.
    ASSERT_TRUE(theirs_->init(256, kRadius, mesh_.get()));
    query_.reset(dtAllocNavMeshQuery());
    ASSERT_TRUE(dtStatusSucceed(query_->init(mesh_.get(), 2048)));
  }

  dtPolyRef Nearest(const float* at, float* out) const {
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    query_->findNearestPoly(at, extents, &ours_.filter(), &ref, out);
    return ref;
  }

  int Add(float x, float z, const dtCrowdAgentParams& params) {
    const float at[3] = {x, 0, z};
    float pos[3];
    const dtPolyRef ref = Nearest(at, pos);
    EXPECT_NE(ref, 0u);
    const int slot = ours_.Add(ref, pos, params);
    // Later calls pass this one slot to both crowds, so they must hand out slots in the same
    // order. An agent added to one crowd alone would break the pairing.
    EXPECT_EQ(theirs_->addAgent(pos, &params), slot);
    return slot;
  }

  void Target(int slot, float x, float z) {
    const float at[3] = {x, 0, z};
    float pos[3];
    const dtPolyRef ref = Nearest(at, pos);
    ours_.RequestTarget(slot, ref, pos);
    theirs_->requestMoveTarget(slot, ref, pos);
  }

  // The largest gap between the two crowds' agents.
  float Gap() {
    float most = 0;
    for (int slot = 0; slot < ours_.capacity(); ++slot)
      most = std::max(most, dtVdist(ours_.agent(slot).npos, theirs_->getAgent(slot)->npos));
    return most;
  }

  // Declared first and so destroyed last: dtCrowd and the query keep pointers to the mesh.
  DetourPtr<dtNavMesh> mesh_;
  Crowd ours_;
  DetourPtr<dtCrowd> theirs_;
  DetourPtr<dtNavMeshQuery> query_;
};

dtCrowdAgentParams Params(float radius, float speed, unsigned char flags) {
  // Zeroed first, so the filter and avoidance types left unset below are 0; that is why filter 0
  // is the one to use with dtCrowd.
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = 2;
  params.maxAcceleration = 8;
  params.maxSpeed = speed;
  // An agent of radius 0.4 that does not avoid obstacles looks 1 m around itself; an avoiding one
  // of 0.5 looks 6 m.
  params.collisionQueryRange = radius * (flags & DT_CROWD_OBSTACLE_AVOIDANCE ? 12 : 2.5f);
  params.pathOptimizationRange = radius * 30;
  params.separationWeight = 2;
  params.updateFlags = flags;
  return params;
}

TEST_F(CrowdAgainstDetour, WalkersAvoidersAndSteeredAgentsMoveAsUnderDetoursCrowd) {
  constexpr unsigned char kPath = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  // Two files crossing through each other round the obstacle, one agent avoiding obstacles,
  // one walking by velocity and one standing: neighbours never more than 32 in range, as
  // dtCrowd's own search looks at no more.
  for (int i = 0; i < 8; ++i) {
    // The two files are added in turn, so this one gets the even slots 0 to 14 and the other the
    // odd slots 1 to 15. The checks at the end rely on slots 0 and 1 being the first of each.
    Target(Add(-10, -6 + 1.5f * static_cast<float>(i), Params(0.4f, 4, kPath | DT_CROWD_SEPARATION)), 10, 5);
    Target(Add(10, -6 + 1.5f * static_cast<float>(i), Params(0.4f, 3.5f, kPath | DT_CROWD_SEPARATION)), -10,
           -3);
  }
  Target(Add(0, 12, Params(0.5f, 3, kPath | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE)), 0, -12);
  const int steered = Add(-15, 15, Params(0.5f, 3, kPath));
  const float velocity[3] = {2, 0, -1};
  ours_.RequestVelocity(steered, velocity);
  theirs_->requestMoveVelocity(steered, velocity);
  Add(5, 0, Params(0.4f, 4, kPath | DT_CROWD_SEPARATION));
  // Followers of the first walker, their path's end moved to it every step, as the
  // navigation moves a renewed destination.
  std::vector<int> followers;
  for (int i = 0; i < 6; ++i) {
    followers.push_back(
        Add(-12, -4 + 1.2f * static_cast<float>(i), Params(0.4f, 4, kPath | DT_CROWD_SEPARATION)));
    // The first walker's starting point, so that the followers have a path whose end can then be
    // moved.
    Target(followers.back(), -10, -6);
  }

  float worst = 0;
  for (int frame = 0; frame < 600; ++frame) {
    ours_.Step(1.0f / 60);
    theirs_->update(1.0f / 60, nullptr);
    // The worst gap of any frame counts, so agents that part and come together again still fail.
    worst = std::max(worst, Gap());
    for (const int slot : followers) {
      dtCrowdAgent& mine = ours_.agent(slot);
      dtCrowdAgent& other = *theirs_->getEditableAgent(slot);
      // Until both crowds have a finished path for the follower, its corridor does not yet lead to
      // the target, and there is no end to move.
      if (mine.targetState != DT_CROWDAGENT_TARGET_VALID || other.targetState != DT_CROWDAGENT_TARGET_VALID)
        continue;
      if (!MoveTargetWithinLastPolygon(ours_.polygons(), mine.corridor, ours_.agent(0).npos))
        mine.corridor.moveTargetPosition(ours_.agent(0).npos, query_.get(), &ours_.filter());
      // Each crowd's followers chase that crowd's own first walker, so the two simulations never
      // feed each other.
      other.corridor.moveTargetPosition(theirs_->getAgent(0)->npos, query_.get(), theirs_->getFilter(0));
    }
  }
  EXPECT_LT(worst, 1e-5f);
  // And they got somewhere: the files crossed.
  EXPECT_GT(ours_.agent(0).npos[0], 5);
  EXPECT_LT(ours_.agent(1).npos[0], -5);
  // Positions can agree while the state behind them differs, so target state, neighbour count and
  // path length are compared as well.
  for (int slot = 0; slot < ours_.capacity(); ++slot) {
    EXPECT_EQ(ours_.agent(slot).targetState, theirs_->getAgent(slot)->targetState) << slot;
    EXPECT_EQ(ours_.agent(slot).nneis, theirs_->getAgent(slot)->nneis) << slot;
    EXPECT_EQ(ours_.agent(slot).corridor.getPathCount(), theirs_->getAgent(slot)->corridor.getPathCount())
        << slot;
  }
}

TEST_F(CrowdAgainstDetour, AFreedSlotIsTakenAgainAndTheCrowdGrowsPastAnyFirstSize) {
  const dtCrowdAgentParams params = Params(0.4f, 4, DT_CROWD_SEPARATION);
  const float at[3] = {-15, 0, -15};
  float pos[3];
  const dtPolyRef ref = Nearest(at, pos);
  // Goes past the 256 agents given to dtCrowd. Slots must come out in order, and all agents may
  // share one spot since no step is run.
  for (int i = 0; i < 300; ++i) EXPECT_EQ(ours_.Add(ref, pos, params), i);
  ours_.Remove(7);
  EXPECT_EQ(ours_.Add(ref, pos, params), 7);
  EXPECT_EQ(ours_.capacity(), 300);
}

TEST_F(CrowdAgainstDetour, ASlotRemovedTwiceIsFreedOnce) {
  const dtCrowdAgentParams params = Params(0.4f, 4, DT_CROWD_SEPARATION);
  const float at[3] = {-15, 0, -15};
  float pos[3];
  const dtPolyRef ref = Nearest(at, pos);
  for (int i = 0; i < 3; ++i) ours_.Add(ref, pos, params);
  ours_.Remove(1);
  // If this put slot 1 on the free list again, both additions below would get slot 1 and two
  // agents would share it.
  ours_.Remove(1);
  EXPECT_EQ(ours_.Add(ref, pos, params), 1);
  EXPECT_EQ(ours_.Add(ref, pos, params), 3) << "no second free slot to look for";
  ours_.Step(1.0f / 60);
  EXPECT_EQ(ours_.capacity(), 4);
}

TEST_F(CrowdAgainstDetour, AStaggeredAgentSearchesEveryOtherStepAndDropsNeighboursThatLeft) {
  // These agents look 0.4 * 2.5 = 1 m around themselves. From the staggered one at 0, the agent at
  // 0.6 is within reach and the one at -1.3 is not.
  const dtCrowdAgentParams params = Params(0.4f, 4, DT_CROWD_SEPARATION);
  auto place = [&](float x) {
    const float at[3] = {x, 0, 5};
    float pos[3];
    const dtPolyRef ref = Nearest(at, pos);
    return ours_.Add(ref, pos, params);
  };
  const int staggered = place(0);
  const int every = place(-1.3f);
  ours_.SetStaggered(staggered, true);
  const int first = place(0.6f);
  ours_.Step(1.0f / 60);  // the staggered one searches on this step
  EXPECT_EQ(ours_.agent(staggered).nneis, 1);
  EXPECT_EQ(ours_.agent(every).nneis, 0);

  // Within 1 m of both earlier agents, 0.6 from one and 0.7 from the other, so which of them
  // notices it shows who searched.
  const int newcomer = place(-0.6f);
  ours_.Step(1.0f / 60);
  EXPECT_EQ(ours_.agent(staggered).nneis, 1) << "it keeps last step's neighbours";
  EXPECT_EQ(ours_.agent(every).nneis, 1) << "an agent not staggered searches every step";
  ours_.Step(1.0f / 60);
  EXPECT_EQ(ours_.agent(staggered).nneis, 2) << "and it searches again on the next";

  ours_.Step(1.0f / 60);  // searched
  ours_.Remove(first);
  ours_.Step(1.0f / 60);  // kept, less the one that left
  ASSERT_EQ(ours_.agent(staggered).nneis, 1);
  // The count alone could not tell which neighbour was dropped; the slot shows that the newcomer
  // stayed.
  EXPECT_EQ(ours_.agent(staggered).neis[0].idx, newcomer);
}

}  // namespace
}  // namespace vantle::testing
