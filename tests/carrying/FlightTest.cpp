// Bricks on the backpack: the slot grid growing upward in layers, the flight there that
// follows a moving backpack and always lasts the travel time, and the jump whose length
// grows with its distance.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "CarryFixture.h"

namespace vantle::testing {
namespace {

// Checks first where a backpack index lies, then how bricks get there and how they jump elsewhere.
// The slot tests compare computed positions with the markers after one frame. The flight tests
// count frames at 60 a second until the landing callback fires, which turns durations into exact
// numbers. Each case builds its own CarryWorld, so no brick or clock carries over.
TEST(BackpackSlots, LayersRiseAlongTheSlotParentsUp) {
  struct Case {
    int index;
    int slot;
    float layers;
  };
  // With four markers the slot is the index modulo 4 and the layer is the index divided by 4:
  // index 5 is slot 1 on layer 1, index 8 is slot 0 on layer 2.
  const Case cases[] = {{0, 0, 0}, {3, 3, 0}, {4, 0, 1}, {5, 1, 1}, {8, 0, 2}};
  // The tilted parent tells its own up from the world's, which an upright one could not.
  for (const glm::vec3 tilt : {glm::vec3(0), glm::vec3(30, 0, 45)}) {
    CarryWorld w;
    Backpack& backpack = w.MakeBackpack(4, 0.3f, tilt);
    w.Step();
    ASSERT_EQ(backpack.positions.size(), 4u);
    const Transform& parent = *backpack.positionsParent;
    for (const Case& c : cases) {
      const glm::vec3 marker = backpack.positions[c.slot]->position();
      const std::string what = "tilt " + std::to_string(tilt.x) + " index " + std::to_string(c.index);
      ExpectNear(backpack.GetPositionOnBackpack(c.index), marker + parent.up() * (0.3f * c.layers), what);
      const glm::quat marked = backpack.positions[c.slot]->localRotation();
      EXPECT_GT(std::abs(glm::dot(backpack.GetRotationOnBackpack(c.index), marked)), 1 - 1e-6f) << what;
    }
  }
  CarryWorld w;
  Backpack& level = w.MakeBackpack(4, 0.3f);
  w.Step();
  // The slot parent is lifted by 1 and one layer adds 0.3, giving 1.3; two layers give 1.6.
  ExpectNear(level.GetPositionOnBackpack(4), {0, 1.3f, 0}, "index 4, upright");
  ExpectNear(level.GetPositionOnBackpack(8), {0, 1.6f, 0}, "index 8, upright");
}

TEST(BackpackSlots, WithoutMarkersBricksStackInOneColumn) {
  CarryWorld w;
  Backpack& backpack = w.MakeBackpack(0, 0.3f);
  w.Step();
  ExpectNear(backpack.GetPositionOnBackpack(0), {0, 1, 0});
  // With no markers each index is a layer of its own above the slot parent: 1 + 2 * 0.3 = 1.6.
  ExpectNear(backpack.GetPositionOnBackpack(2), {0, 1.6f, 0});
}

TEST(BrickFlight, LastsTheTravelTimeWhateverTheDistance) {
  for (const float distance : {1.0f, 3.0f, 12.0f}) {
    CarryWorld w;
    Backpack& backpack = w.MakeBackpack(4);
    Brick& brick = w.MakeBrick({distance, 0, 0});
    w.Step();
    EXPECT_EQ(w.Carry(brick, backpack), 30) << distance;  // 0.5 s at 60 frames a second
  }
}

TEST(BrickFlight, ArcsAndLandsExactlyOnItsSlotWhileTheBackpackMoves) {
  CarryWorld w;
  Backpack& backpack = w.MakeBackpack(4);
  Brick& first = w.MakeBrick({4, 0, 0});
  Brick& second = w.MakeBrick({-4, 0, 3});
  w.Step();
  w.Carry(first, backpack);
  bool landed = false;
  // The callback reads `carried` at the moment of landing, so the flag must be set before the
  // callback is called.
  second.SendToBackpack(backpack, [&landed](Brick& brick) { landed = brick.carried; });
  // The brick is collected and holds index 1 as soon as it is sent, before a frame has run. This
  // is what keeps the slot from being given twice.
  EXPECT_TRUE(second.collected && backpack.HasItem());
  EXPECT_EQ(second.currentPosition, 1);
  float highest = 0;
  for (int frame = 0; frame < 40 && !landed; ++frame) {
    // The goal moves every frame, so a path fixed at the start would miss the slot.
    backpack.transform().Translate({0.1f, 0, 0.05f});
    w.Step();
    highest = std::max(highest, second.transform().position().y);
  }
  ASSERT_TRUE(landed);
  // The slot is 1 high, so half way is 0.5, and the curve's peak of 1 times the arc of 2 makes
  // 2.5.
  EXPECT_NEAR(highest, 0.5f + CarryWorld::kArc,
              0.05f);  // at mid-flight: half way up to the slot, plus the arc
  // The brick hangs on the backpack itself and not on the marker or the slot parent.
  EXPECT_EQ(second.transform().parent(), &backpack.transform());
  ExpectNear(second.transform().position(), backpack.GetPositionOnBackpack(1), "slot 1");
  ExpectNear(second.transform().position(), backpack.positions[1]->position(), "marker 1");
  const glm::quat turn = second.transform().localRotation();
  EXPECT_NEAR(glm::degrees(glm::eulerAngles(turn).y), 10, 1e-3);  // the marker's own turn
  backpack.transform().Translate({1, 0, 0});
  // No frame runs after the last move: the parent's transform alone carries the brick.
  ExpectNear(second.transform().position(), backpack.GetPositionOnBackpack(1), "carried along");
}

TEST(BrickJump, TakesTimeInProportionToItsDistanceAndEndsAtTheTargetsRotation) {
  struct Case {
    float distance;
    int frames;  // travelTime 0.5 s per unit
  };
  // 2 units * 0.5 s * 60 frames make 60 frames, and 4 units make 120.
  for (const Case c : {Case{2, 60}, Case{4, 120}}) {
    CarryWorld w;
    Brick& brick = w.MakeBrick({0, 0, 0});
    GameObject& target = CreateObject("Target");
    target.transform().SetPosition({0, 0, c.distance});
    target.transform().SetEulerAngles({0, 90, 0});
    w.Step();
    int frames = 0;
    bool landed = false;
    brick.JumpToTransform(target.transform(), [&landed](Brick&) { landed = true; });
    // A jump gives up the backpack index at once; -1 stands for no slot.
    EXPECT_EQ(brick.currentPosition, -1);
    while (!landed && frames < 600) {
      w.Step();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.distance;
    ExpectNear(brick.transform().position(), target.transform().position(), "on the target");
    const glm::quat rotation = brick.transform().rotation();
    EXPECT_GT(std::abs(glm::dot(rotation, target.transform().rotation())), 1 - 1e-6f);
  }
}

TEST(BrickJump, ANewerFlightEndsTheOlderOne) {
  CarryWorld w;
  Backpack& backpack = w.MakeBackpack(4);
  Brick& brick = w.MakeBrick({3, 0, 0});
  GameObject& target = CreateObject("Target");
  target.transform().SetPosition({-5, 0, 0});
  w.Step();
  int backpackLandings = 0;
  brick.SendToBackpack(backpack, [&backpackLandings](Brick&) { ++backpackLandings; });
  // Five of the thirty frames have passed, so the first flight is still under way when the jump
  // begins.
  w.Step(5);
  brick.JumpToTransform(target.transform(), nullptr);
  // The remaining way is under 8 units, so less than 4 s; these 5 s would also give the older
  // flight ample time to land if it were still running.
  w.Step(300);
  EXPECT_EQ(backpackLandings, 0);
  EXPECT_EQ(brick.transform().parent(), nullptr);
  ExpectNear(brick.transform().position(), target.transform().position());
}

}  // namespace
}  // namespace vantle::testing
