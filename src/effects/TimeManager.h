#pragma once
// TimeManager: slows and briefly freezes game time. A slow motion eases the global time scale
// from a start value back to 1 along a curve; a short stop holds a scale for a while and then
// restores 1. Every change also sets the physics step to time scale x BasePhysicsStep, so
// physics keeps its rate in real time. One operation runs at a time: starting one stops the
// other.
//
// With the player's reduce-motion switch on, neither operation does anything. Neither ever
// unpauses the game: asked for while it is paused (time scale 0: a popup over play, the app
// hidden) they do nothing, and a slow motion that is running when a pause begins holds where
// it is, writing nothing, until the pause ends.

#include "core/SceneSingleton.h"
#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Sequence.h"

namespace vantle {

class TimeManager : public SceneSingleton<TimeManager> {
 public:
  static constexpr float BasePhysicsStep = 0.02f;

  template <typename V>
  void Fields(V& v) {
    v("defaultCurve", defaultCurve);
  }

  // Eases the time scale from `from` back to 1 over `duration` seconds of game time, along
  // `curve` (defaultCurve when null).
  void StartSlowMotionWithCurve(float duration, float from, const AnimationCurve* curve = nullptr);
  // Holds the time scale at `timeScale` for `duration` seconds of game time, then restores 1.
  void SmallStop(float duration, float timeScale);

  static void SetTime(float timeScale);
  static void ResetTime();

  AnimationCurve defaultCurve;

 private:
  Sequence SlowMotion(float duration, float from, AnimationCurve curve);
  Sequence ShortStop(float duration, float timeScale);
};

}  // namespace vantle
