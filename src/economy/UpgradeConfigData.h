#pragma once
// An upgrade's table of levels (a configuration asset): each level's effect value and the
// coins it costs to reach it. Level 0, the first entry, is in force before any purchase.

#include <string>
#include <vector>

#include "platform/content/Asset.h"

namespace vantle {

struct UpgradeConfig {
  float value = 0;  // the effect at this level
  int price = 0;    // coins to reach this level

  template <typename V>
  void Fields(V& v) {
    v("value", value);
    v("price", price);
  }
};

class UpgradeConfigData : public Asset {
 public:
  template <typename V>
  void Fields(V& v) {
    v("name", name);
    v("icon", icon);
    v("upgrade", upgrade);
  }

  // The caller keeps `level` within 0 .. length - 1 for these two.
  int GetPrice(int level) const { return upgrade.at(static_cast<size_t>(level)).price; }
  float GetValue(int level) const { return upgrade.at(static_cast<size_t>(level)).value; }
  bool CanUpgrade(int level) const { return level < static_cast<int>(upgrade.size()); }

  std::string name;  // shown in the popup; also the second half of the stored key
  std::string icon;  // sprite id
  std::vector<UpgradeConfig> upgrade;
};

}  // namespace vantle
