// Whole runs of the game as shipped, headless, from an empty data directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "app/TempDir.h"
#include "flow/GameFixture.h"
#include "platform/objects/Clock.h"
#include "platform/store/SqlitePreferences.h"

namespace vantle::testing {
namespace {

// Runs frames until `done` holds or `seconds` of game time have passed.
template <typename Done>
bool RunUntil(App& app, Done done, double seconds = 10) {
  const double until = Time::time() + seconds;
  while (!done() && Time::time() < until) app.RunFrame();
  // Asked once more after the loop, so a condition that came true in the very frame that reached
  // the deadline still counts as met.
  return done();
}

TEST(GameRun, FromAnEmptyDataDirectoryThroughAVictoryToTheNextLevelsMenu) {
  const TempDir temp;
  const std::filesystem::path& dir = temp.path;
  AppOptions options;
  options.headless = true;
  options.seed = 5;
  options.dataDir = dir.string();
  {
    // The inner block destroys the app before the database is opened below, so the values read
    // there are what the run left on disk.
    App app(options);
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 1");
    // With nothing stored the player starts with 225 coins; one claimed reward adds 20, which
    // gives the 245 expected further down.
    EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 225);

    // One frame with the stick pushed is enough to go from the menu into play. The stick is
    // centred afterwards so that it does not go on steering.
    Input::SetStick({0.6f, 0.6f});
    app.RunFrame();
    Input::SetStick({0, 0});
    ASSERT_TRUE(Showing<InGameScreen>());

    VantleController::Current()->Victory();  // stands in for beating every rival leader
    ASSERT_TRUE(Showing<VictoryScreen>());
    ClickScreenButton("Victory Screen/Content/Claim Button");
    ClickScreenButton("Victory Screen/Content/Claim Button");  // a second tap while the screen fades
    EXPECT_TRUE(Showing<MenuScreen>());
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
    // The coins are credited over later frames, so this waits with >= and leaves the exact amount
    // to the check after sixty more frames, where paying for the second tap too would show as 265.
    EXPECT_TRUE(RunUntil(
        app, [] { return CoinManager::Instance().coinCurrency.Value() >= 245; }, 3));
    for (int i = 0; i < 60; ++i) app.RunFrame();  // nothing more arrives
    EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 245);
    EXPECT_EQ(app.engine().scenes().GetActiveScene().name(), "Level-2");
  }
  SqlitePreferences stored((dir / "preferences.db").string());
  EXPECT_EQ(stored.GetInt("COINS"), 245);
  // The counter starts at 0, so a stored 1 is the level captioned "LEVEL 2".
  EXPECT_EQ(stored.GetInt("Level"), 1);
}

TEST(GameRun, AutoplayWinsTheFirstLevelAndTheNextRunStartsAtTheSecond) {
  const TempDir temp;
  const std::filesystem::path& dir = temp.path;
  AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 11;
  options.dataDir = dir.string();
  {
    App app(options);
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(RunUntil(
        app, [] { return Showing<MenuScreen>(); }, 10));
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 1");
    ASSERT_TRUE(RunUntil(
        app, [] { return Showing<InGameScreen>(); }, 5))
        << "the stick push did not start play";
    EXPECT_EQ(app.engine().scenes().GetActiveScene().name(), "Level-1");

    ASSERT_TRUE(RunUntil(
        app, [] { return Showing<VictoryScreen>(); }, 8 * 60))
        << "no victory in 8 minutes";
    // The counter has already gone up when the victory screen shows, before the reward is claimed.
    EXPECT_EQ(LevelManager::Instance().Level(), 1);
    ASSERT_TRUE(RunUntil(
        app, [] { return Showing<MenuScreen>(); }, 5))
        << "the reward was not claimed";
    EXPECT_TRUE(RunUntil(
        app, [] { return CoinManager::Instance().coinCurrency.Value() == 245; }, 5));
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
    app.RunFrame();
    EXPECT_EQ(app.engine().scenes().GetActiveScene().name(), "Level-2");
  }
  {
    // The data directory stays the same, so level and coins must come back from disk. With the bot
    // off, nothing pushes the stick and the app stays on the menu.
    options.autoplay = false;
    App app(options);
    ASSERT_TRUE(RunUntil(
        app, [] { return Showing<MenuScreen>(); }, 10));
    app.RunFrame();
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
    EXPECT_EQ(app.engine().scenes().GetActiveScene().name(), "Level-2");
    EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 245);
  }
}

}  // namespace
}  // namespace vantle::testing
