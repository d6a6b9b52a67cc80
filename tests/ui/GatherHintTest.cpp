// "Gather soldiers first" in the shipped world: the leader walked alone into a building it
// could send soldiers to is told why nothing happens, on that building's hint, at most once
// every ten seconds of game time.
#include <gtest/gtest.h>

#include <string>

#include "flow/GameFixture.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/BuildingTrigger.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "platform/objects/Clock.h"
#include "platform/physics/Collider.h"
#include "platform/store/Preferences.h"
#include "ui/BuildingHint.h"
#include "ui/FirstLevelGuide.h"
#include "ui/GatherHint.h"

namespace vantle::testing {
namespace {

constexpr const char* kLine = "Gather soldiers first";

struct GatherGame : GameFixture {
  GatherGame() {
    StartPlay();
    Step(5);
    PickSite();
  }
  // A neutral building to walk into.
  void PickSite() {
    site.Reset();
    for (const Ref<Building>& entry : AiManager::Instance().buildings)
      if (Building* building = entry.Get(); building->currentColor == Colors::NEUTRAL) {
        site = entry;
        break;
      }
    ASSERT_FALSE(site.IsEmpty());
  }
  MyPlayer& Leader() { return *MyPlayer::instance; }
  // The army gone, as after a send or a lost fight.
  void Disband() {
    for (const Ref<Soldier>& soldier : Leader().soldiers)
      if (soldier.Get()) Destroy(soldier->gameObject());
    Leader().soldiers.clear();
  }
  // The leader put `inset` metres inside an edge of the building's trigger volume (outside it
  // when negative).
  void PutAt(float inset) {
    Transform& trigger = site->GetComponentsInChildren<BuildingTrigger>().front()->transform();
    const BoxCollider& box = *trigger.gameObject().GetComponent<BoxCollider>();
    const glm::vec3 local = box.center + glm::vec3(0, 0, -(box.size.z * 0.5f - inset));
    Leader().agent->Warp(glm::vec3(trigger.localToWorldMatrix() * glm::vec4(local, 1)));
  }
  void Enter() { PutAt(0.4f); }
  void Leave() { PutAt(-3); }
  std::string HintText() { return site->GetComponentsInChildren<UiFeedback>().front()->label->text; }
  bool Told() { return HintText() == kLine; }
  SpriteRenderer& Icon() { return *site->GetComponentsInChildren<UiFeedback>().front()->sprite; }
  void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

  Ref<Building> site;
};

TEST(GatherHint, TheLeaderAloneAtABuildingItCouldSendToIsToldOnItsHintForAFewSeconds) {
  GatherGame game;
  game.Disband();
  game.Enter();
  game.Wait(0.3);
  ASSERT_TRUE(GatherHint::BuildingReached(game.Leader()) == game.site.Get());
  EXPECT_FALSE(game.Told());  // a soldier still running in may take it yet
  game.Wait(0.4);
  EXPECT_TRUE(game.Told());
  EXPECT_FALSE(game.Icon().enabled());  // the line alone, which the icon would cover
  game.Wait(3);
  EXPECT_EQ(game.HintText(), "Send");  // and back to what can be done there
  EXPECT_TRUE(game.Icon().enabled());
}

TEST(GatherHint, ComesAtMostOnceInTenSecondsOfGameTime) {
  GatherGame game;
  struct Visit {
    double at;  // seconds of game time after the first
    bool told;
  };
  const Visit visits[] = {{0, true}, {5, false}, {9, false}, {10.5, true}, {13, false}};
  const double start = Time::time();
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.at);
    game.Wait(start + visit.at - Time::time());
    game.Disband();  // whatever it met on the way
    game.Enter();
    bool told = false;
    for (int frame = 0; frame < 60; ++frame) {
      game.Step();
      told = told || game.Told();
    }
    EXPECT_EQ(told, visit.told);
    game.Leave();
    game.Step(5);
  }
}

TEST(GatherHint, TellsNothingToALeaderWithSoldiersOffPlayNorAtItsOwnBuilding) {
  GatherGame game;
  for (const Ref<Soldier>& entry : AiManager::Instance().soldiers)  // every one of the field
    if (Soldier* soldier = entry.Get(); soldier->currentColor == Colors::NEUTRAL)
      soldier->SetPlayer(game.Leader());
  ASSERT_GT(game.Leader().soldiers.size(), static_cast<size_t>(game.site->currentHealth));
  game.Enter();  // it sends them in until the building falls: nothing to tell
  for (int frame = 0; frame < 120; ++frame) {
    game.Step();
    ASSERT_FALSE(game.Told()) << "frame " << frame;
  }
  EXPECT_EQ(game.site->currentColor, game.Leader().currentColor);
  game.Leave();
  game.Step();

  game.PickSite();
  game.Disband();
  game.Controller().Fail();  // the failure screen over the level
  ASSERT_TRUE(game.StepUntil([&] { return game.Showing<FailedScreen>(); }));
  game.Enter();
  game.Wait(1);
  EXPECT_FALSE(game.Told());
  EXPECT_EQ(GatherHint::BuildingReached(game.Leader()), game.site.Get());

  game.site->currentColor = game.Leader().currentColor;  // now its own: it collects there
  EXPECT_EQ(GatherHint::BuildingReached(game.Leader()), nullptr);
}

}  // namespace
}  // namespace vantle::testing
