// Upgrades bought with coins won in play, as a player would: through the menu's button, kept
// across a restart, and felt in the next level.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/TempDir.h"
#include "economy/PlayerUpgrades.h"
#include "flow/GameFixture.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "platform/store/SqlitePreferences.h"
#include "ui/UpgradePopup.h"

namespace vantle::testing {
namespace {

// The menu over a level whose leader has started.
bool MenuWithLeader() { return Showing<MenuScreen>() && MyPlayer::instance.Get(); }

template <typename Done>
bool RunUntil(App& app, Done done, double seconds = 10) {
  const double until = Time::time() + seconds;
  while (!done() && Time::time() < until) app.RunFrame();
  return done();
}

AppOptions Headless(const std::filesystem::path& dir) {
  AppOptions options;
  options.headless = true;
  options.seed = 4;
  options.dataDir = dir.string();
  return options;
}

// Metres the human leader walks in one second of the stick held up and right (into open
// ground in level 2), from play's start.
float WalkOneSecond(App& app) {
  Input::SetStick({1, 1});
  app.RunFrame();  // into play
  EXPECT_TRUE(Showing<InGameScreen>());
  for (int i = 0; i < 20; ++i) app.RunFrame();  // up to speed
  const glm::vec3 from = MyPlayer::instance->transform().position();
  for (int i = 0; i < 60; ++i) app.RunFrame();
  Input::SetStick({0, 0});
  return glm::distance(from, MyPlayer::instance->transform().position());
}

TEST(UpgradeRun, ASpeedUpgradeBoughtWithWonCoinsIsKeptAndMakesTheLeaderFasterInTheNextLevel) {
  const TempDir dir;  // one per test: the two data directories go inside it
  const std::filesystem::path bought = dir.path / "bought";
  const std::filesystem::path plain = dir.path / "plain";
  {
    App app(Headless(bought));
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    Input::SetStick({0, 1});
    app.RunFrame();
    Input::SetStick({0, 0});
    VantleController::Current()->Victory();  // stands in for beating the rival
    ClickScreenButton("Victory Screen/Content/Claim Button");
    ASSERT_TRUE(RunUntil(
        app, [] { return CoinManager::Instance().coinCurrency.Value() == 245; }, 3));

    ClickScreenButton("Menu Screen/Content/Upgrades Button");
    ASSERT_TRUE(UpgradePopup::Instance().isOpen);
    const UpgradePopupEntry& row = *UpgradePopup::Instance().entries.front();
    EXPECT_EQ(row.description->text, "Speed Lv.1");
    ClickScreenButton("Menu Screen/Content/Upgrades/Card/Row 1/Buy");
    EXPECT_EQ(row.description->text, "Speed Lv.2");
    EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 245 - 40);
  }
  float baseline = 0;
  {
    SqlitePreferences won((plain / "preferences.db").string());  // level 1 won, nothing bought
    won.SetInt("Level", 1);
    won.Save();
  }
  {
    App app(Headless(plain));
    ASSERT_TRUE(RunUntil(app, MenuWithLeader));
    baseline = WalkOneSecond(app);
  }
  App app(Headless(bought));
  ASSERT_TRUE(RunUntil(app, MenuWithLeader));
  EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
  EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 205);
  EXPECT_FLOAT_EQ(MyPlayer::instance->speed(), 6.5f);
  const float upgraded = WalkOneSecond(app);
  // 6.5 against 6 m/s, on the same ground.
  EXPECT_GT(upgraded, baseline * 1.05f) << "upgraded " << upgraded << " m, plain " << baseline << " m";
}

}  // namespace
}  // namespace vantle::testing
