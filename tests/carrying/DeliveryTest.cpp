// Bricks thrown from the backpack onto a house: last in, first out, onto places filled in
// child order; a full house refuses, and the house tells once that it is full.
#include <gtest/gtest.h>

#include <vector>

#include "CarryFixture.h"

namespace vantle::testing {
namespace {

// Sets up a backpack already loaded with landed bricks, a house ten units away and a counter on
// the house's filled event. The tests then throw bricks one call at a time. A throw books the
// brick onto its place at once, before any frame runs, so the order and the refusals can be
// checked right after the call; only the landing needs stepping. The world is declared first
// because the other members are made from it.
struct Delivery {
  CarryWorld w;
  Backpack& backpack;
  House& house;
  CallCounter& filled;
  std::vector<Brick*> bricks;

  explicit Delivery(int carried, int places = 3)
      : backpack(w.MakeBackpack(4)),
        house(w.MakeHouse({0, 0, 10}, places)),
        filled(CreateObject("Counter").AddComponent<CallCounter>()) {
    for (int i = 0; i < carried; ++i) bricks.push_back(&w.MakeBrick({2.0f * static_cast<float>(i), 0, -3}));
    house.onFilled.Register(filled, &CallCounter::Note);
    // One frame lets the new objects start before the first brick is sent to a slot.
    w.Step();
    // Each brick lands before the next is sent, so `bricks[i]` sits at index i and the last one
    // made is on top.
    for (Brick* brick : bricks) w.Carry(*brick, backpack);
  }
};

TEST(Delivery, AnEmptyBackpackChangesNothing) {
  Delivery d(0);
  EXPECT_FALSE(d.backpack.TransferBrickToHouse(d.house, nullptr));
  EXPECT_EQ(d.house.index, 0);
  EXPECT_TRUE(d.house.bricksOnHouse.empty());
}

TEST(Delivery, TheLastPickedGoesFirstOntoThePlacesInOrder) {
  Delivery d(2);
  std::vector<Brick*> landed;
  const auto note = [&landed](Brick& brick) { landed.push_back(&brick); };
  ASSERT_TRUE(d.backpack.TransferBrickToHouse(d.house, note));
  ASSERT_TRUE(d.backpack.TransferBrickToHouse(d.house, note));
  EXPECT_FALSE(d.backpack.HasItem());
  EXPECT_EQ(d.house.index, 2);
  ASSERT_EQ(d.house.bricksOnHouse.size(), 2u);
  // The top brick, number 1, took place 0, and brick 0 took place 1.
  EXPECT_EQ(d.house.bricksOnHouse[0].Get(), d.bricks[1]);
  EXPECT_EQ(d.house.bricksOnHouse[1].Get(), d.bricks[0]);
  // A throw takes longer the farther it goes, at half a second per unit: about ten units need some
  // 300 frames, well within these 600.
  d.w.Step(600);
  ASSERT_EQ(landed.size(), 2u);
  for (int place = 0; place < 2; ++place) {
    const Brick& brick = *d.house.bricksOnHouse[place];
    EXPECT_EQ(brick.transform().parent(), nullptr);
    EXPECT_FALSE(brick.carried);
    ExpectNear(brick.transform().position(), d.house.positions[place]->position(),
               "place " + std::to_string(place));
    // A quaternion and its negative are the same turn, so the absolute value of the dot product is
    // compared with 1.
    EXPECT_GT(std::abs(glm::dot(brick.transform().rotation(), d.house.positions[place]->rotation())),
              1 - 1e-6f);
  }
}

TEST(Delivery, ABrickStillFlyingOntoTheBackpackIsNotThrownOn) {
  Delivery d(1);
  Brick& late = d.w.MakeBrick({-6, 0, 0});
  d.w.Step();
  late.SendToBackpack(d.backpack, nullptr);
  EXPECT_FALSE(d.backpack.TransferBrickToHouse(d.house, nullptr));
  // The brick in flight already counts as an item, and being the top one it holds back the landed
  // brick under it.
  EXPECT_EQ(d.backpack.itemsOnBackpack.size(), 2u);
  // Thirty frames are the full half second of flight, after which the late brick is the first to
  // go.
  d.w.Step(30);
  ASSERT_TRUE(d.backpack.TransferBrickToHouse(d.house, nullptr));
  EXPECT_EQ(d.house.bricksOnHouse[0].Get(), &late);
}

TEST(Delivery, AFullHouseTellsOnceAndRefusesMore) {
  // Three bricks for two places, so that one is left to be refused.
  Delivery d(3, 2);
  EXPECT_TRUE(d.backpack.TransferBrickToHouse(d.house, nullptr));
  EXPECT_FALSE(d.house.IsFull());
  EXPECT_EQ(d.filled.calls, 0);
  EXPECT_TRUE(d.backpack.TransferBrickToHouse(d.house, nullptr));
  EXPECT_TRUE(d.house.IsFull());
  EXPECT_EQ(d.filled.calls, 1);
  EXPECT_EQ(d.house.NextPosition(), nullptr);

  EXPECT_FALSE(d.backpack.TransferBrickToHouse(d.house, nullptr));
  // On a full house this neither moves the index past the last place nor tells again.
  d.house.IncreaseIndex();
  EXPECT_EQ(d.house.index, 2);
  EXPECT_EQ(d.filled.calls, 1);
  ASSERT_EQ(d.backpack.itemsOnBackpack.size(), 1u);  // the refused brick stays carried
  Brick& kept = *d.backpack.itemsOnBackpack[0];
  EXPECT_TRUE(kept.carried);
  EXPECT_EQ(kept.transform().parent(), &d.backpack.transform());
  d.w.Step(10);
  ExpectNear(kept.transform().position(), d.backpack.GetPositionOnBackpack(0));
}

// The event belongs to the taking of the last place. With no places that moment never comes, so
// the house is full without having told.
TEST(Delivery, AHouseWithoutPlacesIsFullFromTheStart) {
  Delivery d(1, 0);
  EXPECT_TRUE(d.house.IsFull());
  EXPECT_EQ(d.house.NextPosition(), nullptr);
  EXPECT_FALSE(d.backpack.TransferBrickToHouse(d.house, nullptr));
  EXPECT_EQ(d.filled.calls, 0);
}

}  // namespace
}  // namespace vantle::testing
