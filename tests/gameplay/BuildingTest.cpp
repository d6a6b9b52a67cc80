// Buildings: taking one, producing and stationing soldiers, a leader's starting building,
// collecting, and the colours on the body and on the state marker found below it.
#include <gtest/gtest.h>

#include "ArmyFixture.h"

namespace vantle::testing {
namespace {

using State = Soldier::SoldierState;

TEST(BuildingCreation, RegistersReservesItsHealthAndColoursBodyAndTheMarkerBelow) {
  ArmyWorld w;
  // A renderer on another layer lies nearer the ray's start; only the marker's layer counts.
  GameObject& decoy = CreateObject("Decoy");
  decoy.transform().SetPosition({4, 1, 0});
  decoy.AddComponent<Renderer>();
  decoy.AddComponent<BoxCollider>().size = {1, 0.1f, 1};
  Building& building = w.MakeBuilding({4, 0, 0}, Colors::YELLOW, 7);
  ASSERT_EQ(w.registry->buildings.size(), 1u);
  EXPECT_EQ(w.registry->buildings[0].Get(), &building);
  EXPECT_EQ(building.instantValue, 7);
  EXPECT_EQ(building.renderer->sharedMaterial(), w.colors().ColorsConfigTent.at(Colors::YELLOW));

  w.Step();
  ASSERT_TRUE(building.state);
  EXPECT_EQ(building.state->gameObject().name(), "State");
  EXPECT_EQ(building.state->sharedMaterial(), w.colors().StateColorsConfig.at(Colors::YELLOW));
  EXPECT_EQ(decoy.GetComponent<Renderer>()->sharedMaterial(), nullptr);
}

TEST(BuildingCreation, WithNothingBelowTheMarkerStaysAsConfigured) {
  ArmyWorld w;
  Building& building = w.MakeBuilding({0, 0, 0});
  Destroy(*building.transform().Find("State")->gameObject().GetComponent<BoxCollider>());
  Renderer& configured = CreateObject("Configured").AddComponent<Renderer>();
  building.state = Ref<Renderer>(configured);
  w.Step();
  EXPECT_EQ(building.state.Get(), &configured);
  EXPECT_EQ(configured.sharedMaterial(), w.colors().StateColorsConfig.at(Colors::NEUTRAL));
}

// Arrivals at a neutral building of health 5, by team; the fifth decides.
TEST(Conquest, TheFifthArrivalTakesANeutralBuildingWhateverTheMix) {
  const std::vector<std::vector<Colors>> mixes = {
      {Colors::BLUE, Colors::BLUE, Colors::BLUE, Colors::BLUE, Colors::BLUE},
      {Colors::RED, Colors::BLUE, Colors::RED, Colors::BLUE, Colors::YELLOW},
      {Colors::BLUE, Colors::RED, Colors::RED, Colors::RED, Colors::GREEN},
  };
  for (const auto& mix : mixes) {
    ArmyWorld w;
    Building& building = w.MakeBuilding({0, 0, 0});
    std::map<Colors, Player*> leaders;
    std::map<Colors, EventCounter*> taken;
    for (Colors team : mix) {
      if (leaders.count(team)) continue;
      leaders[team] = &w.MakeLeader({0, 0, 20}, team);
      taken[team] = &leaders[team]->gameObject().AddComponent<EventCounter>();
      leaders[team]->onGetBuilding.Register(*taken[team], &EventCounter::Note);
    }
    w.Step();
    for (size_t i = 0; i < mix.size(); ++i) {
      Soldier& soldier = w.Recruit(*leaders[mix[i]], {0, 0, 3});
      building.ConquerBuilding(soldier);
      const bool last = i + 1 == mix.size();
      EXPECT_EQ(building.currentColor, last ? mix[i] : Colors::NEUTRAL) << i;
      EXPECT_EQ(building.currentHealth, last ? 1 : static_cast<int32_t>(4 - i)) << i;
    }
    const Colors winner = mix.back();
    EXPECT_EQ(building.instantValue, 1);
    EXPECT_EQ(building.renderer->sharedMaterial(), w.colors().ColorsConfigTent.at(winner));
    EXPECT_EQ(building.state->sharedMaterial(), w.colors().StateColorsConfig.at(winner));
    for (const auto& [team, counter] : taken) EXPECT_EQ(counter->calls, team == winner ? 1 : 0);

    // Taken, with nobody stationed: the first enemy arrival takes it again.
    const Colors next = winner == Colors::RED ? Colors::BLUE : Colors::RED;
    Soldier& enemy = w.MakeSoldier({0, 0, 3}, next);
    building.ConquerBuilding(enemy);
    EXPECT_EQ(building.currentColor, next);
    EXPECT_EQ(building.currentHealth, 1);
  }
}

TEST(Conquest, ABuildingOwnedAtLevelStartKeepsItsHealthAndIgnoresItsOwnTeam) {
  ArmyWorld w;
  Building& building = w.MakeBuilding({0, 0, 0}, Colors::GREEN, 3, 0);
  Soldier& friendly = w.MakeSoldier({0, 0, 3}, Colors::GREEN);
  building.ConquerBuilding(friendly);
  EXPECT_EQ(building.currentHealth, 3);
  EXPECT_FALSE(building.conquerFeedback->IsPlaying());
  for (int hit = 0; hit < 3; ++hit) building.ConquerBuilding(w.MakeSoldier({0, 0, 3}, Colors::RED));
  EXPECT_EQ(building.currentColor, Colors::RED);
  EXPECT_EQ(building.currentHealth, 1);
}

// The frames (counted from the conquest) in which the stationed count grew.
std::vector<int> ProductionFrames(ArmyWorld& w, Building& building, int frames) {
  std::vector<int> grew;
  size_t count = building.instantiatedPrefab.size();
  for (int frame = 1; frame <= frames; ++frame) {
    w.Step();
    if (building.instantiatedPrefab.size() != count) grew.push_back(frame);
    count = building.instantiatedPrefab.size();
  }
  return grew;
}

TEST(Production, FillsEveryPositionOneByOneAfterConquestThenWaits) {
  struct Case {
    int capacity;
    float period;
  };
  for (const Case& c : {Case{3, 1}, Case{1, 0.5f}, Case{4, 0.25f}}) {
    ArmyWorld w;
    Building& building = w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 1, c.capacity, c.period);
    w.Step(90);  // neutral: nothing comes, but the wait runs down
    EXPECT_TRUE(building.instantiatedPrefab.empty());
    building.ConquerBuilding(w.MakeSoldier({0, 0, 3}, Colors::BLUE));

    const int periodFrames = static_cast<int>(c.period * 60 + 0.5f);
    const auto grew = ProductionFrames(w, building, 1 + periodFrames * (c.capacity + 2));
    ASSERT_EQ(grew.size(), static_cast<size_t>(c.capacity)) << c.capacity;
    EXPECT_EQ(grew[0], 1);  // at once
    for (size_t i = 1; i < grew.size(); ++i) EXPECT_NEAR(grew[i] - grew[i - 1], periodFrames, 1) << i;
    for (size_t i = 0; i < building.instantiatedPrefab.size(); ++i) {
      const Soldier& soldier = *building.instantiatedPrefab[i];
      EXPECT_EQ(soldier.currentColor, Colors::BLUE);
      EXPECT_EQ(soldier.currentSoldierState, State::IDLE);
      EXPECT_EQ(soldier.renderer->sharedMaterial(), w.BodyMaterial(Colors::BLUE));
      EXPECT_EQ(soldier.transform().position(), building.positions[i]->position());
    }
    EXPECT_EQ(building.text->text, std::to_string(c.capacity));
    EXPECT_EQ(w.registry->soldiers.size(), static_cast<size_t>(c.capacity) + 1);
  }
}

TEST(Production, AFreedPositionIsFilledWhenTheStandingWaitRunsOut) {
  ArmyWorld w;
  Building& building = w.MakeBuilding({0, 0, 0}, Colors::RED, 5, 2, 1);
  w.Step(200);
  ASSERT_EQ(building.instantiatedPrefab.size(), 2u);
  const float standing = building.ProductionWait();
  w.Step(30);
  EXPECT_EQ(building.ProductionWait(), standing);  // full: the wait stands still

  building.instantiatedPrefab.erase(building.instantiatedPrefab.begin());  // a fight took the first
  building.BlockBuilding();
  EXPECT_EQ(building.ProductionWait(), Building::BlockedWait);
  const auto grew = ProductionFrames(w, building, 200);
  ASSERT_EQ(grew.size(), 1u);
  EXPECT_NEAR(grew[0], 180, 1);
  // The count is the index: the new soldier stands at the second position, by the old one.
  EXPECT_EQ(building.instantiatedPrefab[1]->transform().position(), building.positions[1]->position());
}

// A level left running must not fill up: a colour's buildings stop producing once it has
// soldiersPerBuilding soldiers for each building it owns, wherever they are, and go on as
// soon as it has room again.
TEST(Production, AColourProducesUpToTenSoldiersForEachBuildingItOwns) {
  ArmyWorld w;
  Building& first = w.MakeBuilding({-10, 0, 0}, Colors::RED, 5, 6, 0.25f);
  Building& second = w.MakeBuilding({10, 0, 0}, Colors::RED, 5, 6, 0.25f);
  std::vector<Soldier*> army;
  for (int i = 0; i < 10; ++i) army.push_back(&w.MakeSoldier({static_cast<float>(i), 0, 20}, Colors::RED));
  w.MakeSoldier({0, 0, 25}, Colors::BLUE);  // another colour's count is its own
  w.Step(300);
  EXPECT_EQ(first.StationedCount() + second.StationedCount(), 10);
  EXPECT_FALSE(w.registry->HasRoomFor(Colors::RED));

  Destroy(army[0]->gameObject());
  Destroy(army[1]->gameObject());
  w.Step(60);
  EXPECT_EQ(first.StationedCount() + second.StationedCount(), 12);  // both full: 20 again
  first.CollectAll(w.MakeLeader({-10, 0, 0}, Colors::RED));
  EXPECT_FALSE(w.registry->HasRoomFor(Colors::RED));    // collected soldiers still count
  EXPECT_FALSE(w.registry->HasRoomFor(Colors::GREEN));  // owns nothing: no room at all
}

TEST(StartingBuilding, SetBuildOwnerStationsFourSoldiersOfTheLeadersColourAtOnce) {
  struct Case {
    int capacity;
    size_t stationed;
  };
  for (const Case& c : {Case{6, 4}, Case{4, 4}, Case{2, 2}}) {
    ArmyWorld w;
    Building& building = w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 5, c.capacity, 2);
    Player& leader = w.MakeLeader({0, 0, -5}, Colors::RED);
    w.Step();
    building.SetBuildOwner(leader);
    EXPECT_EQ(building.currentColor, Colors::RED);
    EXPECT_EQ(building.currentHealth, 1);
    EXPECT_EQ(building.instantValue, 1);
    ASSERT_EQ(building.instantiatedPrefab.size(), c.stationed);
    for (size_t i = 0; i < c.stationed; ++i) {
      EXPECT_EQ(building.instantiatedPrefab[i]->currentColor, Colors::RED);
      EXPECT_EQ(building.instantiatedPrefab[i]->transform().position(), building.positions[i]->position());
    }
    EXPECT_TRUE(leader.soldiers.empty());  // stationed, not yet collected
    EXPECT_EQ(building.ProductionWait(), 2);
    if (c.capacity <= 4) continue;
    const auto grew = ProductionFrames(w, building, 150);
    ASSERT_FALSE(grew.empty());
    EXPECT_NEAR(grew[0], 120, 1);  // the fifth comes one period after the start
  }
}

TEST(Collecting, EveryStationedSoldierJoinsInOrderAndTheListEmpties) {
  ArmyWorld w;
  Building& building = w.MakeBuilding({0, 0, 0}, Colors::BLUE, 5, 3, 1);
  w.Step(200);
  ASSERT_EQ(building.instantiatedPrefab.size(), 3u);
  const std::vector<Ref<Soldier>> stationed = building.instantiatedPrefab;
  for (const Ref<Soldier>& waiting : stationed)  // a soldier waiting at its spawn walks nowhere
    EXPECT_FALSE(waiting->agent->enabled());
  // The building changed hands since: old-colour soldiers take their new leader's colour.
  building.currentColor = Colors::GREEN;
  Player& leader = w.MakeLeader({0, 0, -5}, Colors::GREEN);
  Soldier& veteran = w.Recruit(leader, {0, 0, -6});
  auto& joined = leader.gameObject().AddComponent<EventCounter>();
  leader.onGetSoldier.Register(joined, &EventCounter::Note);

  building.CollectAll(leader);
  EXPECT_TRUE(building.instantiatedPrefab.empty());
  ASSERT_EQ(leader.soldiers.size(), 4u);
  EXPECT_EQ(leader.soldiers[0].Get(), &veteran);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(leader.soldiers[i + 1], stationed[i]);
    EXPECT_EQ(stationed[i]->currentSoldierState, State::FOLLOW);
    EXPECT_EQ(stationed[i]->currentColor, Colors::GREEN);
    EXPECT_TRUE(stationed[i]->agent->enabled());
  }
  EXPECT_EQ(joined.calls, 3);

  building.CollectAll(leader);  // nothing left: nothing happens
  EXPECT_EQ(joined.calls, 3);
  building.BlockBuilding();
  w.Step();
  EXPECT_EQ(building.text->text, "0");
}

TEST(Label, ShowsHealthWhileNeutralAndTheStationedCountOnceOwned) {
  ArmyWorld w;
  Building& building = w.MakeBuilding({0, 0, 0}, Colors::NEUTRAL, 3, 4, 10);
  w.Step();
  EXPECT_EQ(building.text->text, "3");
  building.ConquerBuilding(w.MakeSoldier({0, 0, 3}, Colors::RED));
  w.Step();
  EXPECT_EQ(building.text->text, "2");
  building.ConquerBuilding(w.MakeSoldier({0, 0, 3}, Colors::RED));
  building.ConquerBuilding(w.MakeSoldier({0, 0, 3}, Colors::RED));
  w.Step();
  EXPECT_EQ(building.CurrentHealth(), 1);  // one soldier produced at once
  EXPECT_EQ(building.text->text, "1");
}

}  // namespace
}  // namespace vantle::testing
