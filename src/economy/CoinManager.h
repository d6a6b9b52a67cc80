#pragma once
// CoinManager: the player's coin balance, kept in the preference store, and two running
// counters of coins earned (this area, this world). Every EarnCoins and SpendCoins tells
// onCoinChange; the resets do not.

#include <cstdint>

#include <glm/vec3.hpp>

#include "core/Manager.h"
#include "core/PersistentInt.h"
#include "core/SafeEvent.h"

namespace vantle {

class CoinManager : public Manager<CoinManager> {
 public:
  // The balance stays in 0..MostCoins, the most the counter shows beside its coin: a stored
  // balance outside it is brought into it (and logged), earning stops there and spending never
  // goes below 0.
  static constexpr int32_t MostCoins = 99'999;
  static constexpr const char* CoinsEarnedInArea = "CoinsEarnedInArea";
  static constexpr const char* CoinsEarnedInWorld = "CoinsEarnedInWorld";

  // Loads the earned counters at creation, so that a wallet made by a lookup and credited in
  // the same call adds to the stored counters instead of overwriting them.
  void OnCreate() override;

  // Adds to the balance (kept in 0..MostCoins) and both counters (any amount, also zero or
  // negative; they stop at the ends of the 32-bit range).
  void EarnCoins(int coinIncrease);
  // Takes coins only when the balance covers them; tells the listeners either way.
  void SpendCoins(int coinDecrease);
  // Pays through the coin fly effect: the whole quantity is credited and stored at once, and
  // its coins fly to the counter for show (CoinFeedback).
  void EarnCoinFromPosition(int quantity, const glm::vec3& position, bool isWorldPosition);

  // For the scene's controls and tools.
  void EarnCoins();   // 500, then the store is written to disk
  void SpendCoins();  // 500
  void ResetCoins();  // the balance becomes 100
  void ResetEarnedCoinsInArea();
  void ResetEarnedCoinsInWorld();

  // The counters in memory; writing them leaves the store alone.
  int32_t CoinEarnedThisArea() const { return _coinEarnedThisArea; }
  void SetCoinEarnedThisArea(int32_t value) { _coinEarnedThisArea = value; }
  int32_t CoinEarnedThisWorld() const { return _coinEarnedThisWorld; }
  void SetCoinEarnedThisWorld(int32_t value) { _coinEarnedThisWorld = value; }

  SafeEvent<> onCoinChange;
  PersistentInt coinCurrency{"COINS", 225, 0, MostCoins};  // the balance; read it through Value()

 private:
  int32_t _coinEarnedThisArea = 0;
  int32_t _coinEarnedThisWorld = 0;
};

}  // namespace vantle
