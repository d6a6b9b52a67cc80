// The leader every side plays with: its starting building, its building actions paced by the
// cool-down, collecting at its own building, and its label and cool-down held back while
// another screen than the in-game one shows; a missing animator reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "ArmyFixture.h"
#include "flow/VantleController.h"
#include "platform/objects/Clock.h"
#include "ui/InGameScreen.h"

namespace vantle::testing {
namespace {

using State = Soldier::SoldierState;

// A leader of `color` with its own steps, whose start step has run with no building to claim.
Player& StartedLeader(ArmyWorld& w, glm::vec3 at, Colors color) {
  Player& leader = w.MakeLeader<Player>(at, color);
  w.Step();
  return leader;
}

// The game times at which each leader's army shrank, over `seconds`.
std::vector<std::vector<double>> SendTimes(ArmyWorld& w, const std::vector<Player*>& leaders,
                                           double seconds) {
  std::vector<std::vector<double>> times(leaders.size());
  std::vector<size_t> sizes;
  for (Player* leader : leaders) sizes.push_back(leader->soldiers.size());
  const double end = Time::time() + seconds;
  while (Time::time() < end) {
    w.Step();
    for (size_t i = 0; i < leaders.size(); ++i) {
      if (leaders[i]->soldiers.size() < sizes[i]) times[i].push_back(Time::time());
      sizes[i] = leaders[i]->soldiers.size();
    }
  }
  return times;
}

TEST(StartingBuilding, EachLeaderClaimsTheNearestNeutralBuildingItCanInTurn) {
  ArmyWorld w;
  Building& strong = w.MakeBuilding({0, 0, 4}, Colors::NEUTRAL, 6);  // the nearest, too strong
  Building& owned = w.MakeBuilding({0, 0, -5}, Colors::GREEN, 1);
  Building& near = w.MakeBuilding({0, 0, 10}, Colors::NEUTRAL, 5);
  Building& far = w.MakeBuilding({0, 0, -20}, Colors::NEUTRAL, 2);
  Player& first = w.MakeLeader<Player>({0, 0, 0}, Colors::RED);
  Player& second = w.MakeLeader<Player>({0, 0, 0}, Colors::YELLOW);
  Player& third = w.MakeLeader<Player>({0, 0, 0}, Colors::BLUE);
  w.Step();

  EXPECT_EQ(strong.currentColor, Colors::NEUTRAL);
  EXPECT_EQ(strong.currentHealth, 6);
  EXPECT_EQ(owned.currentColor, Colors::GREEN);
  for (auto [building, leader] : {std::pair{&near, &first}, std::pair{&far, &second}}) {
    EXPECT_EQ(building->currentColor, leader->currentColor);
    EXPECT_EQ(building->currentHealth, 1);
    ASSERT_EQ(building->instantiatedPrefab.size(), 4u);
    EXPECT_EQ(building->instantiatedPrefab[0]->currentColor, leader->currentColor);
    EXPECT_TRUE(leader->soldiers.empty());  // stationed, not yet collected
  }
  // None left for the third: it starts with nothing.
  for (const Ref<Soldier>& soldier : w.registry->soldiers) EXPECT_NE(soldier->currentColor, Colors::BLUE);
  EXPECT_TRUE(third.soldiers.empty());
}

TEST(Sending, OneSoldierRunsIntoANeutralBuildingEveryTwoSellDelays) {
  for (const float sellDelay : {0.15f, 0.4f}) {
    ArmyWorld w;
    w.tuning->sellDelay = sellDelay;
    Player& leader = StartedLeader(w, {0, 0, -2}, Colors::BLUE);
    Building& target = w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 3, 0);
    w.AddTrigger(target);
    for (int i = 0; i < 5; ++i) w.Recruit(leader, {static_cast<float>(i), 0, -5});
    const Soldier* nearest = leader.soldiers[0].Get();  // straight ahead of the building: first to go

    const auto times = SendTimes(w, {&leader}, 8 * sellDelay + 1)[0];
    ASSERT_EQ(times.size(), 3u) << sellDelay;  // as many as the building's health
    for (size_t i = 1; i < times.size(); ++i)
      EXPECT_NEAR(times[i] - times[i - 1], 2 * sellDelay, 0.02 + 1 / 60.0) << sellDelay;
    EXPECT_TRUE(std::none_of(leader.soldiers.begin(), leader.soldiers.end(),
                             [&](const Ref<Soldier>& s) { return s.Get() == nearest; }));
    EXPECT_EQ(target.currentColor, Colors::BLUE);
    EXPECT_EQ(leader.soldiers.size(), 2u);
  }
}

TEST(Sending, TheTotalSentByAllLeadersIsCappedByTheBuildingsHealth) {
  ArmyWorld w;
  Player& blue = StartedLeader(w, {-1, 0, -2}, Colors::BLUE);
  Player& red = StartedLeader(w, {1, 0, -2}, Colors::RED);
  Building& target = w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 5, 0);
  w.AddTrigger(target);
  for (int i = 0; i < 4; ++i) {
    w.Recruit(blue, {-3, 0, -6 - static_cast<float>(i)});
    w.Recruit(red, {3, 0, -6 - static_cast<float>(i)});
  }
  // Both send at once twice; the fifth reservation goes to one of them. The last arrival
  // comes half a second after the last send.
  const auto times = SendTimes(w, {&blue, &red}, 1);
  EXPECT_EQ(times[0].size() + times[1].size(), 5u);
  EXPECT_EQ(target.instantValue, 0);
  EXPECT_EQ(target.currentColor, Colors::NEUTRAL);
  w.Step(20);
  EXPECT_NE(target.currentColor, Colors::NEUTRAL);
}

TEST(Collecting, AtItsOwnBuildingALeaderCollectsEveryPhysicsStepWhateverItsCoolDown) {
  ArmyWorld w;
  Building& home = w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 5, 6, 0.5f);
  w.AddTrigger(home);
  Player& leader = w.MakeLeader<Player>({0, 0, -2}, Colors::GREEN);  // claims home, stands in it
  leader.currentSellTimer = 1000;
  w.Step();
  ASSERT_EQ(home.currentColor, Colors::GREEN);
  ASSERT_EQ(home.instantiatedPrefab.size(), 4u);
  w.Step();  // the first physics step
  EXPECT_EQ(leader.soldiers.size(), 4u);

  // Each soldier produced joins in the next physics step: never two stationed at once.
  for (int frame = 0; frame < 180; ++frame) {
    w.Step();
    ASSERT_LE(home.instantiatedPrefab.size(), 1u) << frame;
  }
  EXPECT_GE(leader.soldiers.size(), 4u + 5u);
  EXPECT_GE(leader.soldiers.size() + 1, w.registry->soldiers.size());
  for (const Ref<Soldier>& soldier : leader.soldiers) EXPECT_EQ(soldier->currentSoldierState, State::FOLLOW);
}

// A red fort and a blue leader whose soldiers stand at -9, -3 and -6 on the way to it.
struct Raid {
  ArmyWorld w;
  Player& blue = StartedLeader(w, {0, 0, -10}, Colors::BLUE);
  Building& fort;
  std::vector<Soldier*> army;

  explicit Raid(int stationed) : fort(w.MakeBuilding({0, 0, 0}, Colors::RED, 1, stationed, 100)) {
    for (int i = 0; i < stationed; ++i) fort.CreateSoldier();
    for (float z : {-9.0f, -3.0f, -6.0f}) army.push_back(&w.Recruit(blue, {0, 0, z}));
    w.Step();
  }
};

TEST(Attacking, EachActionPitsTheNearestAttackerAgainstTheFirstStationedDefender) {
  Raid r(2);
  const std::vector<Ref<Soldier>> defenders = r.fort.instantiatedPrefab;
  r.blue.TryToConquerFight(r.fort);
  EXPECT_EQ(r.army[1]->currentSoldierState, State::FIGHTING);
  EXPECT_EQ(defenders[0]->currentSoldierState, State::FIGHTING);
  ASSERT_EQ(r.fort.instantiatedPrefab.size(), 1u);
  EXPECT_EQ(r.fort.instantiatedPrefab[0], defenders[1]);
  EXPECT_EQ(r.blue.soldiers.size(), 2u);
  EXPECT_FLOAT_EQ(r.blue.currentSellTimer, 2 * 0.15f);
  EXPECT_EQ(r.fort.ProductionWait(), Building::BlockedWait);

  r.blue.TryToConquerFight(r.fort);  // cooling down: nothing
  EXPECT_EQ(r.fort.instantiatedPrefab.size(), 1u);
  EXPECT_EQ(r.blue.soldiers.size(), 2u);
  r.w.Step(19);
  r.blue.TryToConquerFight(r.fort);
  EXPECT_EQ(r.army[2]->currentSoldierState, State::FIGHTING);  // the next nearest
  EXPECT_TRUE(r.fort.instantiatedPrefab.empty());
  EXPECT_EQ(r.fort.currentColor, Colors::RED);
}

TEST(Attacking, WithNobodyStationedTheFirstSoldierRunsInAndTakesABuildingOfHealthOne) {
  Raid r(0);
  r.blue.TryToConquerFight(r.fort);
  EXPECT_EQ(r.army[0]->currentSoldierState, State::BUILDING);  // the earliest, not the nearest
  EXPECT_EQ(r.army[1]->currentSoldierState, State::FOLLOW);
  EXPECT_EQ(r.fort.instantValue, 0);
  r.blue.currentSellTimer = 0;
  r.blue.TryToConquerFight(r.fort);  // no reservation left: nobody else goes
  EXPECT_EQ(r.blue.soldiers.size(), 2u);
  r.w.Step(60);
  EXPECT_EQ(r.fort.currentColor, Colors::BLUE);
  EXPECT_EQ(r.fort.currentHealth, 1);
}

TEST(Attacking, EveryAttemptPastTheCoolDownHoldsProductionBackEvenWhenNothingIsSpent) {
  struct Case {
    const char* name;
    Colors fort;
    bool armed;
    float coolDown;
    bool blocked;
  };
  for (const Case& c : {Case{"empty army", Colors::RED, false, 0, true},
                        Case{"its own building", Colors::BLUE, true, 0, true},
                        Case{"a neutral building", Colors::NEUTRAL, true, -2, true},
                        Case{"cooling down", Colors::RED, true, 0.01f, false}}) {
    ArmyWorld w;
    Player& blue = StartedLeader(w, {0, 0, -10}, Colors::BLUE);
    Building& fort = w.MakeBuilding({0, 0, 0}, c.fort, 1, 0);
    if (c.armed) w.Recruit(blue, {0, 0, -3});
    blue.currentSellTimer = c.coolDown;
    blue.TryToConquerFight(fort);
    EXPECT_EQ(fort.ProductionWait() == Building::BlockedWait, c.blocked) << c.name;
    EXPECT_EQ(blue.soldiers.size(), c.armed ? 1u : 0u) << c.name;
    EXPECT_EQ(blue.currentSellTimer, c.coolDown) << c.name;  // not restarted
  }
}

TEST(Attacking, AnUnarmedIntruderKeepsABuildingFromProducingUntilItLeaves) {
  ArmyWorld w;
  Player& intruder = StartedLeader(w, {0, 0, -2}, Colors::BLUE);
  Building& fort = w.MakeBuilding({0, 0, 0}, Colors::RED, 1, 3, 0.5f);
  w.AddTrigger(fort);
  w.Step();
  const size_t held = fort.instantiatedPrefab.size();  // one, if it produced before a physics step
  w.Step(300);
  EXPECT_EQ(fort.instantiatedPrefab.size(), held);
  // The last hold came at most a frame and a physics step before it left.
  intruder.transform().SetPosition({0, 0, -20});
  w.Step(static_cast<int>(Building::BlockedWait * 60) - 4);
  EXPECT_EQ(fort.instantiatedPrefab.size(), held);
  w.Step(8);
  EXPECT_EQ(fort.instantiatedPrefab.size(), held + 1);
}

TEST(Sending, TheCheckedConditionsEachStopASend) {
  struct Case {
    const char* name;
    float coolDown;
    bool armed;
    Colors color;
    int32_t reserved;
  };
  for (const Case& c :
       {Case{"cooling down", 0.01f, true, Colors::NEUTRAL, 5}, Case{"no army", 0, false, Colors::NEUTRAL, 5},
        Case{"not neutral", 0, true, Colors::RED, 5},
        Case{"nothing left to reserve", 0, true, Colors::NEUTRAL, 0}}) {
    ArmyWorld w;
    Player& blue = StartedLeader(w, {0, 0, -10}, Colors::BLUE);
    Building& target = w.MakeBuilding({0, 0, 0}, c.color, 5, 0);
    target.instantValue = c.reserved;
    if (c.armed) w.Recruit(blue, {0, 0, -3});
    blue.currentSellTimer = c.coolDown;
    blue.TryToConquerBuilding(target);
    EXPECT_EQ(blue.soldiers.size(), c.armed ? 1u : 0u) << c.name;
    EXPECT_EQ(target.instantValue, c.reserved) << c.name;
    EXPECT_EQ(blue.currentSellTimer, c.coolDown) << c.name;
  }
}

TEST(BuildingVolume, OnlyActiveLeadersTaggedPlayerActInIt) {
  for (const bool beaten : {false, true}) {
    ArmyWorld w;
    Player& leader = StartedLeader(w, {0, 0, -2}, Colors::BLUE);
    Building& target = w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 5, 0);
    w.AddTrigger(target);
    w.Recruit(leader, {0, 0, -5});
    if (beaten)
      leader.Lose();
    else
      leader.gameObject().SetTag("Untagged");
    w.Step(30);
    EXPECT_EQ(leader.soldiers.size(), 1u) << beaten;
    EXPECT_EQ(target.instantValue, 5) << beaten;
  }
}

TEST(ClosestSoldier, TheNearestToThePointAndTheEarliestAmongEquals) {
  ArmyWorld w;
  Player& leader = w.MakeLeader({0, 0, 0}, Colors::BLUE);
  EXPECT_EQ(leader.FindClosestSoldier({0, 0, 0}), nullptr);
  Soldier& far = w.Recruit(leader, {0, 0, 8});
  Soldier& left = w.Recruit(leader, {-3, 0, 0});
  Soldier& right = w.Recruit(leader, {3, 0, 0});
  EXPECT_EQ(leader.FindClosestSoldier({0, 0, 0}), &left);
  EXPECT_EQ(leader.FindClosestSoldier({2, 0, 0}), &right);
  EXPECT_EQ(leader.FindClosestSoldier({0, 0, 20}), &far);
}

// The game-flow controller over another screen and the in-game one.
class OtherScreen : public UiWindow {};
struct Screens {
  ArmyWorld w;
  Screens() {
    GameObject& root = CreateObject("Screens");
    Child("Menu", root).AddComponent<OtherScreen>();
    Child("InGame", root).AddComponent<InGameScreen>();
    root.AddComponent<VantleController>();
    UiWindow::Show<OtherScreen>();
  }
};

bool LabelShown(const Player& leader) {
  return leader.label->transform().parent()->gameObject().activeSelf();
}

TEST(LeaderLabel, HiddenUntilTheInGameScreenShowsAndTheCoolDownWaitsMeanwhile) {
  Screens s;
  Player& leader = StartedLeader(s.w, {0, 0, -2}, Colors::BLUE);
  Building& target = s.w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 5, 0);
  s.w.AddTrigger(target);
  for (int i = 0; i < 4; ++i) s.w.Recruit(leader, {0, 0, -5 - static_cast<float>(i)});
  s.w.Step(120);
  EXPECT_FALSE(LabelShown(leader));
  EXPECT_EQ(leader.soldiers.size(), 3u);  // one send, then the cool-down stands still
  EXPECT_FLOAT_EQ(leader.currentSellTimer, 2 * 0.15f);
  EXPECT_EQ(leader.label->text, "");

  UiWindow::Show<InGameScreen>();
  EXPECT_TRUE(LabelShown(leader));
  s.w.Step(45);  // sends after 0.3 and 0.6 s
  EXPECT_EQ(leader.soldiers.size(), 1u);
  EXPECT_EQ(leader.label->text, "1");
}

TEST(LeaderLabel, WithoutAGameFlowControllerItShowsTheArmySizeFromTheStart) {
  ArmyWorld w;
  Player& leader = StartedLeader(w, {0, 0, 0}, Colors::BLUE);
  EXPECT_TRUE(LabelShown(leader));
  w.Recruit(leader, {0, 0, 2});
  w.Recruit(leader, {0, 0, 3});
  w.Step();
  EXPECT_EQ(leader.label->text, "2");
  leader.Lose();
  w.Step();
  EXPECT_FALSE(LabelShown(leader));
  EXPECT_TRUE(leader.agent->isStopped);  // a beaten leader stays where it lost
}

// A beaten leader never moves again and is as important as a leader in the crowd: kept in
// it, it could box in another leader whose followers are packed round it.
TEST(LeaderLabel, ABeatenLeaderStandsWhereItLostOutOfTheCrowd) {
  ArmyWorld w;
  w.MakeGround(40);
  Player& leader = StartedLeader(w, {3, 0, 0}, Colors::RED);
  w.Step();
  ASSERT_TRUE(leader.agent->isOnNavMesh());
  const glm::vec3 lost = leader.transform().position();
  leader.Lose();
  w.Step(30);
  EXPECT_FALSE(leader.agent->isOnNavMesh());
  EXPECT_EQ(leader.transform().position(), lost);
}

// An animator missing from a leader or a soldier is a content fault: reported once for it,
// while the leader goes on fetching its army and the soldiers follow.
TEST(MissingAnimator, ReportedOnceWhileTheLeaderAndItsArmyPlayOn) {
  for (const bool leaderLacksIt : {true, false}) {
    ArmyWorld w;
    w.MakeGround();
    Building& home = w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 5, 6, 100);
    w.AddTrigger(home);
    EnemyAI& leader = w.MakeLeader<EnemyAI>({0, 0, -10}, Colors::RED);
    LogCapture log;
    w.Step();
    ASSERT_EQ(home.instantiatedPrefab.size(), 4u);
    Soldier& stationed = *home.instantiatedPrefab[0];
    (leaderLacksIt ? leader.animator : stationed.animator) = Ref<Animator>();

    w.Step(600);
    const std::string who = leaderLacksIt ? "Leader 'Leader'" : "Soldier 'Soldier(Clone)'";
    EXPECT_EQ(log.ErrorCount(), 1) << who;
    EXPECT_EQ(log.Count(spdlog::level::err, who + " has no Animator"), 1) << who;
    EXPECT_EQ(leader.soldiers.size(), 4u) << who;
    EXPECT_EQ(leader.label->text, "4") << who;
    EXPECT_LT(glm::distance(leader.transform().position(), home.transform().position()), 5) << who;
    EXPECT_LT(glm::distance(stationed.transform().position(), leader.transform().position()), 3) << who;
  }
}

}  // namespace
}  // namespace vantle::testing
