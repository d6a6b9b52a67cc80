/*
 * Computes a level's payout from a base reward, a multiplier and a bonus that build up during play
 * and last until Reset.
 */
#include "economy/LevelReward.h"

#include <algorithm>
#include <cstdint>

namespace vantle {

void LevelReward::Reset() {
  multiplier_ = 1;
  bonus_ = 0;
}

void LevelReward::SetMultiplier(int value) { multiplier_ = std::clamp(value, 1, MostCoins); }

void LevelReward::AddBonus(int coins) {
  if (coins > 0) bonus_ = std::min(MostCoins, bonus_ + coins);
}

int LevelReward::Total(int base) const {
  // The product is formed in 64 bits because a large base times up to 1000 can exceed an int. Base
  // 20, multiplier 3 and bonus 30 give 90; base 400 with multiplier 3 gives 1200, which is cut to
  // 1000.
  const int64_t total = static_cast<int64_t>(std::max(0, base)) * multiplier_ + bonus_;
  return static_cast<int>(std::min<int64_t>(total, MostCoins));
}

std::string LevelReward::Breakdown(int base) const {
  if (multiplier_ == 1 && bonus_ == 0) return {};
  std::string text = std::to_string(base);
  if (multiplier_ != 1) text.append(" x ").append(std::to_string(multiplier_));
  if (bonus_ > 0) text.append(" + ").append(std::to_string(bonus_)).append(" HOUSE");
  return text;
}

}  // namespace vantle
