#pragma once
// LettroColorAnimation: pulses a label's colour from `from` to `to` and back, a whole cycle
// every timeToAnimate seconds of game time (so it stands still while the game is paused).

#include "platform/interface/TextLabel.h"
#include "platform/objects/Color.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class LettroColorAnimation : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("text", text);
    v("from", from);
    v("to", to);
    v("timeToAnimate", timeToAnimate);
  }

  void OnUpdate() override;
  // Set-up helper: the label on this object, opaque white to transparent white.
  void Reset();

  Ref<TextLabel> text;
  Color from = Color::White();
  Color to = Color(1, 1, 1, 0);
  float timeToAnimate = 1;  // seconds for from -> to -> from

 private:
  float t = 0;
  int direction = 1;
};

}  // namespace vantle
