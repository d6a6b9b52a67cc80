// The frame clock and the fixed-step accumulator.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/objects/HeadlessRunner.h"

namespace vantle::testing {
namespace {

// Drives an Engine frame by frame, either directly or through HeadlessRunner, and reads the
// outcome from the static Time functions. Scaled time feeds the fixed-step accumulator, whose
// handlers run ahead of the frame's updates. Tests that change the scale do so after building the
// Engine and before the frames it should affect.
TEST(Clock, ScaledAndUnscaledTimeAdvancePerFrame) {
  Engine engine;
  HeadlessRunner runner(engine);
  runner.Step(30);
  Time::SetTimeScale(0.5f);
  runner.Step(30);
  // 30 frames of 1/60 s at scale 1 give 0.5, and 30 more at scale 0.5 give 0.25.
  EXPECT_NEAR(Time::time(), 0.75, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60);
  EXPECT_EQ(Time::frameCount(), 60u);
  Time::SetTimeScale(-3);  // no running backwards
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST(Clock, AStallCountsAsAtMostTheMaximumFrame) {
  Engine engine;
  engine.Frame(5.0);
  // The 5 s frame is cut to 1/3 s before scaling, so scaled time advances by the same 1/3.
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-9);  // the wall clock is not capped
}

TEST(Clock, FixedStepsFollowScaledTime) {
  struct Case {
    double frameSeconds;
    float timeScale;
    int frames;
    int steps;
  };
  // fixedDeltaTime 0.02: 60 frames of 1/60 s make 1 s, 50 steps.
  const Case cases[] = {{1.0 / 60, 1, 60, 50}, {1.0 / 60, 0.5f, 60, 25}, {1.0 / 60, 0, 60, 0},
                        {0.05, 1, 10, 25},     {0.01, 1, 3, 1},          {1.0 / 30, 1, 3, 5}};
  for (const Case& c : cases) {
    Engine engine;
    int steps = 0;
    float deltaSeen = 0;
    engine.AddFixedStepHandler([&] {
      ++steps;
      deltaSeen = Time::deltaTime();
    });
    Time::SetTimeScale(c.timeScale);
    HeadlessRunner(engine, c.frameSeconds).Step(c.frames);
    // Leftover time stays in the accumulator: three frames of 0.01 s make 0.03, which is one step
    // with 0.01 left over.
    EXPECT_EQ(steps, c.steps) << c.frameSeconds << " s x " << c.frames << " at scale " << c.timeScale;
    if (steps) EXPECT_FLOAT_EQ(deltaSeen, 0.02f);  // inside a step, deltaTime is the step
  }
}

TEST(Clock, FixedStepsRunBeforeUpdates) {
  Journal journal;
  Engine engine;
  CreateObject("a").AddComponent<Recorder>(&journal, "a");
  engine.AddFixedStepHandler([&] { journal.push_back("physics"); });
  // Drops the OnCreate and OnEnable that AddComponent already recorded.
  journal.clear();
  // Exactly one fixed step long, so the handler runs once.
  engine.Frame(0.02);
  EXPECT_EQ(journal, (Calls{"a.OnStart", "physics", "a.OnUpdate"}));
}

}  // namespace
}  // namespace vantle::testing
