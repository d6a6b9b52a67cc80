#pragma once
// One multiplier step of a finish line: its colour, its "x N" label and the flash that marks
// the step the player reached. EndLevelStepTrigger is what reaches it: the human leader
// walking onto the step.

#include <cstdint>

#include "core/SafeEvent.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Color.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"
#include "platform/render/Renderer.h"

namespace vantle {

// One step of the row, as configured.
struct EndLevelConfig {
  template <typename V>
  void Fields(V& v) {
    v("color", color);
    v("number", number);
    v("scale", scale);
  }

  Color color = Color::White();
  int32_t number = 0;  // the multiplier shown [0, 1000]
  float scale = 1;     // width along the row, m [0.01, 100]
};

class EndLevelStep : public Component {
 public:
  static constexpr int FlashPulses = 5;
  static constexpr float PulseSpeed = 3;  // pulses a second, before the curve shapes them
  static constexpr float DimFactor = 0.8f;

  template <typename V>
  void Fields(V& v) {
    v("topRenderer", topRenderer);
    v("multiplierText", multiplierText);
    v("curve", curve);
    v("originalColor", originalColor);
    v("number", number);
  }

  // Colours the step's own material and labels it "x N".
  void Setup(int32_t multiplier, const Color& color);
  // The step reached: the first one of its finish line tells onReached, ends the level in
  // victory and flashes; later ones do nothing.
  void AnimateColor();

  Ref<Renderer> topRenderer;
  Ref<TextLabel> multiplierText;
  AnimationCurve curve;  // blend towards white over one pulse, input 0..1
  Color originalColor = Color::White();
  int32_t number = 0;  // the multiplier given by Setup
  // The reached step, before the victory shows: the game reads its number.
  SafeEvent<EndLevelStep&> onReached;

 private:
  void Paint(const Color& color);
  Sequence Flash();
};

// Puts the human leader's arrival on the step of this object (or of a parent).
class EndLevelStepTrigger : public Component {
 public:
  template <typename V>
  void Fields(V&) {}

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace vantle
