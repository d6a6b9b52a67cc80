#pragma once
// UpgradeOption: one upgrade as the player owns it: its table and the level stored under the
// key id + name (Init). Upgrade() buys the next level: with a game-flow controller in the
// scene it costs the next level's price (nothing happens when the wallet is short); without
// one it is free. A stored level outside the table reads as its nearer end, logged.
//
// A level is an index into the table: level 0, its first entry, is in force before any
// purchase, and buying level n logs "UPGRADING {name} TO LEVEL n". The popup's "Lv.n" names
// the level its button buys (NextLevel), beside that level's price.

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

  // Binds the option to its stored level, key `id` + datas->name, default 0, kept within the
  // table. First of all, once datas is set.
  void Init(const std::string& id);
  int GetLevel();
  // The level a purchase buys: one past the stored level.
  int NextLevel() { return GetLevel() + 1; }
  // The value at the stored level.
  float GetValue();
  // The next level's price, at least 1; past the last level, more than any wallet holds.
  int GetPrice();
  // A next level exists.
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
