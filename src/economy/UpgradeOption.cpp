#include "economy/UpgradeOption.h"

#include <algorithm>
#include <limits>

#include "economy/CoinManager.h"
#include "flow/VantleController.h"
#include "platform/objects/Log.h"

namespace vantle {

void UpgradeOption::Init(const std::string& id) {
  // The store is outside input: a level below 0 would sell level 0 again at its price of
  // nothing, one past the table would read a level that is not there.
  level.emplace(id + (datas ? datas->name : ""), 0, 0, std::max(Length() - 1, 0));
}

int UpgradeOption::GetLevel() { return level ? level->Value() : 0; }

float UpgradeOption::GetValue() {
  // An empty table would give std::clamp an upper bound of -1, below its lower bound, which is
  // undefined.
  if (Length() == 0) return 0;
  return datas->GetValue(std::clamp(GetLevel(), 0, Length() - 1));
}

int UpgradeOption::GetPrice() {
  const int next = NextLevel();
  if (next >= Length()) return std::numeric_limits<int>::max();  // nothing left to buy
  // Content keeps prices at 1 or more; a table made otherwise must still never pay the
  // player (the wallet would take a negative price as a gain) nor give a level away.
  return std::max(datas->GetPrice(next), 1);
}

bool UpgradeOption::HasUpgrade() { return NextLevel() < Length(); }

void UpgradeOption::Upgrade() {
  if (!level || !HasUpgrade()) return;  // bought out: no next level to pay for
  if (VantleController::Current()) {
    CoinManager& wallet = CoinManager::Instance();
    const int price = GetPrice();
    if (wallet.coinCurrency.Value() < price) return;
    wallet.SpendCoins(price);
  }
  const int next = NextLevel();
  level->SetValue(next);
  Log::Info("UPGRADING {} TO LEVEL {}", datas->name, next);
  onUpgradeOption.Call(datas->name, next);
}

}  // namespace vantle
