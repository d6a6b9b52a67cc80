#pragma once
// InterfaceSounds: the sounds of the interface, set on the interface root. Every button under
// it, shown or not and whenever it came, clicks when it is clicked and gives a light tap
// while the player's vibration switch is on (a button that is not interactable does neither,
// since it does not click); each screen that the game-flow controller brings up after the
// first comes with a whoosh, and each coin that lands on the counter plays the coin sound
// with a pitch that climbs through a burst.

#include <string>

#include "platform/objects/Component.h"

namespace vantle {

class Button;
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

  // Gives every button below its click; follows the controller and the coin counter.
  void OnStart() override;
  // Buttons that came under the root lately get their click too: the tree is walked again
  // every kWireFrames frames and whenever a screen shows, not every frame, since walking
  // the whole interface each frame cost a sixth of a frame of play.
  void OnUpdate() override;
  static constexpr int kWireFrames = 30;
  // The click of any button: its sound, and the tap when vibration is on.
  void PlayClick();
  void ScreenShown(UiWindow* screen);
  void CoinsChanged(int coins);  // a rise of the counter's count is a coin landing

  // Whether `button` already plays this component's click.
  bool Clicks(const Button& button) const;

  std::string clickSound = "Click";
  std::string screenSound = "Whoosh";
  std::string coinSound = "Coin";
  float coinPitchIncrease = 0.05f;
  float coinPitchReset = 0.4f;
  float coinMaxPitch = 2;

 private:
  void Wire();

  int _coins = 0;
  int _framesSinceWire = 0;
};

}  // namespace vantle
