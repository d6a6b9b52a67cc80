// The game as a process: stopped by a signal it saves and leaves; killed outright at any
// moment it loses nothing that was saved, nor any reward whose coins were still flying; its
// console holds its own log alone.
#include <sqlite3.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/ChildGame.h"
#include "app/QuitSignals.h"
#include "app/TempDir.h"
#include "economy/CoinFeedback.h"
#include "flow/GameFixture.h"
#include "platform/store/SqlitePreferences.h"

namespace vantle::testing {
namespace {

namespace fs = std::filesystem;

// Files a store leaves while it is open; a clean close takes them away.
bool StoreLeftOpen(const fs::path& dir) {
  return fs::exists(dir / "preferences.db-wal") || fs::exists(dir / "events.db-wal");
}

TEST(GameProcess, EveryStopSignalSavesAndEndsTheRunCleanlyInBothModes) {
  struct Case {
    bool headless;
    int signal;
  };
  for (const Case c : {Case{true, SIGTERM}, Case{true, SIGINT}, Case{true, SIGHUP}, Case{false, SIGTERM},
                       Case{false, SIGINT}, Case{false, SIGHUP}}) {
    const std::string name = std::string(c.headless ? "headless " : "windowed ") + strsignal(c.signal);
    const TempDir temp;
    const fs::path data = temp.path / "data";
    std::vector<std::string> args{"--frames", "100000000", "--data-dir", data.string()};
    if (c.headless) args.insert(args.begin(), "--headless");
    ChildGame game(args, temp.path);
    ASSERT_TRUE(game.started());
    if (!game.WaitForLog("Scene 'Loading' loaded", 60)) {
      if (!c.headless && game.Log().find("Cannot open a window") != std::string::npos)
        continue;  // no GL here
      FAIL() << name << " never got going:\n" << game.Log();
    }
    game.Signal(c.signal);
    const std::optional<int> status = game.Wait(30);
    ASSERT_TRUE(status) << name << " went on running";
    ASSERT_TRUE(WIFEXITED(*status)) << name << " was ended by the signal instead of leaving";
    EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal) << name;
    EXPECT_NE(game.Log().find(std::string("Stopped by SIG")), std::string::npos) << name << game.Log();
    EXPECT_FALSE(StoreLeftOpen(data)) << name << ": the stores were not closed";
  }
}

// The committed values of the two keys a win raises, read beside the running game without
// disturbing it; nothing when the store cannot be read at this moment.
struct Progress {
  int level = 0;
  int coins = 0;
};

std::optional<Progress> ReadCommitted(const fs::path& file) {
  sqlite3* db = nullptr;
  std::optional<Progress> progress;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 20);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences WHERE key IN ('Level', 'COINS')", -1,
                           &query, nullptr) == SQLITE_OK) {
      Progress read{0, 225};  // the defaults, while a key is not stored yet
      int code = SQLITE_ROW;
      while ((code = sqlite3_step(query)) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        (key == "Level" ? read.level : read.coins) = sqlite3_column_int(query, 1);
      }
      if (code == SQLITE_DONE) progress = read;
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return progress;
}

std::vector<std::string> SetAside(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find("corrupt") != std::string::npos)
      found.push_back(entry.path().filename().string());
  return found;
}

// The victories in a run's log, and those whose reward was claimed: the next menu loaded its
// level, which comes after the reward's write.
struct Wins {
  int won = 0;
  int claimed = 0;
};

Wins WinsIn(const std::string& log) {
  Wins wins;
  for (size_t at = log.find("progression complete"); at != std::string::npos;) {
    ++wins.won;
    const size_t next = log.find("progression complete", at + 1);
    const size_t menu = log.find(": loading '", at);
    if (menu != std::string::npos && menu < next) ++wins.claimed;
    at = next;
  }
  return wins;
}

TEST(GameProcess, KilledAtAnyMomentOfAWinItKeepsEverySavedLevelAndCoin) {
  // Each run goes on from what the last one left: the bot wins level 1 in the fourth run,
  // level 2 in the fifth, and each victory is cut short at once.
  struct Moment {
    const char* after;  // a line of the game's log
    double seconds;     // then this much longer
  };
  const Moment moments[] = {
      {"Scene 'Loading' loaded", 0},    // starting, the world not yet read
      {"Scene 'Level-1' loaded", 0},    // the first menu
      {"progression start '0'", 0.05},  // in the middle of play
      {"progression start '1'", 0.02},  // level 1 won and paid, the next one begun
      {"progression complete '1'", 0},  // the victory, its level perhaps not yet saved
      {"Level 3: loading 'Run-1'", 0},  // the reward's coins flying over the next menu
  };
  const TempDir temp;
  const fs::path data = temp.path / "data";
  const fs::path store = data / "preferences.db";
  Progress saved;
  saved.coins = 225;
  bool watched = false;  // the store was read beside a running game at least once
  int claims = 0;        // rewards the bot claimed (each a new menu after a victory)
  int victories = 0;
  for (const Moment& moment : moments) {
    ChildGame game(
        {"--headless", "--autoplay", "--seed", "11", "--frames", "100000000", "--data-dir", data.string()},
        temp.path);
    ASSERT_TRUE(game.started());
    const auto watch = [&] {
      if (const std::optional<Progress> now = ReadCommitted(store)) {
        saved = *now;
        watched = true;
      }
    };
    ASSERT_TRUE(game.WaitForLog(moment.after, 120, watch)) << moment.after << "\n" << game.Log();
    game.WaitForLog("no such line", moment.seconds, watch);
    watch();
    game.Signal(SIGKILL);
    const std::optional<int> status = game.Wait(30);
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << moment.after << ": the game had already stopped";
    const Wins wins = WinsIn(game.Log());
    claims += wins.claimed;
    victories += wins.won;
    EXPECT_EQ(game.Log().find("set it aside"), std::string::npos) << game.Log();
    EXPECT_EQ(SetAside(data), std::vector<std::string>{}) << moment.after;
    const SqlitePreferences after(store.string());
    EXPECT_GE(after.GetInt("Level"), saved.level) << "killed after " << moment.after;
    EXPECT_GE(after.GetInt("COINS", 225), saved.coins) << "killed after " << moment.after;
    saved = {after.GetInt("Level"), after.GetInt("COINS", 225)};
  }
  EXPECT_TRUE(watched) << "the store could never be read while the game ran";
  EXPECT_EQ(saved.level, 2) << "a win was not saved";
  // Every reward claimed is kept, and none that was not: a run killed on a victory screen
  // before CLAIM (the bot may win sooner than the moment it is killed) was paid nothing.
  EXPECT_GE(saved.coins, 225 + VictoryScreen::Reward * claims) << "a claimed reward was lost";
  EXPECT_LE(saved.coins, 225 + VictoryScreen::Reward * victories) << "more than the victories paid";
}

// ---- rewards whose coins are still flying ----

enum class Reward { Claim, Video, Run };

struct Scenario {
  const char* name;
  Reward reward;
  int32_t level;  // stored before the game starts
  uint64_t seed;
};

// How a played reward ends: its coins land and the game leaves; or, `frames` frames after the
// frame that paid it, the game is killed outright or stopped by SIGTERM.
struct Ending {
  enum Kind { Landed, Killed, Stopped } kind = Landed;
  int frames = 0;
};

bool ClickIfThere(const std::string& path) {
  const VantleController* controller = VantleController::Current();
  Transform* found = controller ? controller->transform().Find(path) : nullptr;
  Button* button = found ? found->gameObject().GetComponent<Button>() : nullptr;
  if (button) button->Click();
  return button != nullptr;
}

template <typename Done>
bool FramesUntil(App& app, Done done, int limit) {
  for (int i = 0; i < limit && !done(); ++i)
    if (!app.RunFrame()) return false;
  return done();
}

// Plays up to the moment the reward is paid and returns on the menu that follows it: a run
// level is played by the bot, which taps CLAIM at its finish; a battle is won by the
// controller's victory (as the tools do), then CLAIM or the video's WATCHED is tapped.
bool WinTheReward(App& app, Reward reward) {
  if (reward == Reward::Run)
    return FramesUntil(
               app, [] { return Showing<VictoryScreen>(); }, 20000) &&
           FramesUntil(
               app, [] { return Showing<MenuScreen>(); }, 600);
  const auto onTheMenu = [&] {
    return Showing<MenuScreen>() && app.engine().scenes().GetActiveScene().name() == "Level-1";
  };
  if (!FramesUntil(app, onTheMenu, 600)) return false;
  VantleController::Current()->StartGame();
  if (reward == Reward::Video)
    for (int i = 0; i < 200; ++i) app.RunFrame();  // past the video's first cool-down
  VantleController::Current()->Victory();
  app.RunFrame();
  if (reward == Reward::Claim)
    return ClickIfThere("Victory Screen/Content/Claim Button") && Showing<MenuScreen>();
  if (!ClickIfThere("Victory Screen/Content/Video Button")) return false;
  app.RunFrame();
  return ClickIfThere("Popups/Rewarded Video Popup/Content/Card/Watched Button") && Showing<MenuScreen>();
}

int CoinsInFlight() {
  int flying = 0;
  if (const CoinFeedback* feedback = CoinFeedback::TryInstance())
    for (const Ref<Transform>& entry : feedback->Entries())
      if (entry && entry->gameObject().activeSelf()) ++flying;
  return flying;
}

// The game of `scenario` in this process (a forked child): plays to the reward, then ends as
// `ending` says, writing what it did to its log.
int PlayTheReward(const Scenario& scenario, const fs::path& data, Ending ending) {
  QuitSignals::Install();
  AppOptions options;
  options.headless = true;
  options.frames = 1'000'000;
  options.seed = scenario.seed;
  options.dataDir = data.string();
  options.autoplay = scenario.reward == Reward::Run;
  options.editor = scenario.reward == Reward::Video;
  App app(options);
  if (!app.ready() || !WinTheReward(app, scenario.reward)) return 10;
  std::fprintf(stderr, "the reward paid %d coins\n", CoinManager::Instance().coinCurrency.Value() - 225);
  for (int frame = 0; frame < 1000; ++frame) {
    const int flying = CoinsInFlight();
    if (ending.kind == Ending::Landed && flying == 0) {
      std::fprintf(stderr, "the coins flew %d frames\n", frame);
      return 0;  // the app's end saves, as any way out does
    }
    if (ending.kind != Ending::Landed && frame == ending.frames) {
      std::fprintf(stderr, "ended with %d coins in flight\n", flying);
      std::fflush(stderr);
      if (ending.kind == Ending::Killed) raise(SIGKILL);
      raise(SIGTERM);
      return app.Run();  // the way out of a stop signal: it saves and leaves at once
    }
    if (!app.RunFrame()) return 11;
  }
  return 12;
}

// The number after `label` in `log`, or -1.
int NumberAfter(const std::string& log, const std::string& label) {
  const size_t at = log.find(label);
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + label.size());
}

// Starts the game again on `data` for a moment, as the player would after the kill, and
// reads what it keeps.
Progress Restarted(const fs::path& data, const fs::path& dir) {
  ChildGame game({"--headless", "--frames", "60", "--data-dir", data.string()}, dir);
  const std::optional<int> status = game.Wait(60);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << game.Log();
  EXPECT_EQ(game.Log().find("set it aside"), std::string::npos) << game.Log();
  EXPECT_EQ(SetAside(data), std::vector<std::string>{});
  const SqlitePreferences store((data / "preferences.db").string());
  return {store.GetInt("Level"), store.GetInt("COINS", 225)};
}

TEST(GameProcess, KilledOrStoppedAtAnyFrameOfARewardsFlightItKeepsTheWholeRewardOnce) {
  const Scenario scenarios[] = {
      {"CLAIM after a battle", Reward::Claim, 0, 11},
      {"a watched video", Reward::Video, 0, 5},
      {"CLAIM after a run level", Reward::Run, 2, 3},
  };
  const TempDir temp;
  std::mt19937 random(7);
  int run = 0;
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // Every game starts from the same store: the level counter, nothing else.
    const auto fresh = [&](const fs::path& dir) {
      fs::create_directories(dir / "data");
      SqlitePreferences store((dir / "data" / "preferences.db").string());
      if (scenario.level > 0) store.SetInt("Level", scenario.level);
      return dir / "data";
    };
    const fs::path whole = temp.path / std::to_string(run++);
    const fs::path wholeData = fresh(whole);
    ChildGame reference([&] { return PlayTheReward(scenario, wholeData, {}); }, whole);
    const std::optional<int> ended = reference.Wait(120);
    ASSERT_TRUE(ended && WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << reference.Log();
    const int paid = NumberAfter(reference.Log(), "the reward paid ");
    const int flight = NumberAfter(reference.Log(), "the coins flew ");
    const Progress completed = Restarted(wholeData, whole);
    EXPECT_EQ(completed.coins, 225 + paid);
    if (scenario.reward == Reward::Claim) EXPECT_EQ(paid, VictoryScreen::Reward);
    if (scenario.reward == Reward::Video) EXPECT_EQ(paid, VictoryScreen::VideoReward);
    if (scenario.reward == Reward::Run) EXPECT_GT(paid, VictoryScreen::Reward) << "a plain reward for a run";
    ASSERT_GT(flight, 10) << "the coins did not fly";

    // A handful of kills at random frames of the flight, and a stop; each from a fresh store.
    std::uniform_int_distribution<int> during(0, flight - 1);
    std::vector<Ending> endings;
    for (int i = 0; i < 4; ++i) endings.push_back({Ending::Killed, i == 0 ? 0 : during(random)});
    endings.push_back({Ending::Stopped, during(random)});
    for (const Ending& ending : endings) {
      const std::string what = std::string(ending.kind == Ending::Killed ? "killed " : "stopped ") +
                               std::to_string(ending.frames) + " frames after the reward";
      const fs::path dir = temp.path / std::to_string(run++);
      const fs::path data = fresh(dir);
      ChildGame game([&] { return PlayTheReward(scenario, data, ending); }, dir);
      const std::optional<int> status = game.Wait(120);
      ASSERT_TRUE(status) << what << ": went on running";
      if (ending.kind == Ending::Killed)
        ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << what << "\n" << game.Log();
      else
        ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM) << what << "\n"
                                                                                 << game.Log();
      EXPECT_GT(NumberAfter(game.Log(), "ended with "), 0) << what << ": no coin was flying any more";
      const Progress kept = Restarted(data, dir);
      EXPECT_EQ(kept.coins, completed.coins) << what;
      EXPECT_EQ(kept.level, completed.level) << what;
    }
  }
}

// The level after a win cannot load: the game stops on its error screen, and the reward just
// claimed is kept with the level won.
TEST(GameProcess, AWinsRewardIsKeptWhenTheNextLevelCannotLoad) {
  const TempDir temp;
  const fs::path content = temp.path / "content";
  fs::create_directories(content);
  fs::copy("content", content, fs::copy_options::recursive);
  std::ofstream(content / "scenes" / "Level-2.json", std::ios::trunc) << "{\"objects\": [";
  const fs::path data = temp.path / "data";
  ChildGame game({"--headless", "--autoplay", "--seed", "11", "--frames", "100000", "--content",
                  content.string(), "--data-dir", data.string()},
                 temp.path);
  ASSERT_TRUE(game.started());
  const std::optional<int> status = game.Wait(120);
  ASSERT_TRUE(status && WIFEXITED(*status)) << game.Log();
  EXPECT_EQ(WEXITSTATUS(*status), 1) << game.Log();
  EXPECT_NE(game.Log().find("scene 'Level-2' could not be loaded"), std::string::npos) << game.Log();
  const SqlitePreferences store((data / "preferences.db").string());
  EXPECT_EQ(store.GetInt("Level"), 1);
  EXPECT_EQ(store.GetInt("COINS", 225), 225 + VictoryScreen::Reward);
}

// Windowed, the game opens the sound device; where there is none (as on a build machine)
// the sound library's own complaints must not reach the console, only the game's one line.
TEST(GameProcess, TheConsoleHoldsOnlyTheGamesOwnLogWhateverTheSoundDevice) {
  const std::optional<std::string> userLevel =
      std::getenv("ALSOFT_LOGLEVEL") ? std::optional<std::string>(std::getenv("ALSOFT_LOGLEVEL"))
                                     : std::nullopt;
  unsetenv("ALSOFT_LOGLEVEL");  // as a player's shell has it
  const TempDir temp;
  ChildGame game({"--frames", "3", "--data-dir", (temp.path / "data").string()}, temp.path);
  if (userLevel) setenv("ALSOFT_LOGLEVEL", userLevel->c_str(), 1);
  ASSERT_TRUE(game.started());
  const std::optional<int> status = game.Wait(60);
  ASSERT_TRUE(status) << "went on running";
  const std::string log = game.Log();
  EXPECT_NE(log.find("Audio: "), std::string::npos) << "the game says nothing of its sound:\n" << log;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const bool ours =
        line.rfind("[info] ", 0) == 0 || line.rfind("[error] ", 0) == 0 || line.rfind("[warning] ", 0) == 0;
    EXPECT_TRUE(ours) << "not the game's own line: " << line;
  }
}

}  // namespace
}  // namespace vantle::testing
