// The computer leader: registering itself, its decision rule between gathering soldiers and
// going for a building, and its steps running whatever screen shows.
#include <gtest/gtest.h>

#include <stdexcept>

#include <glm/geometric.hpp>

#include "ArmyFixture.h"
#include "flow/VantleController.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/PlayerDefeat.h"
#include "ui/InGameScreen.h"

namespace vantle::testing {
namespace {

using EnemyState = EnemyAI::EnemyState;

TEST(EnemyCreation, ItJoinsTheRegistryTakesItsColourAndDecidesOnEveryJoin) {
  ArmyWorld w;
  EnemyAI& red = w.MakeLeader<EnemyAI>({0, 0, 0}, Colors::RED);
  ASSERT_EQ(w.registry->enemyAis.size(), 1u);
  EXPECT_EQ(w.registry->enemyAis[0].Get(), &red);
  EXPECT_EQ(red.renderer->sharedMaterial(), w.BodyMaterial(Colors::RED));
  EXPECT_FALSE(w.registry->gamestarted);
  w.Step();
  EXPECT_TRUE(w.registry->gamestarted);

  Building& target = w.MakeBuilding({0, 0, 20}, Colors::NEUTRAL, 2, 0);
  w.Recruit(red, {0, 0, 2});
  EXPECT_EQ(red.currentState, EnemyState::FIND_SOLDIERS);
  w.Recruit(red, {0, 0, 3});
  EXPECT_EQ(red.currentState, EnemyState::FIND_BUILDINGS);
  EXPECT_EQ(red.currentBuilding.Get(), &target);
}

// On walkable ground: a red leader ten units from the building it starts with, a neutral one
// of health 5 nearer than one of health 4.
struct Opening {
  ArmyWorld w;
  Building& home;
  Building& strong;
  Building& weak;
  EnemyAI& red;

  Opening()
      : home(w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 5, 6, 100)),
        strong(w.MakeBuilding({15, 0, 0}, Colors::NEUTRAL, 5, 0)),
        weak(w.MakeBuilding({-25, 0, 0}, Colors::NEUTRAL, 4, 0)),
        red(w.MakeLeader<EnemyAI>({0, 0, -10}, Colors::RED)) {
    w.MakeGround();
    for (Building* b : {&home, &strong, &weak}) w.AddTrigger(*b);
  }
};

TEST(EnemyDecision, TheOpeningFetchesTheStartingSoldiersThenHeadsForABuildingTheyCanTake) {
  Opening o;
  o.w.Step();
  ASSERT_EQ(o.home.currentColor, Colors::RED);
  ASSERT_EQ(o.home.instantiatedPrefab.size(), 4u);
  const Ref<Soldier> first = o.home.instantiatedPrefab[0];
  o.w.Step();
  EXPECT_EQ(o.red.currentState, EnemyState::FIND_SOLDIERS);
  EXPECT_EQ(o.red.currentTargetSoldier, first);
  EXPECT_FLOAT_EQ(o.red.agent->speed, 5);

  int frames = 0;
  while (o.red.soldiers.empty() && frames++ < 300) o.w.Step();
  ASSERT_EQ(o.red.soldiers.size(), 4u) << "collected in one go";
  EXPECT_EQ(o.red.currentState, EnemyState::FIND_BUILDINGS);
  EXPECT_EQ(o.red.currentBuilding.Get(), &o.weak);  // not the nearer one of health 5

  const float before = glm::distance(o.red.transform().position(), o.weak.transform().position());
  o.w.Step(60);
  EXPECT_LT(glm::distance(o.red.transform().position(), o.weak.transform().position()), before - 3);
}

// A red leader standing in a neutral building's volume with as many soldiers as the
// building's health; it claimed nothing at its start, but its army keeps it in the game.
struct AtTheDoor {
  ArmyWorld w;
  EnemyAI& red = w.MakeLeader<EnemyAI>({0, 0, -2}, Colors::RED);
  Building* target = nullptr;

  AtTheDoor() {
    for (float z : {-4.0f, -5.0f}) w.Recruit(red, {0, 0, z});
    w.Step();
    target = &w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 3, 0);
    w.AddTrigger(*target);
    w.Recruit(red, {0, 0, -6});
  }
};

TEST(EnemyDecision, AnArmyJustAsStrongAsItsTargetGathersAgainOnceTheFirstSoldierIsSent) {
  AtTheDoor d;
  ASSERT_EQ(d.red.currentState, EnemyState::FIND_BUILDINGS);
  ASSERT_EQ(d.red.currentBuilding.Get(), d.target);
  for (int frame = 0; d.red.soldiers.size() == 3; ++frame) {
    ASSERT_LT(frame, 10);
    EXPECT_EQ(d.red.currentState, EnemyState::FIND_BUILDINGS);
    d.w.Step();
  }
  // The send came in this frame's physics step; the health still stands at 3.
  EXPECT_EQ(d.target->currentHealth, 3);
  EXPECT_EQ(d.red.currentState, EnemyState::FIND_SOLDIERS);
  // Still inside the volume, it goes on sending as its cool-down allows.
  d.w.Step(25);  // one more send, 0.3 s after the first
  EXPECT_EQ(d.red.soldiers.size(), 1u);
  EXPECT_EQ(d.red.currentState, EnemyState::FIND_SOLDIERS);
}

TEST(EnemyDecision, WithNothingWithinReachItWalksToAnEnemyBuildingForOneFrameThenGathers) {
  ArmyWorld w;
  w.MakeGround();
  EnemyAI& red = w.MakeLeader<EnemyAI>({0, 0, 0}, Colors::RED);
  w.Recruit(red, {0, 0, -2});
  w.Step();
  Building& neutral = w.MakeBuilding({0, 0, 8}, Colors::NEUTRAL, 5, 0);
  Building& enemy = w.MakeBuilding({6, 0, 0}, Colors::GREEN, 1, 0);
  Soldier& loose = w.MakeSoldier({-6, 0, 0});
  red.currentState = EnemyState::FIND_BUILDINGS;
  red.currentBuilding = Ref<Building>(neutral);  // too strong for one soldier

  w.Step();
  EXPECT_EQ(red.currentState, EnemyState::FIND_SOLDIERS);
  // The nearest of another colour with no more stationed than its army, which no decision picks.
  EXPECT_EQ(red.currentBuilding.Get(), &enemy);
  EXPECT_NEAR(glm::distance(red.agent->destination(), enemy.transform().position()), 0, 0.5f);
  w.Step();
  EXPECT_EQ(red.currentTargetSoldier.Get(), &loose);
  EXPECT_NEAR(glm::distance(red.agent->destination(), loose.transform().position()), 0, 0.5f);
}

TEST(EnemyDecision, ATargetSoldierIsKeptWhileNeutralAndRenewedOnceTaken) {
  ArmyWorld w;
  EnemyAI& red = w.MakeLeader<EnemyAI>({0, 0, 0}, Colors::RED);
  Player& blue = w.MakeLeader({30, 0, 0}, Colors::BLUE);
  w.Step();
  Soldier& near = w.MakeSoldier({3, 0, 0});
  Soldier& far = w.MakeSoldier({-8, 0, 0});
  red.FindSoldiers();
  EXPECT_EQ(red.currentTargetSoldier.Get(), &near);
  near.transform().SetPosition({20, 0, 0});  // now the farther one: kept all the same
  red.FindSoldiers();
  EXPECT_EQ(red.currentTargetSoldier.Get(), &near);
  near.SetPlayer(blue);
  red.FindSoldiers();
  EXPECT_EQ(red.currentTargetSoldier.Get(), &far);
}

TEST(EnemyDecision, ABuildingTargetThatOutgrewTheArmyIsDecidedAgain) {
  struct Case {
    const char* name;
    int32_t health;
    int stationed;
    bool kept;
  };
  for (const Case& c : {Case{"within reach", 2, 0, true}, Case{"too much health", 3, 0, false},
                        Case{"too many stationed", 1, 3, false}}) {
    ArmyWorld w;
    EnemyAI& red = w.MakeLeader<EnemyAI>({0, 0, 0}, Colors::RED);
    w.Step();
    // A neutral building is left, out of reach: the leader may not turn on enemy buildings yet.
    w.MakeBuilding({0, 0, -40}, Colors::NEUTRAL, 50, 0);
    Building& target = w.MakeBuilding({0, 0, 30}, Colors::GREEN, 1, c.stationed, 100);
    for (int i = 0; i < c.stationed; ++i) target.CreateSoldier();
    target.currentHealth = c.health;
    for (int i = 0; i < 2; ++i) w.Recruit(red, {0, 0, -2 - static_cast<float>(i)});
    red.currentState = EnemyState::FIND_BUILDINGS;
    red.currentBuilding = Ref<Building>(target);
    red.CheckBuilding();
    EXPECT_EQ(red.currentBuilding.Get() == &target, c.kept) << c.name;
    EXPECT_EQ(red.currentState, c.kept ? EnemyState::FIND_BUILDINGS : EnemyState::FIND_SOLDIERS) << c.name;
  }
}

TEST(EnemySteps, TheyRunOnEveryScreenWhileTheBaseStepWaitsForTheInGameScreen) {
  ArmyWorld w;
  GameObject& root = CreateObject("Screens");
  Child("Menu", root).AddComponent<UiWindow>();
  Child("InGame", root).AddComponent<InGameScreen>();
  root.AddComponent<VantleController>();
  EnemyAI& red = w.MakeLeader<EnemyAI>({0, 0, 0}, Colors::RED);
  red.currentSellTimer = 1;
  w.Step();
  ASSERT_FALSE(VantleController::GameplayRunning());
  Soldier& loose = w.MakeSoldier({-6, 0, 0});
  w.Step(10);
  EXPECT_EQ(red.currentTargetSoldier.Get(), &loose);
  EXPECT_FLOAT_EQ(red.agent->speed, 5);
  EXPECT_FLOAT_EQ(red.currentSellTimer, 1);
}

// The end of a long autoplay run that never ended: every building taken, the player down to
// two soldiers and one building, three rivals with big armies standing by their own. Rivals
// that only ever chose neutral buildings gathered for ever; once the level has stood still
// for a while they go for enemy buildings and, once every building is theirs, walk up to the
// player's leader.
TEST(EnemyDecision, ALevelWithNoNeutralBuildingLeftReachesAnOutcome) {
  ArmyWorld w;
  w.MakeGround();
  MyPlayer& player = w.MakeLeader<MyPlayer>({0, 0, -25}, Colors::BLUE);
  w.AddTrigger(w.MakeBuilding({0, 0, -19}, Colors::BLUE, 1));
  for (int i = 0; i < 2; ++i) w.Recruit(player, {static_cast<float>(i), 0, -27});
  struct Side {
    Colors color;
    glm::vec3 at;
    int army;
    std::vector<glm::vec3> buildings;
  };
  const Side sides[] = {
      {Colors::RED, {-14, 0, 24}, 28, {{-14, 0, 18}, {-14, 0, -7}, {-7, 0, 3}}},
      {Colors::YELLOW, {14, 0, 24}, 10, {{14, 0, 18}}},
      {Colors::GREEN, {0, 0, 10}, 30, {{0, 0, 16}, {7, 0, 3}, {14, 0, -7}}},
  };
  for (const Side& side : sides) {
    for (const glm::vec3& at : side.buildings) w.AddTrigger(w.MakeBuilding(at, side.color, 1));
    EnemyAI& rival = w.MakeLeader<EnemyAI>(side.at, side.color);
    player.enemyAis.emplace_back(rival);
    for (int i = 0; i < side.army; ++i)
      w.Recruit(rival,
                side.at + glm::vec3(static_cast<float>(i % 6) - 2.5f, 0, -2.0f - static_cast<float>(i / 6)));
  }

  constexpr int kThreeMinutes = 3 * 60 * 60;
  int frame = 0;
  for (; frame < kThreeMinutes; ++frame) {
    if (w.registry->enemyAis.empty() || !PlayerDefeat::HasAnythingLeft(player)) break;
    w.Step();
  }
  EXPECT_LT(frame, kThreeMinutes) << "neither side won in three minutes";
}

TEST(EnemyCreation, ALevelTunesItsRivalsSpeedAndStartingArmy) {
  ArmyWorld w;
  w.MakeGround();
  Building& home = w.MakeBuilding({0, 0, 4});
  EnemyAI& red = w.MakeLeader<EnemyAI>({0, 0, 0}, Colors::RED);
  red.speedFactor = 1.5f;
  red.startingSoldiers = 2;
  w.Step();
  EXPECT_FLOAT_EQ(red.agent->speed, 7.5f);
  EXPECT_EQ(home.currentColor, Colors::RED);
  EXPECT_EQ(home.StationedCount(), 2);
}

TEST(EnemySteps, AStateOutsideTheEnumerationThrowsOutOfRange) {
  ArmyWorld w;
  EnemyAI& red = w.MakeLeader<EnemyAI>({0, 0, 0}, Colors::RED);
  w.Step();
  red.currentState = static_cast<EnemyState>(2);
  EXPECT_THROW(red.OnUpdate(), std::out_of_range);
}

}  // namespace
}  // namespace vantle::testing
