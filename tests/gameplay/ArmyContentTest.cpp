// The shipped soldier and building templates with the shipped colours, on walkable ground.
#include <gtest/gtest.h>

#include <set>

#include "ArmyFixture.h"

#include "core/CoreTypes.h"
#include "effects/AudioEffectsTypes.h"
#include "feedback/FeedbackTypes.h"
#include "gameplay/TeamEmblem.h"
#include "platform/EngineRegistration.h"
#include "platform/content/ContentLibrary.h"
#include "platform/navigation/Navigation.h"
#include "ui/UiTypes.h"

namespace vantle::testing {
namespace {

// An ArmyWorld whose colours and templates come from content/ instead of code. Its own
// soldierTemplate is the shipped one; w.soldierTemplate is still the one built in code, and
// w.MakeSoldier copies that.
struct ShippedArmy {
  ArmyWorld w;
  GameObject* soldierTemplate = nullptr;
  GameObject* buildingTemplate = nullptr;

  ShippedArmy() {
    // The ArmyWorld constructor has already registered the gameplay types. The rest are registered
    // here, ahead of reading the templates that use them.
    RegisterEngineTypes();
    RegisterCoreTypes();
    RegisterUiTypes();  // the building's hint
    RegisterAudioEffectsTypes();
    RegisterFeedbackTypes();  // the soldier's fight sound, the capture animation, the fall
    SetContent(w.engine, std::make_unique<ContentLibrary>(w.engine, "content"));
    auto data = ContentOf(w.engine).GetAsset<GameData>("GameData");
    EXPECT_TRUE(data && data->colorConfig);
    // Both holders must change together: the helpers of w compare against w.data, while game code
    // asks the DataManager. w.tuning still belongs to the replaced data, so changing it has no
    // effect here.
    w.data = data;
    DataManager::Instance()._gameData = data;
    soldierTemplate = ContentOf(w.engine).Template("Soldier");
    buildingTemplate = ContentOf(w.engine).Template("Building");
    // A constructor cannot use the ASSERT macros, which return from the function, so a missing
    // template is only recorded here.
    EXPECT_TRUE(soldierTemplate && buildingTemplate);
    // The ground reaches 30 units from the origin along x and z; everything the tests place must
    // stay inside that.
    w.MakeGround(60);
  }
  Building& PlaceBuilding(glm::vec3 at) {
    return *Instantiate(*buildingTemplate, at, glm::quat(1, 0, 0, 0)).GetComponent<Building>();
  }
  Soldier& PlaceSoldier(glm::vec3 at) {
    return *Instantiate(*soldierTemplate, at, glm::quat(1, 0, 0, 0)).GetComponent<Soldier>();
  }
};

// No frame is stepped, so all of this must hold as soon as the template is copied.
TEST(ShippedArmy, ASoldierIsWiredNeutralWithItsMarkHidden) {
  ShippedArmy a;
  Soldier& soldier = a.PlaceSoldier({0, 0, 0});
  ASSERT_TRUE(soldier.agent && soldier.renderer && soldier.animator && soldier.exclamation);
  EXPECT_EQ(soldier.renderer->sharedMaterial(), a.w.BodyMaterial(Colors::NEUTRAL));
  EXPECT_FALSE(soldier.exclamation->gameObject().activeSelf());
  EXPECT_EQ(soldier.agent->avoidance, NavAvoidance::Separation);
  const auto& parameters = soldier.animator->parameters();
  ASSERT_EQ(parameters.size(), 1u);
  EXPECT_EQ(parameters[0].name, "Velocity");
  // Only the placed copy counts: neither the shipped template nor the one built in code joins the
  // registry.
  EXPECT_EQ(a.w.registry->soldiers.size(), 1u);
}

TEST(ShippedArmy, ABuildingFindsItsMarkerAndItsOwnerCollectsByStandingAtIt) {
  ShippedArmy a;
  Building& building = a.PlaceBuilding({0, 0, 0});
  // A HeldLeader has no steps of its own, so it stays 12 units away until the test moves it.
  Player& leader = a.w.MakeLeader({0, 0, -12}, Colors::RED);
  a.w.Step();
  ASSERT_TRUE(building.state);
  EXPECT_EQ(building.state->gameObject().name(), "State");
  EXPECT_EQ(building.state->sharedMaterial(), a.w.colors().StateColorsConfig.at(Colors::NEUTRAL));
  EXPECT_GE(building.positions.size(), 4u);
  EXPECT_EQ(building.text->text, "5");

  building.SetBuildOwner(leader);
  // The four soldiers stand there as soon as the owner is set, before another frame runs.
  ASSERT_EQ(building.instantiatedPrefab.size(), 4u);
  EXPECT_EQ(building.renderer->sharedMaterial(), a.w.colors().ColorsConfigTent.at(Colors::RED));
  a.w.Step(2);
  EXPECT_TRUE(leader.soldiers.empty());  // it stands outside the trigger volume
  // Three units from the centre lies within the 3.3 that half the trigger volume's side measures.
  leader.transform().SetPosition({0, 0, 3});
  a.w.Step(2);
  EXPECT_EQ(leader.soldiers.size(), 4u);
  // The soldiers are handed over: they leave the building's list as they join the leader's.
  EXPECT_TRUE(building.instantiatedPrefab.empty());

  // They follow it away.
  for (int i = 0; i < 60; ++i) {
    // Moves 0.1 a frame, or 6 units a second, from z = 3 to z = 8.9. The position is set directly
    // because a HeldLeader has no agent to walk with.
    leader.transform().SetPosition({0, 0, 3 + 0.1f * static_cast<float>(i)});
    a.w.Step();
  }
  // The leader now stands still, and the soldiers get a second and a half to close up.
  a.w.Step(90);
  for (const Ref<Soldier>& soldier : leader.soldiers)
    EXPECT_LT(glm::distance(soldier->transform().position(), leader.transform().position()), 3.0f);
}

TEST(ShippedArmy, ASoldierRunsIntoABuildingAndExplodesInItsTeamColour) {
  ShippedArmy a;
  Building& building = a.PlaceBuilding({0, 0, 0});
  Player& leader = a.w.MakeLeader({0, 0, 8}, Colors::BLUE);
  Soldier& soldier = a.PlaceSoldier({0, 0, 5});
  soldier.SetPlayer(leader);
  a.w.Step();
  soldier.EngageBuilding(building);
  // Two thirds of a second must cover both the run and the hit, which takes one from a health of
  // 5.
  a.w.Step(40);
  EXPECT_EQ(building.currentHealth, 4);
  // The burst can still be read this late because the fixture's particles live 100 seconds and do
  // not move.
  const auto bursts = a.w.Explosions();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].color, a.w.TextColor(Colors::BLUE));
}

// Teams are told apart by shape as well as colour: each has its own emblem, tinted in its
// colour, over its buildings and leaders, and the emblem follows the owner.
TEST(ShippedArmy, EveryTeamShowsItsOwnEmblemAndAChangeOfOwnerChangesIt) {
  ShippedArmy a;
  // The order matters: the checks below pick buildings by index, 0 neutral, 2 red, 3 yellow and 4
  // green.
  const Colors teams[] = {Colors::NEUTRAL, Colors::BLUE, Colors::RED, Colors::YELLOW, Colors::GREEN};
  // Throws when there is not exactly one emblem, since a function that returns a reference cannot
  // use the ASSERT macros.
  auto emblemOf = [](Component& owner) -> const SpriteRenderer& {
    const auto emblems = owner.GetComponentsInChildren<TeamEmblem>();
    if (emblems.size() != 1) throw std::logic_error("not one emblem on " + owner.gameObject().name());
    return *emblems[0]->sprite;
  };
  std::vector<Building*> buildings;
  for (Colors team : teams) {
    // Sets the five buildings 8 apart and centred on the origin, at x = -16, -8, 0, 8 and 16.
    Building& building = a.PlaceBuilding({8.0f * static_cast<float>(buildings.size()) - 16, 0, 0});
    // Set before the first frame and without SetBuildOwner, so no leader is needed to give a
    // building its team.
    building.currentColor = team;
    buildings.push_back(&building);
  }
  a.w.Step();
  std::set<std::string> shapes;
  for (size_t i = 0; i < buildings.size(); ++i) {
    SCOPED_TRACE(ColorName(teams[i]));
    const SpriteRenderer& emblem = emblemOf(*buildings[i]);
    EXPECT_EQ(emblem.color, a.w.TextColor(teams[i]));
    EXPECT_TRUE(emblem.enabled());
    shapes.insert(emblem.sprite);
  }
  // Equal shapes fall together in the set, so two teams sharing one would give fewer than five.
  EXPECT_EQ(shapes.size(), 5u);  // one shape per team
  // Copies, not references: the first building's emblem changes below, and a reference would
  // change with it.
  const std::string neutralShape = emblemOf(*buildings[0]).sprite, redShape = emblemOf(*buildings[2]).sprite;

  // The neutral building falls to red.
  Player& red = a.w.MakeLeader({0, 0, -12}, Colors::RED);
  buildings[0]->SetBuildOwner(red);
  a.w.Step();
  EXPECT_EQ(emblemOf(*buildings[0]).sprite, redShape);
  EXPECT_EQ(emblemOf(*buildings[0]).color, a.w.TextColor(Colors::RED));

  // Leaders of the shipped templates carry theirs.
  GameObject* rivalTemplate = ContentOf(a.w.engine).Template("Rival");
  ASSERT_NE(rivalTemplate, nullptr);
  Player& rival = *Instantiate(*rivalTemplate, {0, 0, 12}, glm::quat(1, 0, 0, 0)).GetComponent<Player>();
  // Only the field is written, so the emblem has to pick the colour up by itself on the next
  // frame.
  rival.currentColor = Colors::GREEN;
  a.w.Step();
  EXPECT_EQ(emblemOf(rival).sprite, emblemOf(*buildings[4]).sprite);
  // A second change, after an emblem has already been shown, proves that it keeps following and is
  // not chosen just once.
  rival.currentColor = Colors::YELLOW;
  a.w.Step();
  EXPECT_EQ(emblemOf(rival).sprite, emblemOf(*buildings[3]).sprite);
  EXPECT_NE(emblemOf(rival).sprite, neutralShape);
}

}  // namespace
}  // namespace vantle::testing
