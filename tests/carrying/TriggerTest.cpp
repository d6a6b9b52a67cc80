// The trigger volumes: a loose brick flies onto the backpack of the player's leader that
// touches it, within the backpack's capacity; by a house, the leader's backpack empties one
// brick per interval onto the house's places.
#include <gtest/gtest.h>

#include <vector>

#include "CarryFixture.h"
#include "platform/objects/Clock.h"

namespace vantle::testing {
namespace {

// Moves a leader by setting its position, lets the physics notice the overlap, and reads the
// backpack, the bricks and the house afterwards. The pick-up tests go through ItemTrigger, by real
// overlap or by calling its handler directly. The unloading tests share a fixture that fills the
// backpack far from the house, so that the interval starts only when a test puts the leader inside
// the volume.
Backpack& BackpackOn(StillLeader& leader) { return *BackpackOf(leader); }

TEST(ItemTrigger, OnlyTheTaggedLeaderPicksUpALooseBrick) {
  struct Case {
    const char* tag;
    bool alreadyCollected;
    bool picked;
  };
  // The first case is the one that works; each of the others changes a single condition, the tag
  // or the collected flag.
  for (const Case c :
       {Case{"Player", false, true}, Case{"Untagged", false, false}, Case{"Player", true, false}}) {
    CarryWorld w;
    Brick& brick = w.MakeLooseBrick({0, 0, 5});
    StillLeader& leader = w.MakeLeader({0, 0, 0}, 4, c.tag);
    brick.collected = c.alreadyCollected;
    // The leader still stands five units off, so the backpack must stay empty whatever the case.
    w.Step(2);
    EXPECT_FALSE(BackpackOn(leader).HasItem());
    leader.transform().SetPosition({0, 0, 5});
    // Three frames are 0.05 s, enough for a physics step to see the overlap. The brick counts as
    // an item from the moment it is sent, so its landing needn't be awaited.
    w.Step(3);
    const std::string what = std::string(c.tag) + (c.alreadyCollected ? ", collected" : "");
    EXPECT_EQ(BackpackOn(leader).HasItem(), c.picked) << what;
    EXPECT_EQ(brick.collected, c.picked || c.alreadyCollected) << what;
  }
}

TEST(ItemTrigger, ABrickTouchedTwiceFliesOnce) {
  CarryWorld w;
  Brick& brick = w.MakeLooseBrick({0, 0, 0});
  StillLeader& leader = w.MakeLeader({0, 0, 8});
  w.Step();
  Collider& body = *leader.GetComponent<Collider>();
  ItemTrigger& trigger = *brick.GetComponentsInChildren<ItemTrigger>().front();
  // The handler is called by hand with the leader eight units away, so no real contact adds a
  // call. The first call marks the brick as collected, which makes the second do nothing.
  trigger.OnTriggerEnter(body);
  trigger.OnTriggerEnter(body);
  EXPECT_EQ(BackpackOn(leader).itemsOnBackpack.size(), 1u);
  // Longer than the 30 frames of flight, so the third call meets a brick that has landed.
  w.Step(40);
  EXPECT_TRUE(brick.carried);
  trigger.OnTriggerEnter(body);
  EXPECT_EQ(BackpackOn(leader).itemsOnBackpack.size(), 1u);
}

TEST(ItemTrigger, AFullBackpackLeavesTheBrickLyingUntilThereIsRoom) {
  CarryWorld w;
  StillLeader& leader = w.MakeLeader({0, 0, -10});
  Backpack& backpack = BackpackOn(leader);
  // Below the leader's four slots, so it is the capacity that refuses the third brick and not a
  // lack of markers.
  backpack.capacity = 2;
  std::vector<Brick*> bricks;
  for (int i = 0; i < 3; ++i) bricks.push_back(&w.MakeLooseBrick({3.0f * static_cast<float>(i), 0, 0}));
  House& house = w.MakeHouse({0, 0, 20}, 4);
  w.Step();
  for (int i = 0; i < 3; ++i) {
    leader.transform().SetPosition({3.0f * static_cast<float>(i), 0, 0});
    // Each stop covers the contact and the whole flight, so the bricks are taken one after
    // another.
    w.Step(40);
  }
  EXPECT_EQ(backpack.itemsOnBackpack.size(), 2u);
  EXPECT_FALSE(bricks[2]->collected);
  ExpectNear(bricks[2]->transform().position(), {6, 0, 0}, "left lying");

  // A throw makes room at once, without waiting for the brick to land on the house.
  ASSERT_TRUE(backpack.TransferBrickToHouse(house, nullptr));
  // The leader already stands in the third brick's volume. It has to leave and come back to enter
  // it anew.
  leader.transform().SetPosition({0, 0, -10});
  w.Step(2);
  leader.transform().SetPosition({6, 0, 0});
  w.Step(40);
  EXPECT_TRUE(bricks[2]->carried);
  EXPECT_EQ(backpack.itemsOnBackpack.size(), 2u);
}

// A leader carrying `carried` bricks walks up to a house with room for them all.
struct Unloading {
  static constexpr float kInterval = 0.2f;  // ten physics steps
  CarryWorld w;
  StillLeader& leader;
  Backpack& backpack;
  House& house;
  std::vector<Brick*> bricks;

  // The members are set in the order they are declared: the backpack is found on the leader, so
  // the leader must come first.
  explicit Unloading(int carried)
      : leader(w.MakeLeader({0, 0, -10})), backpack(BackpackOn(leader)), house(w.MakeHouse({0, 0, 10}, 5)) {
    w.AddHouseTrigger(house, kInterval);
    // Plain bricks without a pick-up volume, so they reach the backpack only through the calls
    // below.
    for (int i = 0; i < carried; ++i) bricks.push_back(&w.MakeBrick({static_cast<float>(i), 0, -12}));
    w.Step();
    for (Brick* brick : bricks) w.Carry(*brick, backpack);
  }

  // Steps until the backpack is empty; the game time at which each brick left.
  std::vector<double> Unload() {
    // Ends after 600 frames even if bricks remain, so a test must check how many times it got.
    std::vector<double> left;
    size_t count = backpack.itemsOnBackpack.size();
    for (int frame = 0; frame < 600 && count > 0; ++frame) {
      w.Step();
      // Notes one time for each brick gone; two that left within one frame would get the same time
      // and fail the interval check.
      for (; backpack.itemsOnBackpack.size() < count; --count) left.push_back(Time::time());
    }
    return left;
  }
};

TEST(HouseTrigger, EmptiesTheBackpackOneBrickPerIntervalLastInFirstOut) {
  Unloading u(3);
  u.w.Step(30);
  EXPECT_EQ(u.backpack.itemsOnBackpack.size(), 3u);  // not yet by the house
  u.leader.transform().SetPosition({0, 0, 10});
  const std::vector<double> left = u.Unload();
  ASSERT_EQ(left.size(), 3u);
  // Departures are seen only once a frame, so a gap may be off by up to one frame.
  for (size_t i = 1; i < left.size(); ++i)
    EXPECT_NEAR(left[i] - left[i - 1], Unloading::kInterval, 1.0 / 60) << i;
  ASSERT_EQ(u.house.bricksOnHouse.size(), 3u);
  EXPECT_EQ(u.house.index, 3);
  // Last in, first out: place 0 holds brick 2 and place 2 holds brick 0.
  for (int place = 0; place < 3; ++place) EXPECT_EQ(u.house.bricksOnHouse[place].Get(), u.bricks[2 - place]);
  u.w.Step(600);
  for (int place = 0; place < 3; ++place)
    ExpectNear(u.bricks[2 - place]->transform().position(), u.house.positions[place]->position());
}

TEST(HouseTrigger, WaitsForABrickStillOnItsWayToTheBackpack) {
  Unloading u(1);
  // Five units to the side, outside the unloading box, which reaches only two units from its
  // centre.
  Brick& late = u.w.MakeBrick({5, 0, 10});
  u.w.Step();
  u.leader.transform().SetPosition({0, 0, 10});
  // Sent before the next frame, so the brick is already on top when the leader is first found by
  // the house.
  late.SendToBackpack(u.backpack, nullptr);
  u.w.Step(10);
  EXPECT_EQ(u.backpack.itemsOnBackpack.size(), 2u);
  // At 35 frames, about 0.58 s, the late brick has landed at 0.5 s and been thrown. The next throw
  // is 0.2 s after that one, so exactly one brick is on the house.
  u.w.Step(25);
  ASSERT_EQ(u.house.bricksOnHouse.size(), 1u);
  EXPECT_EQ(u.house.bricksOnHouse[0].Get(), &late);
}

}  // namespace
}  // namespace vantle::testing
