// The rule that beats the human player, on the shipped world and first level.
#include <gtest/gtest.h>

#include "flow/GameFixture.h"
#include "flow/VantlePlayer.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/PlayerDefeat.h"
#include "gameplay/Soldier.h"

namespace vantle::testing {
namespace {

// Takes everything of the player's colour off the field, as a lost battle would, except
// soldiers of its colour in `keepState` (when given).
void StripPlayer(GameFixture& game, std::optional<Soldier::SoldierState> keepState = std::nullopt) {
  const Colors own = MyPlayer::instance->currentColor;
  for (const Ref<Building>& entry : AiManager::Instance().buildings) {
    Building& building = *entry;
    if (building.currentColor != own) continue;
    for (const Ref<Soldier>& stationed : building.instantiatedPrefab) Destroy(stationed->gameObject());
    building.instantiatedPrefab.clear();
    building.currentColor = Colors::NEUTRAL;
    building.UpdateColor();
  }
  for (const Ref<Soldier>& entry : AiManager::Instance().soldiers) {
    Soldier* soldier = entry.Get();  // the stationed ones above are gone already
    if (!soldier || soldier->currentColor != own) continue;
    if (keepState && soldier->currentSoldierState == *keepState) continue;
    Destroy(soldier->gameObject());
  }
  MyPlayer::instance->soldiers.clear();
  game.Step();
}

TEST(PlayerDefeat, ThePlayerLosesWhenNothingOfItsColourIsLeftAndRetryPlaysTheLevelAgain) {
  GameFixture game;
  game.StartPlay();
  game.Step(30);
  ASSERT_TRUE(PlayerDefeat::HasAnythingLeft(*MyPlayer::instance));  // its starting building
  const Scene first = game.engine.scenes().GetSceneByName("Level-1");

  StripPlayer(game);
  game.Step();
  EXPECT_TRUE(game.Showing<FailedScreen>());
  EXPECT_EQ(VantlePlayer::Instance().currentPlayerState, VantlePlayer::PlayerState::Dead);
  EXPECT_EQ(game.Progression().back(), (ProgressionEvent{ProgressionStatus::Fail, "0"}));
  const size_t events = game.Progression().size();
  game.Step(30);
  EXPECT_EQ(game.Progression().size(), events);  // beaten once

  game.Click("Failed Screen/Content/Retry Button");
  EXPECT_TRUE(game.Showing<InGameScreen>());
  game.Step(120);  // the old level's empty leader must not count as beaten again
  EXPECT_TRUE(game.Showing<InGameScreen>());
  const Scene again = game.engine.scenes().GetSceneByName("Level-1");
  EXPECT_NE(again, Scene());
  EXPECT_NE(again, first);
  EXPECT_EQ(game.Level(), 0);
  EXPECT_TRUE(PlayerDefeat::HasAnythingLeft(*MyPlayer::instance));
}

TEST(PlayerDefeat, NothingBeatsThePlayerOffTheInGameScreenOrWhileASoldierOfItsColourLives) {
  {
    SCOPED_TRACE("on the menu");
    GameFixture game;
    game.ReachMenu();
    game.Step(30);
    StripPlayer(game);
    game.Step(10);
    EXPECT_TRUE(game.Showing<MenuScreen>());
  }
  {
    SCOPED_TRACE("its last soldier running into a building");
    GameFixture game;
    game.StartPlay();
    game.Step(30);
    Building& target = *AiManager::Instance().buildings.back();
    auto& stationed = AiManager::Instance().buildings.front()->instantiatedPrefab;  // the player's
    Soldier& runner = *stationed.front();
    stationed.erase(stationed.begin());
    runner.EngageBuilding(target);
    StripPlayer(game, Soldier::SoldierState::BUILDING);
    EXPECT_TRUE(game.Showing<InGameScreen>());
    game.Step(60);  // it arrives and is spent: now nothing is left
    EXPECT_TRUE(game.Showing<FailedScreen>());
  }
}

TEST(PlayerDefeat, TheBeatenLeaderIsSquashedFlatOnEveryDefeat) {
  GameFixture game;
  game.StartPlay();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    game.Step(30);
    Transform& figure = *MyPlayer::instance->transform().Find("Figure");
    EXPECT_EQ(figure.localScale(), glm::vec3(1));
    StripPlayer(game);
    game.Step(60);
    ASSERT_TRUE(game.Showing<FailedScreen>());
    EXPECT_LT(figure.localScale().y, 0.5f);
    EXPECT_GT(figure.localScale().x, 1.0f);
    game.Click("Failed Screen/Content/Retry Button");  // a fresh leader of a reloaded level
  }
}

}  // namespace
}  // namespace vantle::testing
