/*
 * Runs slow motions and short stops as sequences that write the clock through SetTime. Each start
 * checks the reduce-motion switch and the pause, then stops the earlier sequence so that two never
 * compete for the scale.
 */
#include "effects/TimeManager.h"

#include <algorithm>

#include "effects/MotionSettings.h"
#include "platform/objects/Clock.h"

namespace vantle {

namespace {
// A time scale of 0 is a pause (a popup over play, the app hidden), never ours: callers keep
// their scales above 0.
bool Paused() { return Time::timeScale() <= 0; }
}  // namespace

void TimeManager::StartSlowMotionWithCurve(float duration, float from, const AnimationCurve* curve) {
  if (MotionSettings::Reduced() || Paused()) return;
  StopAllSequences();
  StartSequence(SlowMotion(duration, from, curve ? *curve : defaultCurve));
}

void TimeManager::SmallStop(float duration, float timeScale) {
  if (MotionSettings::Reduced() || Paused()) return;
  StopAllSequences();
  StartSequence(ShortStop(duration, timeScale));
}

void TimeManager::SetTime(float timeScale) {
  Time::SetTimeScale(timeScale);
  // Reads the scale back from the clock, so the step matches the value in force; at 0.5 it is
  // 0.01.
  Time::SetFixedDeltaTime(Time::timeScale() * BasePhysicsStep);
}

void TimeManager::ResetTime() { SetTime(1); }

// Takes the curve by value because the sequence runs on after the caller's pointer was read.
Sequence TimeManager::SlowMotion(float duration, float from, AnimationCurve curve) {
  float t = 0;
  do {
    if (!Paused()) {
      t += Time::deltaTime() / duration;
      const float eased = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
      // With from 0.2, an eased value of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
      SetTime(from + (1 - from) * eased);
    }
    co_await WaitFrame();
  } while (t < 1);
  ResetTime();
}

Sequence TimeManager::ShortStop(float duration, float timeScale) {
  SetTime(timeScale);
  co_await WaitSeconds(duration);
  ResetTime();
}

}  // namespace vantle
