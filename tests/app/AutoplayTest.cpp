// The autoplay bot on the shipped game: it must win the levels of the play order, the
// battles and the run levels, and not stall. The whole campaign over twenty seeds is a
// benchmark (bench/CampaignBench.cpp) and the difficulty report; this is their quick guard,
// over the campaign's opening, on the seed of a run that once won three levels and then
// stood against a building on the fourth for ever. Beside it,
// each profile replays the same game for a seed, and the newcomer keeps a first-time
// player's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "flow/GameFixture.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"

namespace vantle::testing {
namespace {

TEST(Autoplay, WinsTheOpeningLevelsOfThePlayOrderInARowEachWithinFourMinutes) {
  GameFixture game;
  game.engine.random().Seed(11);
  Autoplay bot;
  constexpr double kBound = 4 * 60;
  constexpr int kOpening = 7;  // five battles and two runs: the campaign as it first shipped
  game.ReachMenu();
  const int levels = std::min(kOpening, static_cast<int>(LevelManager::Instance().levels.size()));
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

// Where the leader stood every ten seconds of the first level's first minute from the menu,
// and the level counter then.
struct Replay {
  std::vector<glm::vec3> places;
  int level = 0;
};

Replay Play(AutoplayProfile profile, uint64_t seed) {
  GameFixture game;
  game.engine.random().Seed(seed);
  Autoplay bot(profile);
  game.ReachMenu();
  Replay replay;
  for (int frame = 1; frame <= 60 * 60; ++frame) {
    Input::BeginFrame();
    bot.Step();
    game.engine.Frame(1.0 / 60);
    if (frame % (10 * 60) == 0 && MyPlayer::instance.Get())
      replay.places.push_back(MyPlayer::instance->transform().position());
  }
  replay.level = game.Level();
  return replay;
}

TEST(Autoplay, EachProfileReplaysTheSameGameForASeed) {
  for (const AutoplayProfile profile : {AutoplayProfile::Expert, AutoplayProfile::Newcomer}) {
    SCOPED_TRACE(AutoplayProfileName(profile));
    const Replay first = Play(profile, 4);
    const Replay again = Play(profile, 4);
    ASSERT_EQ(first.places.size(), 6u);
    EXPECT_GT(glm::distance(first.places.front(), first.places.back()), 1) << "the leader never moved";
    EXPECT_EQ(first.places, again.places);
    EXPECT_EQ(first.level, again.level);
  }
}

// Plays until `done` holds or `bound` seconds pass; the seconds it took.
template <typename Done>
double PlayUntil(GameFixture& game, Autoplay& bot, double bound, Done done) {
  const double start = Time::unscaledTime();
  while (!done() && Time::unscaledTime() - start < bound) {
    Input::BeginFrame();
    bot.Step();
    game.engine.Frame(1.0 / 60);
  }
  return Time::unscaledTime() - start;
}

// A first-time player looks at the first menu a long while, reacts late once playing, still
// wins the first level (on two seeds), and then taps the screens through at a person's pace.
TEST(Autoplay, NewcomerLooksLongAtTheFirstMenuReactsLateAndWinsTheFirstLevel) {
  constexpr double kSlack = 0.1;  // the tap lands a frame or two after the wait
  for (const uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    GameFixture game;
    game.engine.random().Seed(seed);
    Autoplay bot(AutoplayProfile::Newcomer);
    game.ReachMenu();
    const double looked = PlayUntil(game, bot, 60, [&] { return game.Showing<InGameScreen>(); });
    EXPECT_GE(looked, NewcomerAutoplay::MinimumFirstLookSeconds);
    EXPECT_LE(looked, NewcomerAutoplay::MaximumFirstLookSeconds + kSlack);

    const glm::vec3 home = MyPlayer::instance->transform().position();
    PlayUntil(game, bot, NewcomerAutoplay::ReactionSeconds - 0.05, [] { return false; });
    EXPECT_EQ(MyPlayer::instance->transform().position(), home) << "it moved before it could react";

    PlayUntil(game, bot, 5 * 60, [&] { return game.Showing<VictoryScreen>(); });
    ASSERT_TRUE(game.Showing<VictoryScreen>()) << "no victory on the first level in 5 minutes";
    const double claimed = PlayUntil(game, bot, 10, [&] { return !game.Showing<VictoryScreen>(); });
    EXPECT_GE(claimed, NewcomerAutoplay::MinimumEndSeconds);
    EXPECT_LE(claimed, NewcomerAutoplay::MaximumEndSeconds + kSlack);

    PlayUntil(game, bot, 10, [&] { return game.Showing<MenuScreen>(); });
    ASSERT_TRUE(game.Showing<MenuScreen>()) << "the next level's menu never came";
    const double tapped = PlayUntil(game, bot, 10, [&] { return game.Showing<InGameScreen>(); });
    EXPECT_GE(tapped, NewcomerAutoplay::MinimumMenuSeconds);
    EXPECT_LE(tapped, NewcomerAutoplay::MaximumMenuSeconds + kSlack);
  }
}

}  // namespace
}  // namespace vantle::testing
