// The two ways an army spends a soldier: a fight against an enemy soldier, and a run into a
// building. Both start inside the call and advance one step a frame.
#include <gtest/gtest.h>

#include "ArmyFixture.h"
#include "platform/objects/Log.h"

namespace vantle::testing {
namespace {

using State = Soldier::SoldierState;

// A blue and a red army of two soldiers each.
struct Armies {
  // Declared first because the initialisers of all the members below call into it, and members are
  // built in the order they are declared.
  ArmyWorld w;
  Player& blue = w.MakeLeader({0, 0, -10}, Colors::BLUE);
  Player& red = w.MakeLeader({0, 0, 10}, Colors::RED);
  Soldier& attacker;
  Soldier& defender;
  Soldier& blueReserve;
  Soldier& redReserve;

  explicit Armies(float gap)
      : attacker(w.Recruit(blue, {0, 0, 0})),
        defender(w.Recruit(red, {gap, 0, 0})),
        blueReserve(w.Recruit(blue, {0, 0, -8})),
        redReserve(w.Recruit(red, {0, 0, 8})) {
    w.Step();  // the first step in the call moves by the last frame's time
  }
};

TEST(Fight, TheFirstStepRunsInsideTheCall) {
  Armies a(4);
  // Everything checked below holds before another frame runs: the call itself takes both fighters
  // out of their armies, turns them, switches their agents off and makes the first move.
  a.attacker.EngageFight(a.defender);

  EXPECT_TRUE(a.attacker.exclamation->gameObject().activeSelf());
  EXPECT_FALSE(a.defender.exclamation->gameObject().activeSelf());
  ASSERT_EQ(a.blue.soldiers.size(), 1u);
  EXPECT_EQ(a.blue.soldiers[0].Get(), &a.blueReserve);
  ASSERT_EQ(a.red.soldiers.size(), 1u);
  EXPECT_EQ(a.red.soldiers[0].Get(), &a.redReserve);
  for (Soldier* s : {&a.attacker, &a.defender}) {
    EXPECT_EQ(s->currentSoldierState, State::FIGHTING);
    EXPECT_FALSE(s->agent->enabled());
    EXPECT_EQ(s->animator->GetFloat("Velocity"), Soldier::RunVelocity);
  }
  EXPECT_NEAR(a.attacker.transform().forward().x, 1, 1e-5f);  // facing each other
  EXPECT_NEAR(a.defender.transform().forward().x, -1, 1e-5f);
  // Both moved once, each by its share of the gap as it was before either moved.
  const float pull = 4 * 3 / 60.0f;
  EXPECT_NEAR(a.attacker.transform().position().x, pull, 1e-5f);
  // The pull is 4 × 3/60 = 0.2, so the two stand at 0.2 and 3.8. Had the defender measured the gap
  // after the attacker's move, it would go only 3.8 × 3/60 = 0.19 and stop at 3.81, outside the
  // tolerance.
  EXPECT_NEAR(a.defender.transform().position().x, 4 - pull, 1e-5f);
}

TEST(Fight, TheFightersCloseInAndBothDieWhereTheyMet) {
  Armies a(4);
  a.attacker.EngageFight(a.defender);
  // The references in Armies dangle once the fighters die. A Ref turns false instead, so the loop
  // can test it for the end of the fight.
  const Ref<Soldier> attacker(a.attacker), defender(a.defender);
  glm::vec3 attackerAt{0}, defenderAt{0};
  float gap = 4 * 0.9f;
  int frames = 0;
  // The limit of 100 makes a fight that never ends fail the frame count below instead of hanging
  // the run.
  while (attacker && frames < 100) {
    // Both positions are read before the step, since the step that ends the fight leaves nobody to
    // ask. The last pair read is where the bursts must appear, compared exactly.
    attackerAt = attacker->transform().position();
    defenderAt = defender->transform().position();
    EXPECT_NEAR(glm::distance(attackerAt, defenderAt), gap, 1e-4f) << frames;
    EXPECT_EQ(attacker->animator->GetFloat("Velocity"), Soldier::RunVelocity);
    // Each fighter covers 3/60 of the gap per frame, so together they close 6/60 and leave 0.9 of
    // it: 4, 3.6, 3.24 and so on.
    gap *= 1 - 6 / 60.0f;
    a.w.Step();
    ++frames;
  }
  // 4 × 0.9^n first falls below 1 at n = 14: one move in the call, 13 in frames, then they meet.
  EXPECT_EQ(frames, 14);
  EXPECT_FALSE(defender);
  // Only the two reserves are left in the registry.
  EXPECT_EQ(a.w.registry->soldiers.size(), 2u);
  const auto bursts = a.w.Explosions();
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[0].color, a.w.TextColor(Colors::RED));  // the defender first
  EXPECT_EQ(bursts[0].position, defenderAt);
  EXPECT_EQ(bursts[1].color, a.w.TextColor(Colors::BLUE));
  EXPECT_EQ(bursts[1].position, attackerAt);
}

TEST(Fight, FightersStartingUnderOneApartDieInsideTheCallWithoutMoving) {
  Armies a(0.9f);
  const Ref<Soldier> attacker(a.attacker), defender(a.defender);
  a.attacker.EngageFight(a.defender);
  // Checked before any frame runs: a gap below 1 ends the fight within the call.
  EXPECT_FALSE(attacker);
  EXPECT_FALSE(defender);
  a.w.Step();
  const auto bursts = a.w.Explosions();
  ASSERT_EQ(bursts.size(), 2u);
  // A move before the distance check would show here: 0.9 × 3/60 = 0.045, which would put the
  // defender's burst at 0.855 instead of 0.9.
  EXPECT_EQ(bursts[0].position, glm::vec3(0.9f, 0, 0));
  EXPECT_EQ(bursts[1].position, glm::vec3(0, 0, 0));
}

TEST(Fight, AnAttackerAlreadyFightingOnlyShowsItsMark) {
  Armies a(4);
  a.attacker.EngageFight(a.defender);
  // The first call already showed the mark, so it is hidden here to prove that the second call
  // shows it again.
  a.attacker.exclamation->gameObject().SetActive(false);
  a.attacker.EngageFight(a.redReserve);
  EXPECT_TRUE(a.attacker.exclamation->gameObject().activeSelf());
  EXPECT_EQ(a.redReserve.currentSoldierState, State::FOLLOW);
  EXPECT_EQ(a.red.soldiers.size(), 1u);
  // Outlasts the first fight, which ends 14 frames after the call, so a reserve drawn into it
  // would be dead by now.
  a.w.Step(30);
  EXPECT_FALSE(a.redReserve.IsDestroyed());
}

TEST(Fight, AStationedDefenderWithoutALeaderIsFoughtAllTheSame) {
  ArmyWorld w;
  Player& blue = w.MakeLeader({0, 0, -10}, Colors::BLUE);
  Soldier& attacker = w.Recruit(blue, {0, 0, 0});
  // Made without a leader, so it stands in no army and the fight has no list on the red side to
  // take it from.
  Soldier& stationed = w.MakeSoldier({3, 0, 0}, Colors::RED);
  attacker.EngageFight(stationed);
  EXPECT_TRUE(blue.soldiers.empty());
  EXPECT_EQ(stationed.currentSoldierState, State::FIGHTING);
  // 3 × 0.9^n first falls below 1 at n = 11, so 30 frames are more than enough for both to die.
  w.Step(30);
  EXPECT_TRUE(w.registry->soldiers.empty());
}

TEST(Fight, EndsQuietlyWhenAFighterIsGone) {
  Armies a(6);
  a.attacker.EngageFight(a.defender);
  const glm::vec3 held = a.attacker.transform().position();
  // Destroyed between two steps of the fight, so the next step finds its opponent missing. The
  // attacker must then survive and stay exactly where the call's first move left it.
  Destroy(a.defender.gameObject());
  LogCapture log;
  a.w.Step(30);
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_FALSE(a.attacker.IsDestroyed());
  EXPECT_EQ(a.attacker.transform().position(), held);
}

// A blue soldier 6 units from a building.
struct Entry {
  ArmyWorld w;
  Player& blue = w.MakeLeader({0, 0, -10}, Colors::BLUE);
  Soldier& runner = w.Recruit(blue, {6, 0, 0});
  Soldier& reserve = w.Recruit(blue, {6, 0, -3});
  Building& building;

  explicit Entry(Colors color = Colors::NEUTRAL) : building(w.MakeBuilding({0, 0, 0}, color, 5)) { w.Step(); }
};

// Seen going in: it runs to its entry point on its own side of the building, then shrinks
// stepping in, and the hit lands only once it has gone.
TEST(BuildingEntry, RunsInForAboutHalfASecondAndHitsTheBuildingOnceOnArrival) {
  Entry e;
  const Ref<Soldier> runner(e.runner);
  e.runner.EngageBuilding(e.building);
  EXPECT_EQ(e.runner.currentSoldierState, State::BUILDING);
  ASSERT_EQ(e.blue.soldiers.size(), 1u);
  EXPECT_EQ(e.blue.soldiers[0].Get(), &e.reserve);
  EXPECT_FALSE(e.runner.agent->enabled());
  EXPECT_NEAR(e.runner.transform().forward().x, -1, 1e-5f);
  const glm::vec3 door = e.building.EntryPoint(e.runner.transform().position());
  EXPECT_EQ(door, glm::vec3(Building::EntryRadius, 0, 0));  // on its side, from the middle
  // The first step, in the call: the run to the door takes 70 % of the half second.
  EXPECT_NEAR(e.runner.transform().position().x, 6 - (6 - door.x) * (1 / 30.0f) / 0.7f, 1e-4f);

  int frames = 0, runFrames = 0;
  glm::vec3 lastSeen = e.runner.transform().position();
  float lastGap = glm::distance(glm::vec3(6, 0, 0), door), smallest = 1;  // from where it set off
  while (runner && frames < 100) {
    EXPECT_EQ(e.building.currentHealth, 5) << frames;
    EXPECT_EQ(runner->animator->GetFloat("Velocity"), Soldier::RunVelocity);
    const float gap = glm::distance(runner->transform().position(), door);
    if (runner->transform().localScale().x == 1.0f) {
      EXPECT_LT(gap, lastGap) << frames;  // nearer the door every frame
      ++runFrames;
    }
    lastGap = gap;
    smallest = std::min(smallest, runner->transform().localScale().x);
    lastSeen = runner->transform().position();
    e.w.Step();
    ++frames;
  }
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 32);
  EXPECT_GE(runFrames, 19);  // a run that can be followed, then the step in
  EXPECT_LT(smallest, 0.1f);
  // Gone in a little past the door, shrunk to nothing; hit one step later.
  EXPECT_LT(glm::distance(lastSeen, glm::vec3(1.4f, 0, 0)), 1e-4f);
  EXPECT_EQ(e.building.currentHealth, 4);
  EXPECT_EQ(e.building.currentColor, Colors::NEUTRAL);
  EXPECT_TRUE(e.building.conquerFeedback->IsPlaying());
  e.w.Step(60);
  EXPECT_EQ(e.building.currentHealth, 4);
  EXPECT_EQ(e.w.Explosions().size(), 1u);
}

TEST(BuildingEntry, ASecondCallOnARunningSoldierDoesNothingMore) {
  Entry e;
  e.runner.EngageBuilding(e.building);
  const glm::vec3 at = e.runner.transform().position();
  e.runner.EngageBuilding(e.building);
  EXPECT_EQ(e.runner.transform().position(), at);
  e.w.Step(60);
  // A second run started by the second call would have cost another point and left 3.
  EXPECT_EQ(e.building.currentHealth, 4);
}

TEST(BuildingEntry, AnEntryIntoABuildingOfItsOwnColourChangesNothingButCostsTheSoldier) {
  Entry e(Colors::BLUE);
  // Read before the run, so that the check compares with what the building really had and not with
  // an assumed number.
  const int32_t health = e.building.currentHealth;
  const Ref<Soldier> runner(e.runner);  // the soldier is freed once it is gone
  e.runner.EngageBuilding(e.building);
  // Longer than the run, which takes 32 frames at most in the test above.
  e.w.Step(40);
  EXPECT_FALSE(runner);
  EXPECT_EQ(e.building.currentHealth, health);
  EXPECT_EQ(e.building.currentColor, Colors::BLUE);
  EXPECT_FALSE(e.building.conquerFeedback->IsPlaying());
  EXPECT_EQ(e.w.Explosions().size(), 1u);
}

TEST(BuildingEntry, EndsQuietlyWhenTheBuildingIsGone) {
  Entry e;
  e.runner.EngageBuilding(e.building);
  Destroy(e.building.gameObject());
  LogCapture log;
  // Long enough for a whole run. The soldier is spent only by arriving, so without a building it
  // lives on.
  e.w.Step(40);
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_FALSE(e.runner.IsDestroyed());
}

}  // namespace
}  // namespace vantle::testing
