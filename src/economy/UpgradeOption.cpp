/*
 * Reads and advances one upgrade's stored level, using the table for values and prices and the
 * wallet for payment.
 */
#include "economy/UpgradeOption.h"

#include <algorithm>
#include <limits>

#include "economy/CoinManager.h"
#include "flow/VantleController.h"
#include "platform/objects/Log.h"

namespace vantle {

// The parts are joined without a separator: id "Upgrade" and name "Speed" give "UpgradeSpeed".
// Changing either one leaves the saved level behind under the old key.
void UpgradeOption::Init(const std::string& id) { level.emplace(id + (datas ? datas->name : ""), 0); }

int UpgradeOption::GetLevel() { return level ? level->Value() : 0; }

float UpgradeOption::GetValue() {
  // An empty table would give std::clamp an upper bound of -1, below its lower bound, which is
  // undefined.
  if (Length() == 0) return 0;
  return datas->GetValue(std::clamp(GetLevel(), 0, Length() - 1));
}

int UpgradeOption::GetPrice() {
  const int next = std::max(GetLevel(), -1) + 1;
  if (next >= Length()) return std::numeric_limits<int>::max();  // nothing left to buy
  return datas->GetPrice(std::max(next, 0));
}

bool UpgradeOption::HasUpgrade() {
  Log::Info("{}", GetLevel());
  Log::Info("{}", Length());
  // With 5 entries the top level is 4, so level 3 can still advance and level 4 cannot.
  return GetLevel() < Length() - 1;
}

void UpgradeOption::Upgrade() {
  if (!level || GetLevel() >= Length() - 1) return;  // bought out: no next level to pay for
  if (VantleController::Current()) {
    CoinManager& wallet = CoinManager::Instance();
    // The price has to be read before the level changes, since GetPrice looks one past the stored
    // level. SpendCoins also calls onCoinChange while the old level is still stored.
    const int price = GetPrice();
    if (wallet.coinCurrency.Value() < price) return;
    wallet.SpendCoins(price);
  }
  const int next = std::max(GetLevel(), 0) + 1;
  level->SetValue(next);
  Log::Info("UPGRADING {} TO LEVEL {}", datas->name, next);
  onUpgradeOption.Call(datas->name, next);
}

}  // namespace vantle
