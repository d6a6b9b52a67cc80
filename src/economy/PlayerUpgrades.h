#pragma once
// PlayerUpgrades: the upgrades the game sells (tables in content/assets) and the player's
// levels in them, stored under `id` + each table's name. Play reads an upgrade's value once,
// when a level's objects start, so a purchase shows from the next level on:
//   "SpeedUpgrade"       the human leader's speed, m/s
//   "ProductionUpgrade"  the factor on the production time of the player's buildings
//   "ArmyUpgrade"        soldiers the player's starting building holds at the start

#include <memory>
#include <string>
#include <vector>

#include "economy/UpgradeOption.h"
#include "platform/objects/Component.h"

namespace vantle {

class PlayerUpgrades : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("id", id);
    v("upgrades", upgrades);
  }

  void OnCreate() override;

  const std::vector<std::shared_ptr<UpgradeOption>>& options() const { return options_; }
  // The value of the upgrade whose table is the asset `table`, or `fallback` when the game
  // sells no such upgrade (or no PlayerUpgrades is loaded: a level played on its own).
  static float ValueOr(const std::string& table, float fallback);

  std::string id = "Upgrade";
  std::vector<std::shared_ptr<UpgradeConfigData>> upgrades;

 private:
  std::vector<std::shared_ptr<UpgradeOption>> options_;
};

}  // namespace vantle
