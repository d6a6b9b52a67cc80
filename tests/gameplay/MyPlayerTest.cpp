// The human leader: the stick turned by the camera's heading into the agent's velocity,
// fights with enemy leaders in reach paced by the fight delay, and the camera rig that
// follows it.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "ArmyFixture.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/MyPlayer.h"
#include "platform/interface/Input.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"

namespace vantle::testing {
namespace {

using State = Soldier::SoldierState;

Camera& MakeMainCamera(glm::vec3 degrees) {
  GameObject& object = CreateObject("Camera");
  object.SetTag("MainCamera");
  // The angles are pitch, heading and roll, so {50, 90, 0} looks along +x and down.
  object.transform().SetEulerAngles(degrees);
  return object.AddComponent<Camera>();
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  // One bound on the distance covers all three axes, and the message names the case, which the
  // loops need to tell their passes apart.
  EXPECT_LT(glm::distance(actual, expected), 1e-5f)
      << what << ": " << actual.x << " " << actual.y << " " << actual.z;
}

TEST(StickDirection, TurnsByTheCameraHeadingWhateverItsPitch) {
  ArmyWorld w;
  MyPlayer& leader = w.MakeLeader<MyPlayer>({0, 0, 0}, Colors::BLUE);
  // This has to come before the camera is made: without a main camera the stick converts to no
  // movement at all.
  ExpectNear(leader.ConvertVector({0, 0, 1}), glm::vec3(0), "no main camera");
  Camera& camera = MakeMainCamera({0, 0, 0});
  // At a pitch of 90 the camera looks straight down and its forward vector has no horizontal part,
  // so the heading can't be had by flattening that vector. The expected result stays the same.
  for (const float pitch : {0.0f, 50.0f, 90.0f}) {
    for (const float heading : {0.0f, 90.0f, 180.0f, -90.0f}) {
      camera.transform().SetEulerAngles({pitch, heading, 0});
      const float h = glm::radians(heading);
      const std::string what = std::to_string(pitch) + "/" + std::to_string(heading);
      // At a heading of 90, stick up becomes (1, 0, 0) and stick right becomes (0, 0, -1).
      ExpectNear(leader.ConvertVector({0, 0, 1}), {std::sin(h), 0, std::cos(h)}, what + " up");
      ExpectNear(leader.ConvertVector({1, 0, 0}), {std::cos(h), 0, -std::sin(h)}, what + " right");
    }
  }
}

// A human leader on walkable ground under a camera looking along +x, pitched down, its agent
// set as the shipped leader's.
struct Walker {
  ArmyWorld w;
  MyPlayer& leader;
  // A reference member can only be bound here, so the comma expression makes the ground first and
  // then yields the leader.
  Walker() : leader((w.MakeGround(), w.MakeLeader<MyPlayer>({0, 0, 0}, Colors::BLUE))) {
    leader.agent->acceleration = 40;
    MakeMainCamera({50, 90, 0});
    w.Step();
  }
  // The stick is static input state that outlives the world. Without this reset a deflection would
  // carry over into the next Walker, even after a test that returned early.
  ~Walker() { Input::SetStick({0, 0}); }
};

TEST(Walking, ReleasedTheLeaderAimsAtItsOwnPositionAndStaysPut) {
  Walker k;
  const glm::vec3 start = k.leader.transform().position();
  for (int frame = 0; frame < 30; ++frame) {
    k.w.Step();
    // Compared with where the leader is now, not where it began, so the destination has to follow
    // it in every frame.
    EXPECT_LT(glm::distance(k.leader.agent->destination(), k.leader.transform().position()), 1e-3f) << frame;
  }
  EXPECT_LT(glm::distance(k.leader.transform().position(), start), 1e-3f);
  EXPECT_EQ(MyPlayer::instance.Get(), &k.leader);
}

TEST(Walking, AnyDeflectionWalksAtThePlayerSpeedAwayFromTheCamera) {
  float covered[2] = {0, 0};
  for (const int i : {0, 1}) {
    // A fresh world for each deflection, so both walks start at rest from the same place.
    Walker k;
    Input::SetStick({0, i == 0 ? 1.0f : 0.3f});
    k.w.Step(60);
    const glm::vec3 at = k.leader.transform().position();
    EXPECT_NEAR(at.z, 0, 0.05f) << i;
    EXPECT_FLOAT_EQ(k.leader.agent->speed, 6);
    EXPECT_NEAR(k.leader.animator->GetFloat("Velocity"), 6, 0.5f);
    covered[i] = at.x;
  }
  // A second at speed 6 covers 6 units at most; the bound leaves 1.5 for getting up to speed.
  EXPECT_GT(covered[0], 4.5f);
  // If the deflection scaled the speed, 0.3 would cover only about a third of the distance.
  EXPECT_NEAR(covered[1], covered[0], 0.05f);
}

// A human leader at the origin with three soldiers, and enemy leaders with armies of their
// own; no ground, so nobody walks.
struct Skirmish {
  ArmyWorld w;
  MyPlayer& blue = w.MakeLeader<MyPlayer>({0, 0, 0}, Colors::BLUE);

  EnemyAI& Enemy(glm::vec3 at, Colors color, int soldiers) {
    EnemyAI& enemy = w.MakeLeader<EnemyAI>(at, color);
    for (int i = 0; i < soldiers; ++i) w.Recruit(enemy, at + glm::vec3(0, 0, 1 + static_cast<float>(i)));
    // The order of the calls to Enemy becomes the order in this list, which decides whom the
    // leader fights first.
    blue.enemyAis.emplace_back(enemy);
    return enemy;
  }
  void Arm(int soldiers) {
    for (int i = 0; i < soldiers; ++i) w.Recruit(blue, {0, 0, -1 - static_cast<float>(i)});
  }
};

TEST(Fighting, AnEnemyLeaderTenUnitsAwayIsInReachAndOneFartherIsNot) {
  for (const float gap : {10.0f, 10.001f}) {
    Skirmish s;
    s.Arm(1);
    EnemyAI& red = s.Enemy({gap, 0, 0}, Colors::RED, 1);
    s.w.Step();
    // Each side has a single soldier, so one fight empties both armies. The gap is one of the two
    // literals above, so the exact comparison is sound.
    EXPECT_EQ(red.soldiers.empty(), gap == 10.0f) << gap;
    EXPECT_EQ(s.blue.soldiers.empty(), gap == 10.0f) << gap;
  }
}

TEST(Fighting, OneFightAtATimeWithTheFirstEnemyInOrderThatStillHasAnArmy) {
  Skirmish s;
  s.Arm(4);
  // First in the list and nearest, but without an army: it must be passed over and not hold up the
  // others.
  s.Enemy({3, 0, 0}, Colors::GREEN, 0);
  EnemyAI& red = s.Enemy({5, 0, 0}, Colors::RED, 2);
  // As far from the leader as the red one, so only the list order puts red first.
  EnemyAI& yellow = s.Enemy({-5, 0, 0}, Colors::YELLOW, 2);
  // The frame of each fight and the enemy it was with.
  std::vector<std::pair<int, Colors>> fights;
  size_t before[2] = {2, 2};
  // With the first fight in frame 1 and at most 7 frames between fights, the fourth comes by frame
  // 22, well within 40.
  for (int frame = 1; frame <= 40; ++frame) {
    s.w.Step();
    for (EnemyAI* enemy : {&red, &yellow}) {
      size_t& count = before[enemy == &yellow];
      // Fighters leave their army inside the call that starts the fight, so a shrinking army marks
      // the very frame.
      if (enemy->soldiers.size() < count) fights.emplace_back(frame, enemy->currentColor);
      count = enemy->soldiers.size();
    }
  }
  ASSERT_EQ(fights.size(), 4u);
  const std::vector<Colors> order = {Colors::RED, Colors::RED, Colors::YELLOW, Colors::YELLOW};
  for (size_t i = 0; i < fights.size(); ++i) {
    EXPECT_EQ(fights[i].second, order[i]) << i;
    if (i == 0) continue;
    const int gap = fights[i].first - fights[i - 1].first;  // 0.1 s is six frames
    EXPECT_GE(gap, 6) << i;
    EXPECT_LE(gap, 7) << i;
  }
  EXPECT_EQ(fights[0].first, 1);
  EXPECT_TRUE(s.blue.soldiers.empty());
}

TEST(Fighting, BothFightersAreTheNearestToTheHumanLeader) {
  Skirmish s;
  // Recruited before the nearer one, so picking by army order would choose wrongly.
  Soldier& far = s.w.Recruit(s.blue, {0, 0, -4});
  Soldier& near = s.w.Recruit(s.blue, {0, 0, -1});
  EnemyAI& red = s.Enemy({8, 0, 0}, Colors::RED, 0);
  Soldier& byItsLeader = s.w.Recruit(red, {8, 0, 1});
  Soldier& byOurs = s.w.Recruit(red, {2, 0, 0});
  s.blue.EngageFightWithAI(red);
  // The two start about 2.2 apart, more than the 1 at which fighters die, so both are still alive
  // to be asked after the call.
  EXPECT_EQ(near.currentSoldierState, State::FIGHTING);
  EXPECT_EQ(byOurs.currentSoldierState, State::FIGHTING);
  EXPECT_EQ(far.currentSoldierState, State::FOLLOW);
  EXPECT_EQ(byItsLeader.currentSoldierState, State::FOLLOW);
  EXPECT_FLOAT_EQ(s.blue.fightDelay, MyPlayer::FightPause);
}

// A camera rig following a human leader at the origin from a fixed offset.
struct Follow {
  ArmyWorld w;
  MyPlayer& leader = w.MakeLeader<MyPlayer>({0, 0, 0}, Colors::BLUE);
  CameraFollow& rig = CreateObject("Rig").AddComponent<CameraFollow>();
  const glm::quat tilt = QuatFromEuler({40, 20, 0});

  Follow() {
    rig.offset = {0, 10, -8};
    // The goal is the leader's position plus the offset, (0, 10, -8), so the whole gap is 10 units
    // along x.
    rig.transform().SetPositionAndRotation({10, 10, -8}, tilt);
  }
};

TEST(CameraFollowing, ClosesItsShareOfTheGapEachFrameAndNeverTurns) {
  for (const float speed : {5.0f, 2.0f}) {
    Follow f;
    f.rig.speed = speed;
    f.w.Step();  // the leader's start sets the instance before the rig's first frame
    // Speed 5 closes 5/60 of the gap and leaves x at about 9.17; speed 2 leaves it at about 9.67.
    EXPECT_NEAR(f.rig.transform().position().x, 10 * (1 - speed / 60), 1e-4f) << speed;
    EXPECT_NEAR(f.rig.transform().position().y, 10, 1e-5f) << speed;
    EXPECT_NEAR(glm::dot(f.rig.transform().rotation(), f.tilt), 1, 1e-6f) << speed;
  }
}

TEST(CameraFollowing, ALongFrameSnapsOntoTheGoalAndTestSnapsAtOnce) {
  Follow f;
  f.w.engine.Frame(0.25);  // longer than 1 / speed
  f.w.engine.Frame(0.25);
  // The share of the gap stops at 1. Unlimited, 0.25 × speed would exceed 1 and carry the rig past
  // its goal.
  ExpectNear(f.rig.transform().position(), {0, 10, -8}, "long frame");

  f.rig.target = Ref<MyPlayer>(f.leader);
  f.leader.transform().SetPosition({3, 0, 3});
  // No frame runs after the leader is moved, so the jump to (3, 0, 3) + (0, 10, -8) = (3, 10, -5)
  // comes from this call alone.
  f.rig.Test();
  ExpectNear(f.rig.transform().position(), {3, 10, -5}, "Test");
  EXPECT_NEAR(glm::dot(f.rig.transform().rotation(), f.tilt), 1, 1e-6f);
}

TEST(CameraFollowing, WithoutAHumanLeaderTheRigStaysPut) {
  ArmyWorld w;
  CameraFollow& rig = CreateObject("Rig").AddComponent<CameraFollow>();
  rig.transform().SetPosition({1, 2, 3});
  // Both ways of moving the rig are tried with nobody to follow, the direct call and then ordinary
  // frames.
  rig.Test();
  w.Step(5);
  ExpectNear(rig.transform().position(), {1, 2, 3}, "alone");
}

}  // namespace
}  // namespace vantle::testing
