#pragma once
// An upgrade's table of levels (a configuration asset): each level's effect value and the
// coins it costs to reach it. Level 0, the first entry, is in force before any purchase, so
// it gives no price. Each shipped table has a type of its own (SpeedUpgradeData...) whose
// levels are a type of their own, so that the registry gives each effect the range that
// plays (economy/EconomyTypes.cpp).

#include <string>
#include <vector>

#include "platform/content/Asset.h"

namespace vantle {

struct UpgradeConfig {
  float value = 0;  // the effect at this level; its range is the table's kind's
  // Coins to reach this level [1, 99999]: a purchase always costs something, and the wallet
  // never holds more than 99,999 (CoinManager::MostCoins). Level 0's is never read.
  int price = 0;

  template <typename V>
  void Fields(V& v) {
    v("value", value);
    v("price", price);
  }
};

// The levels of the three shipped tables, each ranged for what its value means:
// value: the human leader's speed, m/s [0.5, 30], the range of the tuning's playerSpeed it
// stands in for (the table ships 6 to 8).
struct SpeedUpgradeLevel : UpgradeConfig {};
// value: the factor on the production time of the player's buildings [0.1, 2]: a building
// never takes less than 0.1, and 2 (twice as slow) leaves room above the shipped 1 to 0.62.
struct ProductionUpgradeLevel : UpgradeConfig {};
// value: soldiers the starting building holds at the start, rounded [0, 12]: twice the six
// spawn positions of the shipped building, which never holds more than it has (ships 4 to 6).
struct ArmyUpgradeLevel : UpgradeConfig {};

class UpgradeConfigData : public Asset {
 public:
  template <typename V>
  void Fields(V& v) {
    LevelFields<UpgradeConfig>(v);
  }

  // The caller keeps `level` within 0 .. length - 1 for these two.
  int GetPrice(int level) const { return upgrade.at(static_cast<size_t>(level)).price; }
  float GetValue(int level) const { return upgrade.at(static_cast<size_t>(level)).value; }
  bool CanUpgrade(int level) const { return level < static_cast<int>(upgrade.size()); }

  std::string name;  // shown in the popup; also the second half of the stored key
  std::string icon;  // sprite id
  std::vector<UpgradeConfig> upgrade;

 protected:
  // The fields, the levels read as `Level`: the registered type whose rules they follow.
  template <typename Level, typename V>
  void LevelFields(V& v) {
    v("name", name);
    v("icon", icon);
    std::vector<Level> levels;
    levels.reserve(upgrade.size());
    for (const UpgradeConfig& entry : upgrade) levels.push_back(Level{entry});
    v("upgrade", levels);
    upgrade.assign(levels.begin(), levels.end());
  }
};

class SpeedUpgradeData : public UpgradeConfigData {
 public:
  template <typename V>
  void Fields(V& v) {
    LevelFields<SpeedUpgradeLevel>(v);
  }
};

class ProductionUpgradeData : public UpgradeConfigData {
 public:
  template <typename V>
  void Fields(V& v) {
    LevelFields<ProductionUpgradeLevel>(v);
  }
};

class ArmyUpgradeData : public UpgradeConfigData {
 public:
  template <typename V>
  void Fields(V& v) {
    LevelFields<ArmyUpgradeLevel>(v);
  }
};

}  // namespace vantle
