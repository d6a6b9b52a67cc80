// The game as a process: stopped by a signal it saves and leaves; killed outright at any
// moment it loses nothing that was saved; its console holds its own log alone.
#include <sqlite3.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/ChildGame.h"
#include "app/TempDir.h"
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

TEST(GameProcess, KilledAtAnyMomentOfAWinItKeepsEverySavedLevelAndCoin) {
  // Each run goes on from what the last one left: the bot wins level 1 in the fourth run,
  // level 2 in the fifth, and each victory is cut short at once.
  struct Moment {
    const char* after;  // a line of the game's log
    double seconds;     // then this much longer
  };
  const Moment moments[] = {
      {"Scene 'Loading' loaded", 0},      // starting, the world not yet read
      {"Scene 'Level-1' loaded", 0},      // the first menu
      {"progression start '0'", 0.05},    // in the middle of play
      {"progression start '1'", 0.02},    // level 1 won and paid, the next one begun
      {"progression complete '1'", 0},    // the victory, its level perhaps not yet saved
      {"Level 3: loading 'Run-1'", 0},    // the reward's coins flying over the next menu
  };
  const TempDir temp;
  const fs::path data = temp.path / "data";
  const fs::path store = data / "preferences.db";
  Progress saved;
  saved.coins = 225;
  bool watched = false;  // the store was read beside a running game at least once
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
    EXPECT_EQ(game.Log().find("set it aside"), std::string::npos) << game.Log();
    EXPECT_EQ(SetAside(data), std::vector<std::string>{}) << moment.after;
    const SqlitePreferences after(store.string());
    EXPECT_GE(after.GetInt("Level"), saved.level) << "killed after " << moment.after;
    EXPECT_GE(after.GetInt("COINS", 225), saved.coins) << "killed after " << moment.after;
    saved = {after.GetInt("Level"), after.GetInt("COINS", 225)};
  }
  EXPECT_TRUE(watched) << "the store could never be read while the game ran";
  EXPECT_EQ(saved.level, 2) << "a win was not saved";
  EXPECT_GE(saved.coins, 245) << "the first reward was not saved";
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
