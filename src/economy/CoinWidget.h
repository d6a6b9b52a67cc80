#pragma once
// CoinWidget: the on-screen coin counter. It shows the wallet's balance less the coins still
// flying to it: a reward is credited and stored whole the moment it is won, and its coins only
// move the counter as they land. It replays its pulse on every change.

#include "core/SafeEvent.h"
#include "platform/interface/TextLabel.h"
#include "platform/motion/Tween.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class CoinWidget : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("coinText", coinText);
    v("scaleAnimation", scaleAnimation);
  }

  // Shows the balance, then follows the wallet's changes for as long as it lives.
  void OnStart() override;
  // Restarts the pulse (when there is one) and writes the shown count as plain digits.
  void UpdateWidget();

  // `coins` about to be credited fly to the counter: it shows that many fewer until they land.
  // Call it before crediting them, so the counter never jumps ahead of the flight.
  void HoldBack(int coins);
  // One coin of a flight has arrived: the counter climbs by one.
  void Land();
  // The flights are over or cut short: the counter shows the whole balance.
  void ShowTotal();

  // What the counter shows: the balance less the coins held back, never below 0.
  int Shown() const;

  SafeEvent<int> onShownChange;  // the shown count moved; with the new count
  Ref<TextLabel> coinText;
  Ref<Tween> scaleAnimation;

 private:
  int heldBack_ = 0;
  int shown_ = -1;  // the count last written; -1 before the first
};

}  // namespace vantle
