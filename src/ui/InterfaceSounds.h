#pragma once
// InterfaceSounds: the sounds of the interface, set on the interface root. Every button under
// it clicks when it is clicked (a button that is not interactable makes no sound, since it
// does not click), each screen that the game-flow controller brings up after the first comes
// with a whoosh, and each coin that lands on the counter plays the coin sound with a pitch
// that climbs through a burst.

#include <string>

#include "platform/objects/Component.h"

namespace vantle {

class UiWindow;

class InterfaceSounds : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("clickSound", clickSound);
    v("screenSound", screenSound);
    v("coinSound", coinSound);
    v("coinPitchIncrease", coinPitchIncrease);
    v("coinPitchReset", coinPitchReset);
    v("coinMaxPitch", coinMaxPitch);
  }

  // Gives every button below, shown or not, its click; follows the wallet.
  void OnStart() override;
  void PlayClick();
  void ScreenShown(UiWindow* screen);
  void CoinsChanged();  // a rise of the balance is a coin landing

  std::string clickSound = "Click";
  std::string screenSound = "Whoosh";
  std::string coinSound = "Coin";
  float coinPitchIncrease = 0.05f;
  float coinPitchReset = 0.4f;
  float coinMaxPitch = 2;

 private:
  int _coins = 0;
};

}  // namespace vantle
