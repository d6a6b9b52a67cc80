// Slowing and stopping game time: the time scale follows the curve or the hold and the
// physics step follows the time scale; one operation replaces another; the player's reduce
// motion switch and a paused game hold it back.
#include <gtest/gtest.h>

#include <vector>

#include "effects/AudioEffectsTypes.h"
#include "effects/EffectsTypes.h"
#include "effects/MotionSettings.h"
#include "effects/TimeManager.h"
#include "platform/objects/Clock.h"

namespace vantle::testing {
namespace {

constexpr float kFrame = 1.0f / 60;

struct TimeFixture {
  Engine engine;
  TimeManager* time = nullptr;

  explicit TimeFixture(bool reduceMotion = false) {
    RegisterEffectsTypes();
    RegisterAudioEffectsTypes();
    if (reduceMotion) MotionSettings::Instance().ToggleReduceMotion();
    time = &CreateObject("Time").AddComponent<TimeManager>();
    time->defaultCurve = AnimationCurve::Linear(0, 0, 1, 1);
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  // The time scale after each of `frames` frames.
  std::vector<float> Scales(int frames) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
      Step();
      scales.push_back(Time::timeScale());
    }
    return scales;
  }
  static void ExpectPhysicsFollows() {
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), Time::timeScale() * TimeManager::BasePhysicsStep);
  }
  static void ExpectNormal() {
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  }
};

TEST(TimeManager, SetTimeSetsThePhysicsStepWithTheScaleAndResetTimeRestoresBoth) {
  TimeFixture f;
  const float scales[] = {0.5f, 0.1f, 2.0f};
  for (float scale : scales) {
    TimeManager::SetTime(scale);
    EXPECT_EQ(Time::timeScale(), scale);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), scale * 0.02f);
  }
  TimeManager::ResetTime();
  TimeFixture::ExpectNormal();
}

TEST(TimeManager, ASlowMotionEasesFromItsStartScaleAlongTheCurveBackToExactlyOne) {
  TimeFixture f;
  const double start = Time::time();
  f.time->StartSlowMotionWithCurve(1, 0.2f);
  // The first step runs in the call, one frame's progress past the start of the curve.
  EXPECT_NEAR(Time::timeScale(), 0.2f + 0.8f * kFrame, 1e-5f);
  TimeFixture::ExpectPhysicsFollows();

  float last = Time::timeScale();
  int frames = 0;
  while (Time::timeScale() < 1 && frames < 600) {
    f.Step();
    ++frames;
    EXPECT_GE(Time::timeScale(), last) << "frame " << frames;
    TimeFixture::ExpectPhysicsFollows();
    last = Time::timeScale();
  }
  TimeFixture::ExpectNormal();
  // A second of game time, which at the slowed scales takes longer in real time.
  EXPECT_NEAR(Time::time() - start, 1.0, 0.05);
  EXPECT_GT(frames, 60);
  f.Step(5);
  TimeFixture::ExpectNormal();
}

TEST(TimeManager, ASlowMotionFollowsTheCurveItIsGivenRatherThanTheDefault) {
  TimeFixture f;
  const AnimationCurve stepUp = AnimationCurve::Constant(0, 1, 0.5f);  // halfway at once
  f.time->StartSlowMotionWithCurve(1, 0.2f, &stepUp);
  EXPECT_NEAR(Time::timeScale(), 0.6f, 1e-5f);
  for (float scale : f.Scales(20)) EXPECT_NEAR(scale, 0.6f, 1e-5f);
}

TEST(TimeManager, AShortStopHoldsItsScaleForItsGameTimeThenRestores) {
  TimeFixture f;
  f.time->SmallStop(0.1f, 0.5f);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  // 0.1 s of game time at half speed: 12 frames of real time.
  const std::vector<float> scales = f.Scales(13);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(scales[i], 0.5f) << "frame " << i + 1;
  EXPECT_EQ(scales[12], 1.0f);
  TimeFixture::ExpectNormal();
}

TEST(TimeManager, AnOperationStartedWhileAnotherRunsReplacesItAndTheOldRestoreNeverRuns) {
  {
    SCOPED_TRACE("a slow motion during a short stop");
    TimeFixture f;
    f.time->SmallStop(0.05f, 0.5f);
    f.Step(2);
    f.time->StartSlowMotionWithCurve(2, 0.2f);
    EXPECT_LT(Time::timeScale(), 0.25f);  // set from the curve at once
    // Long after the stop would have restored 1, the ease is still under way.
    const std::vector<float> scales = f.Scales(30);
    for (float scale : scales) EXPECT_LT(scale, 0.5f);
    TimeFixture::ExpectPhysicsFollows();
  }
  {
    SCOPED_TRACE("a short stop during a slow motion");
    TimeFixture f;
    f.time->StartSlowMotionWithCurve(1, 0.2f);
    f.Step(10);
    f.time->SmallStop(0.1f, 0.3f);
    const std::vector<float> scales = f.Scales(19);     // 0.1 s at 0.3 is 20 frames
    for (float scale : scales) EXPECT_EQ(scale, 0.3f);  // the ease no longer writes
    f.Step(2);
    TimeFixture::ExpectNormal();
    f.Step(30);
    TimeFixture::ExpectNormal();
  }
}

TEST(TimeManager, WithReduceMotionNeitherOperationBendsTheClock) {
  TimeFixture f(true);
  f.time->StartSlowMotionWithCurve(1, 0.2f);
  TimeFixture::ExpectNormal();
  f.time->SmallStop(0.5f, 0.1f);
  TimeFixture::ExpectNormal();
  for (float scale : f.Scales(10)) EXPECT_EQ(scale, 1.0f);
}

TEST(TimeManager, APauseIsNeverUndoneAndASlowMotionGoesOnWhereItWasWhenThePauseEnds) {
  TimeFixture f;
  f.time->StartSlowMotionWithCurve(1, 0.2f);
  f.Step(10);
  const float before = Time::timeScale();
  Time::SetTimeScale(0);  // a popup over play
  for (float scale : f.Scales(30)) EXPECT_EQ(scale, 0.0f);
  f.time->SmallStop(0.1f, 0.5f);  // asked for during the pause: dropped
  f.time->StartSlowMotionWithCurve(1, 0.5f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(before);  // the popup gives back the scale it found
  f.Step();
  EXPECT_GT(Time::timeScale(), before);
  EXPECT_LT(Time::timeScale(), before + 0.05f);  // no time passed in the pause
  f.Step(240);
  TimeFixture::ExpectNormal();
}

}  // namespace
}  // namespace vantle::testing
