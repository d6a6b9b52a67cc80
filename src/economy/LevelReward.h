#pragma once
// LevelReward: what the level just played adds to the victory reward. A run level's finish
// step multiplies it and a house finished on the way adds a bonus; a conquest level leaves
// both alone. It lives with the world's services and starts afresh with every start of play.

#include <string>

#include "core/SceneSingleton.h"

namespace vantle {

class LevelReward : public SceneSingleton<LevelReward> {
 public:
  template <typename V>
  void Fields(V&) {}

  // Back to a plain reward: multiplier 1, no bonus.
  void Reset();
  // The multiplier of the finish step reached; values below 1 count as 1.
  void SetMultiplier(int value);
  // Adds coins paid on top of the multiplied reward; negative amounts are ignored.
  void AddBonus(int coins);

  int multiplier() const { return multiplier_; }
  int bonus() const { return bonus_; }
  // base × multiplier + bonus, held inside what one reward may pay.
  int Total(int base) const;
  // How the total is made, for the victory screen: "20 x 3 + 30 HOUSE"; empty for a plain
  // reward, which needs no explaining.
  std::string Breakdown(int base) const;

  static constexpr int MostCoins = 1000;

 private:
  int multiplier_ = 1;
  int bonus_ = 0;
};

}  // namespace vantle
