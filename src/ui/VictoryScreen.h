#pragma once
// VictoryScreen: the reward label, the buttons that pay the reward, and the way back to the
// menu. A reward is credited and stored whole in the tap that wins it, before the next level
// loads; its coins then fly to the counter for show.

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

  // Asks for a rewarded video whose reward pays 80 coins and then leaves for the menu as CLAIM
  // does; nothing while no video can be shown.
  void TryGet80Coins();
  // The rewarded video's payout.
  void Earn80Coins();
  // Pays the reward, its coins flying from coinWidget to the counter: Reward, times the finish
  // multiplier and plus the bonus of a run level (LevelReward), whatever value. A fading window
  // still takes taps, so each showing pays and leaves only once.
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
