// The preference store is outside input: what the shipped game does with stored values it
// cannot show, count or load, and what the menu says when the store cannot save.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "GameFixture.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

TEST(StoredInput, ALevelBeyondWhatTheCaptionShowsStopsAtTheHighestAndWinningThereStaysThere) {
  GameFixture game;
  Preferences::SetInt("Level", std::numeric_limits<int32_t>::max());
  LogCapture log;
  game.StartPlay();
  EXPECT_EQ(game.Level(), LevelManager::HighestLevel);
  EXPECT_TRUE(log.HasError("The stored Level of 2147483647 is outside 0..9998; using 9998"));
  game.Controller().Victory();  // the counter would pass the top here
  EXPECT_EQ(game.Level(), LevelManager::HighestLevel);
  EXPECT_EQ(Preferences::GetInt("Level"), LevelManager::HighestLevel);
  game.Click("Victory Screen/Content/Claim Button");
  ASSERT_TRUE(game.Showing<MenuScreen>());
  EXPECT_EQ(game.MenuCaption(), "LEVEL 9999");
}

TEST(StoredInput, ANegativeLevelStartsAtTheFirst) {
  GameFixture game;
  Preferences::SetInt("Level", std::numeric_limits<int32_t>::min());
  LogCapture log;
  game.ReachMenu();
  EXPECT_EQ(game.MenuCaption(), "LEVEL 1");
  EXPECT_EQ(game.ActiveScene(), "Level-1");
  EXPECT_TRUE(log.HasError("The stored Level of -2147483648 is outside"));
}

TEST(StoredInput, AStoredWorldThatNamesNoWorldSceneIsLoggedOnceAndTheDefaultWorldLoads) {
  for (const char* stored : {"World-2", "../x", "Level-2", "Loading", ""}) {
    GameFixture game;
    Preferences::SetString("World", stored);
    LogCapture log;
    game.ReachMenu();
    EXPECT_EQ(game.ActiveScene(), "Level-1") << stored;
    EXPECT_TRUE(game.engine.scenes().GetSceneByName("World-1").isLoaded()) << stored;
    EXPECT_EQ(
        log.Count(spdlog::level::err, "The stored World '" + std::string(stored) + "' names no world scene"),
        1)
        << stored;
    game.Step(120);  // and nothing more to say while it runs
    EXPECT_EQ(log.ErrorCount(), 1) << stored;
    EXPECT_EQ(Preferences::GetString("World"), stored);  // not the game's to rewrite
  }
}

// A store that holds values in memory and answers a given access, as a read-only, held or
// unusable SQLite store would.
class AccessStore final : public PreferenceStore {
 public:
  explicit AccessStore(StoreAccess access) : access_(access) {}
  int32_t GetInt(const std::string& key, int32_t fallback) const override {
    return memory_.GetInt(key, fallback);
  }
  std::string GetString(const std::string& key, const std::string& fallback) const override {
    return memory_.GetString(key, fallback);
  }
  void SetInt(const std::string& key, int32_t value) override { memory_.SetInt(key, value); }
  void SetString(const std::string& key, const std::string& value) override { memory_.SetString(key, value); }
  bool HasKey(const std::string& key) const override { return memory_.HasKey(key); }
  void DeleteKey(const std::string& key) override { memory_.DeleteKey(key); }
  void DeleteAll() override { memory_.DeleteAll(); }
  bool Save() override { return access_ == StoreAccess::kSaving; }
  bool HasUnsavedChanges() const override { return memory_.HasUnsavedChanges(); }
  StoreAccess Access() const override { return access_; }

 private:
  StoreAccess access_;
  MemoryPreferences memory_;
};

TEST(StoredInput, TheMenuSaysWhyProgressIsNotSavedAndSaysNothingWhileItIs) {
  struct Case {
    StoreAccess access;
    const char* reason;
  };
  for (const Case& c : {Case{StoreAccess::kSaving, ""}, Case{StoreAccess::kReadOnly, "THE SAVE IS READ-ONLY"},
                        Case{StoreAccess::kHeldByAnother, "ANOTHER COPY OF THE GAME HOLDS THE SAVE"},
                        Case{StoreAccess::kUnavailable, "THE SAVE FOLDER CANNOT BE USED"}}) {
    GameFixture game;
    Preferences::SetStore(game.engine, std::make_unique<AccessStore>(c.access));
    game.ReachMenu();
    MenuScreen& menu = *MenuScreen::instance;
    ASSERT_NE(menu.saveWarning.Get(), nullptr);
    ASSERT_NE(menu.saveWarningReason.Get(), nullptr);
    EXPECT_EQ(menu.saveWarning->activeInHierarchy(), c.access != StoreAccess::kSaving) << c.reason;
    EXPECT_EQ(menu.saveWarningReason->text, c.reason);
    // Play hides it with the menu; the next menu shows it again.
    game.PushStick();
    game.Step(10);
    EXPECT_FALSE(menu.saveWarning->activeInHierarchy()) << c.reason;
  }
}

}  // namespace
}  // namespace vantle::testing
