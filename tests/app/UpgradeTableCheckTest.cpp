// `vantle --check-content` on a copy of the game's content whose upgrade tables sell levels
// for nothing or for a gain, or give effects that do not play: each value is named with its
// file, its JSON pointer and the range its table's kind accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/TempDir.h"

namespace vantle {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

TEST(UpgradeTableCheck, PricesBelowOneAndValuesOutsideWhatPlaysAreReported) {
  struct Damage {
    const char* table;  // an asset of content/assets
    int level;
    const char* field;
    double value;
    const char* accepts;  // "Type.field accepts min to max"
  };
  const Damage damages[] = {
      {"SpeedUpgrade", 1, "price", -100, "SpeedUpgradeLevel.price accepts 1 to 99999"},
      {"SpeedUpgrade", 2, "price", 0, "SpeedUpgradeLevel.price accepts 1 to 99999"},
      {"SpeedUpgrade", 3, "value", 1e6, "SpeedUpgradeLevel.value accepts 0.5 to 30"},
      {"SpeedUpgrade", 4, "value", 0, "SpeedUpgradeLevel.value accepts 0.5 to 30"},
      {"ProductionUpgrade", 1, "value", 0, "ProductionUpgradeLevel.value accepts 0.1 to 2"},
      {"ProductionUpgrade", 2, "value", 2.5, "ProductionUpgradeLevel.value accepts 0.1 to 2"},
      {"ProductionUpgrade", 3, "price", 100000, "ProductionUpgradeLevel.price accepts 1 to 99999"},
      {"ArmyUpgrade", 1, "value", -1, "ArmyUpgradeLevel.value accepts 0 to 12"},
      {"ArmyUpgrade", 2, "value", 500, "ArmyUpgradeLevel.value accepts 0 to 12"},
  };
  TempDir dir;
  const fs::path content = dir.path / "content";
  fs::create_directories(dir.path);
  fs::copy("content", content, fs::copy_options::recursive);
  for (const Damage& damage : damages) {
    const fs::path file = content / "assets" / (std::string(damage.table) + ".json");
    Json table = Json::parse(std::ifstream(file));
    table["fields"]["upgrade"].at(damage.level)[damage.field] = damage.value;
    std::ofstream(file) << table.dump(1);
  }

  AppOptions options;
  options.contentDir = content.string();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CheckContent(options), 1);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string root = content.generic_string() + "/";
  for (const Damage& damage : damages) {
    const std::string expected = root + "assets/" + damage.table + ".json#/fields/upgrade/" +
                                 std::to_string(damage.level) + "/" + damage.field + ": " +
                                 Json(damage.value).dump() + " is out of range: " + damage.accepts;
    EXPECT_NE(printed.find(expected + "\n"), std::string::npos) << expected << "\nin:\n" << printed;
  }
}

}  // namespace
}  // namespace vantle
