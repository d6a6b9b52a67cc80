// A victory's reward in the shipped game is credited and written to disk whole in the tap that
// wins it; the coins that then fly only move the counter on screen, which ends on the wallet.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/TempDir.h"
#include "economy/CoinFeedback.h"
#include "economy/CoinWidget.h"
#include "economy/LevelReward.h"
#include "flow/GameFixture.h"
#include "platform/audio/Audio.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferences.h"

namespace vantle::testing {
namespace {

// What the file holds committed at `key`, read beside the game's own connection, as a game
// killed at this moment would find it.
std::optional<int> Committed(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<int> value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?", -1, &query, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return value;
}

int CoinSounds(Engine& engine) {
  const auto& sounds = static_cast<RecordingAudio&>(engine.Service<Audio>().backend()).sounds();
  return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                        [](const RecordedSound& s) { return s.sound.id == "Coin"; }));
}

bool CoinsFlying() {
  const std::vector<Ref<Transform>>& entries = CoinFeedback::Instance().Entries();
  return std::any_of(entries.begin(), entries.end(),
                     [](const Ref<Transform>& entry) { return entry->gameObject().activeSelf(); });
}

TEST(RewardCredit, TheWholeRewardIsOnDiskInTheTapThatWinsItWhileTheCounterClimbsToIt) {
  enum class Tap { Claim, Video };
  struct Case {
    const char* what;
    Tap tap;
    int multiplier, bonus;  // a run level's
    int reward;
  };
  for (const Case& c : {Case{"CLAIM", Tap::Claim, 1, 0, 20}, Case{"a run's CLAIM", Tap::Claim, 6, 30, 150},
                        Case{"the video", Tap::Video, 1, 0, VictoryScreen::VideoReward}}) {
    SCOPED_TRACE(c.what);
    const TempDir temp;
    std::filesystem::create_directories(temp.path);
    const std::filesystem::path file = temp.path / "preferences.db";
    GameFixture game;
    Preferences::SetStore(game.engine, std::make_unique<SqlitePreferences>(file.string()));
    game.engine.SetEditor(c.tap == Tap::Video);
    game.StartPlay();
    game.Step(200);  // past the video's first cool-down
    LevelReward::Instance().SetMultiplier(c.multiplier);
    LevelReward::Instance().AddBonus(c.bonus);
    game.Controller().Victory();
    game.Step();
    const int sounds = CoinSounds(game.engine);
    if (c.tap == Tap::Claim) {
      game.Click("Victory Screen/Content/Claim Button");
    } else {
      game.Click("Victory Screen/Content/Video Button");
      game.Step();
      game.Click("Popups/Rewarded Video Popup/Content/Card/Watched Button");
    }
    ASSERT_TRUE(game.Showing<MenuScreen>());
    const int total = 225 + c.reward;
    EXPECT_EQ(Committed(file, "COINS"), total);
    EXPECT_EQ(Committed(file, "Level"), 1) << "in the same write, the level won";
    EXPECT_EQ(game.Coins(), total);
    const TextLabel& counter = *FindFirst<CoinWidget>()->coinText;
    EXPECT_EQ(counter.text, "225");
    EXPECT_EQ(CoinSounds(game.engine), sounds) << "no coin has landed yet";

    int shown = 225;
    bool between = false;  // the counter was seen part of the way
    for (int frame = 0; frame < 600 && CoinsFlying(); ++frame) {
      game.Step();
      const int now = std::stoi(counter.text);
      EXPECT_GE(now, shown) << "the counter went back";
      between = between || (now > 225 && now < total);
      shown = now;
      ASSERT_EQ(Committed(file, "COINS"), total) << "frame " << frame;
    }
    EXPECT_FALSE(CoinsFlying());
    EXPECT_TRUE(between);
    EXPECT_EQ(counter.text, std::to_string(total));
    EXPECT_EQ(game.Coins(), total);
    EXPECT_EQ(CoinSounds(game.engine) - sounds, c.reward) << "one coin sound for each coin landed";
  }
}

}  // namespace
}  // namespace vantle::testing
