#pragma once
// UpgradeOption: one upgrade as the player owns it: its table and the level stored under the
// key id + name (Init). Upgrade() buys the next level: with a game-flow controller in the
// scene it costs the next level's price (nothing happens when the wallet is short); without
// one it is free. A stored level outside the table reads as its nearest end.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/PersistentInt.h"
#include "core/SafeEvent.h"
#include "economy/UpgradeConfigData.h"

namespace vantle {

class UpgradeOption {
 public:
  UpgradeOption() = default;
  explicit UpgradeOption(std::shared_ptr<UpgradeConfigData> table) : datas(std::move(table)) {}

  // Binds the option to its stored level, key `id` + datas->name, default 0. First of all.
  void Init(const std::string& id);
  int GetLevel();
  // The value at the stored level; past the table, the last entry's.
  float GetValue();
  // The next level's price; past the last level, more than any wallet holds.
  int GetPrice();
  // A next level exists. Logs the stored level and the table's length.
  bool HasUpgrade();
  void Upgrade();

  std::shared_ptr<UpgradeConfigData> datas;
  std::optional<PersistentInt> level;
  std::function<void()> action;  // kept for the scenes; nothing calls it
  SafeEvent<std::string, int> onUpgradeOption;

 private:
  int Length() const { return datas ? static_cast<int>(datas->upgrade.size()) : 0; }
};

}  // namespace vantle
