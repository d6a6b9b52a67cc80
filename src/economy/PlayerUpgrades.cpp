/*
 * Builds one UpgradeOption per configured table at creation, then answers value queries by
 * searching those options.
 */
#include "economy/PlayerUpgrades.h"

#include "platform/objects/Engine.h"

namespace vantle {

void PlayerUpgrades::OnCreate() {
  // Starting from an empty list keeps a repeated OnCreate from doubling the options.
  options_.clear();
  for (const std::shared_ptr<UpgradeConfigData>& table : upgrades) {
    // Empty slots are skipped, so positions in options_ can differ from those in upgrades.
    if (!table) continue;
    auto option = std::make_shared<UpgradeOption>(table);
    option->Init(id);
    options_.push_back(std::move(option));
  }
}

float PlayerUpgrades::ValueOr(const std::string& table, float fallback) {
  const PlayerUpgrades* upgrades = FindFirst<PlayerUpgrades>();
  if (!upgrades) return fallback;
  for (const std::shared_ptr<UpgradeOption>& option : upgrades->options_)
    if (option->datas->assetName() == table) return option->GetValue();
  return fallback;
}

}  // namespace vantle
