// The autoplay bot on the shipped game: it must win every level of the play order, the
// battles and the run levels, and not stall. The sweep over twenty seeds is
// a benchmark (bench/CampaignBench.cpp); this is its quick guard, on the seed of a run that
// once won three levels and then stood against a building on the fourth for ever.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "flow/GameFixture.h"
#include "platform/objects/Clock.h"

namespace vantle::testing {
namespace {

TEST(Autoplay, WinsEveryLevelOfThePlayOrderInARowEachWithinFourMinutes) {
  GameFixture game;
  game.engine.random().Seed(11);
  Autoplay bot;
  constexpr double kBound = 4 * 60;
  game.ReachMenu();
  const int levels = static_cast<int>(LevelManager::Instance().levels.size());  // battles and runs
  for (int level = 1; level <= levels; ++level) {
    const double start = Time::time();
    while (game.Level() < level && Time::time() - start < kBound) {
      Input::BeginFrame();
      bot.Step();
      game.engine.Frame(1.0 / 60);
    }
    ASSERT_EQ(game.Level(), level) << "no victory on level " << level << " in " << kBound << " s";
  }
}

}  // namespace
}  // namespace vantle::testing
