/*
 * Paints and labels a multiplier step and turns the leader's arrival into the level's victory. The
 * trigger finds its step and calls AnimateColor, where the finish line's shared flag lets one step
 * through; Flash then plays over several frames, blending from the colour Setup stored.
 */
#include "flow/EndLevelStep.h"

#include <fmt/format.h>
#include <algorithm>

#include "flow/FinishLine.h"
#include "flow/GameManager.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "platform/physics/Collider.h"

namespace vantle {

namespace {

Color Scaled(const Color& color, float factor) {
  return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

}  // namespace

void EndLevelStep::Setup(int32_t multiplier, const Color& color) {
  originalColor = color;
  number = multiplier;
  multiplierText->text = fmt::format("x {0}", multiplier);
  Paint(color);
}

void EndLevelStep::Paint(const Color& color) {
  Material& own = topRenderer->material();
  own.SetColor("_BaseColor", color);
  own.SetColor("_ColorDim", Scaled(color, DimFactor));
}

void EndLevelStep::AnimateColor() {
  FinishLine& line = FinishLine::Instance();
  if (line.activateMultiplier) return;
  // Set before the listeners and Victory run, so a step reached during those calls is already
  // turned away.
  line.activateMultiplier = true;
  onReached.Call(*this);
  GameManager::Instance().Victory();
  StartSequence(Flash());
}

Sequence EndLevelStep::Flash() {
  for (int pulse = 0; pulse < FlashPulses; ++pulse) {
    float t = 0;
    // t advances before painting, so a pulse paints at least once. At 60 frames a second t grows
    // by 0.05, about 20 frames a pulse.
    do {
      t += Time::deltaTime() * PulseSpeed;
      Paint(Lerp(originalColor, Color::White(), std::clamp(curve.Evaluate(t), 0.0f, 1.0f)));
      co_await WaitFrame();
    } while (t < 1);
  }
}

void EndLevelStepTrigger::OnTriggerEnter(Collider& other) {
  // Only the human leader finishes; rivals cross the line unseen.
  if (!other.CompareTag("Player") || !other.GetComponentInParent<MyPlayer>()) return;
  if (EndLevelStep* step = GetComponentInParent<EndLevelStep>()) step->AnimateColor();
}

}  // namespace vantle
