// The shipped game with stored settings and upgrade levels that no play ever wrote (the
// store is a file anyone can edit): each reads within its range, the fix is logged once, and
// a purchase after a bad level costs the next level's price. A huge stored text makes a
// short log line.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "GameFixture.h"
#include "economy/PlayerUpgrades.h"
#include "effects/MotionSettings.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "platform/store/Preferences.h"
#include "ui/UpgradePopup.h"

namespace vantle::testing {
namespace {

// Finds an upgrade by the name in its data and gives the level the game works with, not the stored
// number. It needs a loaded PlayerUpgrades, so call it after ReachMenu. An unknown name fails the
// test without stopping it and gives -1, which no case expects.
int UpgradeLevel(const std::string& name) {
  for (const auto& option : FindFirst<PlayerUpgrades>()->options())
    if (option->datas->name == name) return option->GetLevel();
  ADD_FAILURE() << "no upgrade " << name;
  return -1;
}

TEST(StoredValues, ASettingOrUpgradeLevelOutsideItsRangeReadsAsItsNearerEndAndIsLoggedOnce) {
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* key;
    // Runs once the fixture stands but before its first frame, so the bad value is in place before
    // the game runs.
    std::function<void()> store;
    // Looks its object up when called, because the table is built before any game exists.
    std::function<int()> read;  // what the game plays with
    int expected;
    const char* logged;
  };
  const auto sound = [] { return SoundManager::Instance().soundOn() ? 1 : 0; };
  const auto vibration = [] { return VibrationManager::Instance().useVibration ? 1 : 0; };
  const auto motion = [] { return MotionSettings::Reduced() ? 1 : 0; };
  // A number out of range goes to the nearer end, and the upper end differs by upgrade: 4 for
  // Speed, 3 for Barracks. Text has no nearer end, so it reads as a fixed value: 1 for Sound, 0
  // for ReduceMotion and Recruits.
  const Case cases[] = {
      {"Sound", [] { Preferences::SetInt("Sound", 7); }, sound, 1,
       "The stored Sound of 7 is outside 0..1; using 1"},
      {"Sound", [] { Preferences::SetInt("Sound", -3); }, sound, 0,
       "The stored Sound of -3 is outside 0..1; using 0"},
      {"Sound", [] { Preferences::SetString("Sound", "off"); }, sound, 1,
       "The stored Sound is not a number; using 1"},
      {"Vibration", [] { Preferences::SetInt("Vibration", 2); }, vibration, 1,
       "The stored Vibration of 2 is outside 0..1; using 1"},
      {"Vibration", [] { Preferences::SetInt("Vibration", lowest); }, vibration, 0,
       "The stored Vibration of -2147483648 is outside 0..1; using 0"},
      {"ReduceMotion", [] { Preferences::SetInt("ReduceMotion", 99); }, motion, 1,
       "The stored ReduceMotion of 99 is outside 0..1; using 1"},
      {"ReduceMotion", [] { Preferences::SetString("ReduceMotion", "yes"); }, motion, 0,
       "The stored ReduceMotion is not a number; using 0"},
      {"UpgradeSpeed", [] { Preferences::SetInt("UpgradeSpeed", -5); }, [] { return UpgradeLevel("Speed"); },
       0, "The stored UpgradeSpeed of -5 is outside 0..4; using 0"},
      {"UpgradeBarracks", [] { Preferences::SetInt("UpgradeBarracks", 40); },
       [] { return UpgradeLevel("Barracks"); }, 3,
       "The stored UpgradeBarracks of 40 is outside 0..3; using 3"},
      {"UpgradeRecruits", [] { Preferences::SetString("UpgradeRecruits", "max"); },
       [] { return UpgradeLevel("Recruits"); }, 0, "The stored UpgradeRecruits is not a number; using 0"},
  };
  for (const Case& c : cases) {
    GameFixture game;
    c.store();
    LogCapture log;
    game.ReachMenu();
    EXPECT_EQ(c.read(), c.expected) << c.logged;
    // The menu already shows, so the ReachMenu inside returns without a frame and only the stick
    // push steps the game.
    game.StartPlay();  // a level's objects read the upgrades
    // Half a second of play gives code that reads the value again a chance to log it twice.
    game.Step(30);
    EXPECT_EQ(log.Count(spdlog::level::err, c.logged), 1) << c.logged;
    // Counts by the start of the message, so a second correction of the same key with another
    // value or wording also fails.
    EXPECT_EQ(log.Count(spdlog::level::err, "The stored " + std::string(c.key)), 1) << c.logged;
  }
}

// Trace: -5 reads as 0, which the row shows as Lv.1 at 40. Buying leaves 100 - 40 = 60 coins and
// stores 1; counting up from the raw value would store -4.
TEST(StoredValues, APurchaseAfterANegativeStoredLevelCostsTheFirstLevelsPrice) {
  GameFixture game;
  Preferences::SetInt("UpgradeSpeed", -5);
  Preferences::SetInt("COINS", 100);
  LogCapture log;
  game.ReachMenu();
  game.Click("Menu Screen/Content/Upgrades Button");
  // The reference is kept across the purchase, so the later checks see the same row change its
  // texts in place.
  const UpgradePopupEntry& row = *UpgradePopup::Instance().entries.front();
  EXPECT_EQ(row.description->text, "Speed Lv.1");
  EXPECT_EQ(row.value->text, "40");
  game.Click("Menu Screen/Content/Upgrades/Card/Row 1/Buy");
  EXPECT_EQ(game.Coins(), 60);
  EXPECT_EQ(Preferences::GetInt("UpgradeSpeed"), 1);
  EXPECT_TRUE(log.HasInfo("UPGRADING Speed TO LEVEL 1"));
  EXPECT_EQ(row.description->text, "Speed Lv.2") << "the row sells the level after the one bought";
  EXPECT_EQ(row.value->text, "90");
}

TEST(StoredValues, AHundredMegabyteStoredWorldMakesAShortLogLine) {
  GameFixture game;
  // 100 << 20 is 104857600, the byte count the log line must give beside the first 40 letters.
  Preferences::SetString("World", std::string(100u << 20, 'W'));
  LogCapture log;
  game.ReachMenu();
  EXPECT_EQ(game.ActiveScene(), "Level-1");
  ASSERT_EQ(log.ErrorCount(), 1);
  // Covers every captured line, not only the error. The failure text is cut too, or a failing run
  // would print the whole stored value.
  for (const LogLine& line : log.Lines()) EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 200);
  EXPECT_TRUE(
      log.HasError("The stored World '" + std::string(40, 'W') +
                   "…' (104857600 bytes) names no world scene of this build; loading 'World-1' instead"));
}

}  // namespace
}  // namespace vantle::testing
