#include "economy/CoinManager.h"

#include <algorithm>
#include <limits>

#include "economy/CoinFeedback.h"
#include "platform/store/Preferences.h"

namespace vantle {

namespace {

// Sums stop at the ends of the 32-bit range instead of wrapping (signed overflow would be
// undefined, and a wrapped balance would turn a rich player into a debtor).
int32_t Saturated(int64_t value) {
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, lowest, highest));
}

}  // namespace

void CoinManager::OnCreate() {
  Manager<CoinManager>::OnCreate();
  // Any 32-bit figure counts on safely (sums saturate); one that is no number counts from 0.
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t highest = std::numeric_limits<int32_t>::max();
  _coinEarnedThisArea = ReadStoredInt(CoinsEarnedInArea, 0, lowest, highest);
  _coinEarnedThisWorld = ReadStoredInt(CoinsEarnedInWorld, 0, lowest, highest);
}

void CoinManager::EarnCoins(int coinIncrease) {
  _coinEarnedThisArea = Saturated(int64_t{_coinEarnedThisArea} + coinIncrease);
  _coinEarnedThisWorld = Saturated(int64_t{_coinEarnedThisWorld} + coinIncrease);
  Preferences::SetInt(CoinsEarnedInArea, _coinEarnedThisArea);
  Preferences::SetInt(CoinsEarnedInWorld, _coinEarnedThisWorld);
  coinCurrency.SetValue(Saturated(int64_t{coinCurrency.Value()} + coinIncrease));
  onCoinChange.Call();
}

void CoinManager::SpendCoins(int coinDecrease) {
  const int64_t left = int64_t{coinCurrency.Value()} - coinDecrease;
  if (left >= 0) coinCurrency.SetValue(Saturated(left));
  onCoinChange.Call();
}

void CoinManager::EarnCoinFromPosition(int quantity, const glm::vec3& position, bool isWorldPosition) {
  CoinFeedback::Instance().EarnCoinFromPosition(quantity, position, isWorldPosition);
}

void CoinManager::EarnCoins() {
  EarnCoins(500);
  Preferences::Save();
}

void CoinManager::SpendCoins() { SpendCoins(500); }

void CoinManager::ResetCoins() { coinCurrency.SetValue(100); }

void CoinManager::ResetEarnedCoinsInArea() {
  _coinEarnedThisArea = 0;
  Preferences::SetInt(CoinsEarnedInArea, 0);
}

void CoinManager::ResetEarnedCoinsInWorld() {
  _coinEarnedThisWorld = 0;
  Preferences::SetInt(CoinsEarnedInWorld, 0);
}

}  // namespace vantle
