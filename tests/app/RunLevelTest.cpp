// A run level of the shipped game, played by the bot from the menu to the finish: the pieces
// are built with the level and go with it, the reward is multiplied by the step reached and
// the house's bonus is added, and the menu then offers the next battle.
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"
#include "carrying/House.h"
#include "economy/LevelReward.h"
#include "flow/EndLevelStep.h"
#include "flow/GameFixture.h"
#include "flow/RunLevel.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

constexpr int kFirstRunLevel = 2;  // the counter of "Run-1" in the play order

TEST(RunLevel, TheBotRunsFromTheMenuToAMultiplierStepAndTheMenuThenOffersTheNextBattle) {
  GameFixture game;
  game.engine.random().Seed(3);
  Preferences::SetInt("Level", kFirstRunLevel);
  game.ReachMenu();
  ASSERT_EQ(game.ActiveScene(), "Run-1");
  const RunLevel* run = FindFirst<RunLevel>();
  ASSERT_NE(run, nullptr);
  ASSERT_NE(run->creator(), nullptr);
  EXPECT_EQ(run->creator()->Chunks().size(), 8u) << "the start, six pieces and the finish";
  ASSERT_EQ(run->houses().size(), 1u);

  Autoplay bot;
  const double start = Time::time();
  while (!game.Showing<VictoryScreen>() && Time::time() - start < 120) {
    Input::BeginFrame();
    bot.Step();
    game.engine.Frame(1.0 / 60);
  }
  ASSERT_TRUE(game.Showing<VictoryScreen>()) << "the bot never reached the finish";
  EXPECT_EQ(game.Level(), kFirstRunLevel + 1) << "one victory for one finish";

  const LevelReward& reward = LevelReward::Instance();
  int reached = 0;
  for (const Ref<EndLevelStep>& step : run->steps())
    if (step->number == reward.multiplier()) ++reached;
  EXPECT_EQ(reached, 1) << "the multiplier is the number of a step of the finish line";
  EXPECT_GT(reward.multiplier(), 1);
  EXPECT_TRUE(run->houses().front()->IsFull()) << "the bot fills the house on its way";
  EXPECT_EQ(reward.bonus(), run->houseBonus);
  const int total = VictoryScreen::Reward * reward.multiplier() + run->houseBonus;
  EXPECT_EQ(VictoryScreen::instance->coinLabel->text, "+" + std::to_string(total));
  EXPECT_EQ(VictoryScreen::instance->breakdownLabel->text,
            "20 x " + std::to_string(reward.multiplier()) + " + 30 HOUSE");

  const int coins = game.Coins();
  ASSERT_TRUE(game.StepUntil([&] {
    Input::BeginFrame();
    bot.Step();
    return game.Showing<MenuScreen>();
  }));
  game.Step(240);  // the coins land
  EXPECT_EQ(game.Coins(), coins + total);
  EXPECT_EQ(game.ActiveScene(), "Level-3");
  EXPECT_EQ(game.MenuCaption(), "LEVEL 4");
  EXPECT_EQ(FindFirst<RunLevel>(), nullptr);
  EXPECT_EQ(FindFirst<Chunk>(), nullptr) << "the pieces went with their level";
}

}  // namespace
}  // namespace vantle::testing
