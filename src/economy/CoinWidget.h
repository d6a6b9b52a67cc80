#pragma once
// CoinWidget: the on-screen coin counter. It shows the wallet's balance and replays its pulse
// on every change.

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
  // Restarts the pulse (when there is one) and writes the balance as plain digits.
  void UpdateWidget();

  Ref<TextLabel> coinText;
  Ref<Tween> scaleAnimation;
};

}  // namespace vantle
