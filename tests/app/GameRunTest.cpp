// A whole run of the game as shipped, headless, from an empty data directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "economy/CoinManager.h"
#include "flow/VantleController.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/SqlitePreferences.h"
#include "platform/Transform.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle {
namespace {

namespace fs = std::filesystem;

template <typename T>
bool Showing() {
  const VantleController* controller = VantleController::Current();
  return controller && dynamic_cast<T*>(controller->currentScreen.Get());
}

template <typename Done>
bool RunUntil(App& app, Done done, int limit = 600) {
  for (int i = 0; i < limit && !done(); ++i) app.RunFrame();
  return done();
}

void Click(const std::string& path) {
  Transform* button = VantleController::Current()->transform().Find(path);
  ASSERT_NE(button, nullptr) << path;
  button->gameObject().GetComponent<Button>()->Click();
}

TEST(GameRun, FromAnEmptyDataDirectoryThroughAVictoryToTheNextLevelsMenu) {
  const fs::path dir = fs::temp_directory_path() / "vantle-game-run";
  fs::remove_all(dir);
  AppOptions options;
  options.headless = true;
  options.seed = 5;
  options.dataDir = dir.string();
  {
    App app(options);
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 1");
    EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 225);

    Input::SetStick({0.6f, 0.6f});
    app.RunFrame();
    Input::SetStick({0, 0});
    ASSERT_TRUE(Showing<InGameScreen>());

    VantleController::Current()->Victory();  // stands in for beating every rival leader
    ASSERT_TRUE(Showing<VictoryScreen>());
    Click("Victory Screen/Content/Claim Button");
    Click("Victory Screen/Content/Claim Button");  // a second tap while the screen fades
    EXPECT_TRUE(Showing<MenuScreen>());
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
    EXPECT_TRUE(RunUntil(
        app, [] { return CoinManager::Instance().coinCurrency.Value() >= 245; }, 180));
    for (int i = 0; i < 60; ++i) app.RunFrame();  // nothing more arrives
    EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 245);
    EXPECT_EQ(app.engine().scenes().GetActiveScene().name(), "Level-2");
  }
  SqlitePreferences stored((dir / "preferences.db").string());
  EXPECT_EQ(stored.GetInt("COINS"), 245);
  EXPECT_EQ(stored.GetInt("Level"), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vantle
