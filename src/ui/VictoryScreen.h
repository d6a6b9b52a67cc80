#pragma once
// VictoryScreen: the reward label, the button that flies the reward coins to the counter, and
// the way back to the menu.

#include "platform/interface/TextLabel.h"
#include "platform/objects/GameObject.h"
#include "ui/UiWindow.h"

namespace vantle {

class VictoryScreen : public UiWindow {
 public:
  static constexpr int Reward = 20;
  static constexpr int VideoReward = 80;  // paid by a watched rewarded video (editor mode only)

  template <typename V>
  void Fields(V& v) {
    UiWindow::Fields(v);
    v("coinWidget", coinWidget);
    v("coinLabel", coinLabel);
    v("breakdownLabel", breakdownLabel);
  }

  void OnCreate() override { instance = Ref<VictoryScreen>(this); }
  void Show() override;

  // Asks for a rewarded video whose reward flies 80 coins to the counter and then leaves for
  // the menu as CLAIM does; nothing while no video can be shown.
  void TryGet80Coins();
  // The rewarded video's payout.
  void Earn80Coins();
  // Flies the reward from coinWidget to the counter: Reward, times the finish multiplier and
  // plus the bonus of a run level (LevelReward), whatever value. A fading window still takes
  // taps, so each showing pays and leaves only once.
  void EarnCoinsFromVictory(int value);
  void NoThanks();

  static inline Ref<VictoryScreen> instance;
  Ref<GameObject> coinWidget;  // where the reward coins start, on the interface
  Ref<TextLabel> coinLabel;
  Ref<TextLabel> breakdownLabel;  // how a multiplied reward is made; empty for a plain one

 private:
  void Pay(int coins);
  // Reward as the level just played made it.
  static int LevelTotal();

  bool rewarded_ = false;  // since the last Show
  bool left_ = false;
};

}  // namespace vantle
