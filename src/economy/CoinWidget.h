#pragma once
// CoinWidget: the on-screen coin counter. It shows the wallet's balance and replays its pulse
// on every change.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TextLabel.h"
#include "platform/Tween.h"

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
