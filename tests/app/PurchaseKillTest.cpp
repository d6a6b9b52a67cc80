// A purchase saves nothing itself: the store's changes reach the disk within a second of
// being made. So a game killed outright 1.5 s after a purchase must have kept it. The game
// runs in a child process (a fork of this one, which can press the BUY button as the player
// would) at the pace of a real one, and is killed without warning.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/App.h"
#include "app/TempDir.h"
#include "flow/GameFixture.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferences.h"
#include "ui/UpgradePopup.h"

namespace vantle::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kRow = "Menu Screen/Content/Upgrades/Card/Row 1";  // speed
constexpr int kCoins = 500;

// What the child saw right after its purchase.
struct Bought {
  bool pending = false;  // the purchase waits in memory: nothing has saved it yet
  int level = 0;         // the speed upgrade's level, bought
  int coins = 0;         // the wallet, paid
};

// Runs frames at 60 a second of real time, as a shown game does, for at most `seconds`.
void RunPaced(App& app, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  auto next = Clock::now();
  while (Clock::now() < until && app.RunFrame()) {
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
}

// The child: the game on `data`, the speed upgrade bought from the menu's popup, what it saw
// written to `report`, then play on until the kill.
[[noreturn]] void PlayAndBuy(const fs::path& data, int report) {
  const LogCapture quiet;
  Bought bought;
  {
    AppOptions options;
    options.headless = true;
    options.seed = 5;
    options.frames = 100000000;
    options.dataDir = data.string();
    App app(options);
    const double until = Time::realtimeSinceStartup() + 20;
    while (app.ready() && !(Showing<MenuScreen>() && UpgradePopup::TryInstance()) &&
           Time::realtimeSinceStartup() < until)
      app.RunFrame();
    if (Showing<MenuScreen>() && UpgradePopup::TryInstance()) {
      ClickScreenButton("Menu Screen/Content/Upgrades Button");
      RunPaced(app, 0.5);  // the popup slides up
      ClickScreenButton(std::string(kRow) + "/Buy");
      bought = {Preferences::StoreOf(app.engine()).HasUnsavedChanges(), Preferences::GetInt("UpgradeSpeed"),
                CoinManager::Instance().coinCurrency.Value()};
      (void)!write(report, &bought, sizeof bought);
      RunPaced(app, 30);
    }
  }
  (void)!write(report, &bought, sizeof bought);  // never got to buy: the parent reads zeros
  _exit(0);
}

TEST(PurchaseKill, AGameKilledOneAndAHalfSecondsAfterAPurchaseHasKeptIt) {
  const TempDir temp;
  const fs::path data = temp.path / "data";
  fs::create_directories(data);
  {
    SqlitePreferences store((data / "preferences.db").string());
    store.SetInt("COINS", kCoins);
  }
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    PlayAndBuy(data, pipeEnds[1]);
  }
  close(pipeEnds[1]);
  Bought bought;
  const bool heard = read(pipeEnds[0], &bought, sizeof bought) == sizeof bought;
  const auto boughtAt = Clock::now();
  close(pipeEnds[0]);
  if (heard) std::this_thread::sleep_until(boughtAt + std::chrono::milliseconds(1500));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(heard) << "the child said nothing";
  ASSERT_EQ(bought.level, 1) << "the purchase was not made";
  ASSERT_LT(bought.coins, kCoins) << "the purchase cost nothing";
  EXPECT_TRUE(bought.pending)
      << "the purchase saved itself, so this run tells nothing of the save within a second";
  EXPECT_TRUE(WIFSIGNALED(status)) << "the game had stopped before the kill";

  const SqlitePreferences stored((data / "preferences.db").string());
  EXPECT_EQ(stored.GetInt("UpgradeSpeed"), 1) << "the purchase was lost";
  EXPECT_EQ(stored.GetInt("COINS"), bought.coins) << "its price was not kept with it";
}

}  // namespace
}  // namespace vantle::testing
