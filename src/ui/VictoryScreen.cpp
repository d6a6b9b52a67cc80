#include "ui/VictoryScreen.h"

#include <string>

#include "economy/CoinManager.h"
#include "economy/InterfacePosition.h"
#include "economy/LevelReward.h"
#include "flow/VantleController.h"
#include "platform/objects/Transform.h"
#include "services/AdManager.h"

namespace vantle {

void VictoryScreen::Show() {
  UiWindow::Show();
  rewarded_ = false;
  left_ = false;
  // Built by append: GCC 12 gives a false -Wrestrict on "+" + string in release builds.
  if (TextLabel* label = coinLabel.Get())
    label->text = std::string(1, '+').append(std::to_string(LevelTotal()));
  if (TextLabel* label = breakdownLabel.Get()) {
    const LevelReward* reward = LevelReward::TryInstance();
    label->text = reward ? reward->Breakdown(Reward) : std::string();
  }
}

// Without a LevelReward the plain Reward counts, so the label reads "+20".
int VictoryScreen::LevelTotal() {
  const LevelReward* reward = LevelReward::TryInstance();
  return reward ? reward->Total(Reward) : Reward;
}

void VictoryScreen::EarnCoinsFromVictory(int /*value*/) { Pay(LevelTotal()); }

void VictoryScreen::TryGet80Coins() {
  AdManager* ads = AdManager::TryInstance();
  // Once something is paid, no video is offered, since Pay would ignore its reward.
  if (rewarded_ || !ads || !ads->HasRewardedVideo()) return;
  ads->ShowRewardedVideo(*this, &VictoryScreen::Earn80Coins);
}

void VictoryScreen::Earn80Coins() {
  Pay(VideoReward);
  NoThanks();
}

void VictoryScreen::Pay(int coins) {
  if (rewarded_) return;
  // Set before the coins are sent, so a second call already finds it.
  rewarded_ = true;
  const glm::vec3 from = InterfacePosition::LocalPosition(coinWidget->transform());
  // Credited and written here, before the way back to the menu loads the next level: a level
  // that cannot load, or a game stopped meanwhile, keeps the reward.
  CoinManager::Instance().EarnCoinFromPosition(coins, from, false);
}

void VictoryScreen::NoThanks() {
  if (left_) return;
  left_ = true;
  if (VantleController* controller = VantleController::Current()) controller->LoadMenuWindow();
}

}  // namespace vantle
