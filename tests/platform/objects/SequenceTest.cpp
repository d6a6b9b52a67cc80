// Per-frame and timed sequences, and operations invoked by name.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/content/Registration.h"

namespace vantle::testing {
namespace {

// Counts the steps of its sequences.
class Stepper : public Component {
 public:
  std::vector<uint64_t> frames;  // frame number of every step

  // Records first and waits after, so the wait following the last step needs one more frame to end
  // the sequence. Started in frame 1 with 3 steps, it records 1, 2, 3 and ends in frame 4.
  Sequence EveryFrame(int steps) {
    for (int i = 0; i < steps; ++i) {
      frames.push_back(Time::frameCount());
      co_await WaitFrame();
    }
  }
  // Leaves one entry while the wait lasts and two once it is over, so the size of frames tells
  // which side of the wait the sequence is on.
  Sequence AfterSeconds(float seconds) {
    frames.push_back(Time::frameCount());
    co_await WaitSeconds(seconds);
    frames.push_back(Time::frameCount());
  }
  Sequence StopsItself() {
    frames.push_back(Time::frameCount());
    // Called from within the running sequence: the body carries on to its next co_await and is not
    // resumed after that.
    StopAllSequences();
    co_await WaitFrame();
    frames.push_back(Time::frameCount());  // never reached
  }
};

struct SequenceFixture : EngineFixture {
  // The base class is constructed before this member, so the engine exists by the time
  // CreateObject runs.
  Stepper& stepper = CreateObject("stepper").AddComponent<Stepper>();
};

TEST(Sequences, FirstStepRunsInsideTheStartingCallAndWaitFrameResumesEachFrame) {
  SequenceFixture f;
  f.Step();  // frame 1
  f.stepper.StartSequence(f.stepper.EveryFrame(3));
  // No Step since the start: the body ran up to its first wait inside StartSequence.
  EXPECT_EQ(f.stepper.frames, (std::vector<uint64_t>{1}));
  f.Step(4);
  EXPECT_EQ(f.stepper.frames, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(f.engine.RunningSequenceCount(), 0u);
}

TEST(Sequences, ScaledWaitsFollowTheTimeScale) {
  // Rows on both sides of the limit, 29 and 30 frames or 59 and 60, fix the exact frame in which
  // the wait ends.
  struct Case {
    float timeScale;
    int frames;
    size_t steps;
  };
  // 0.5 s at 1/60 s per frame is 30 frames; at half speed 60; at 0 never.
  for (const Case& c :
       {Case{1, 29, 1}, Case{1, 30, 2}, Case{0.5f, 59, 1}, Case{0.5f, 60, 2}, Case{0, 600, 1}}) {
    SequenceFixture f;
    Time::SetTimeScale(c.timeScale);
    f.stepper.StartSequence(f.stepper.AfterSeconds(0.5f));
    f.Step(c.frames);
    EXPECT_EQ(f.stepper.frames.size(), c.steps) << "scale " << c.timeScale << ", " << c.frames << " frames";
  }
}

TEST(Sequences, PausedWhileDisabledAndEndedWithTheirComponent) {
  SequenceFixture f;
  f.stepper.StartSequence(f.stepper.EveryFrame(100));
  f.Step(2);
  f.stepper.SetEnabled(false);
  f.Step(5);
  // One step at the start and two in the frames before disabling; the five disabled frames add
  // none.
  EXPECT_EQ(f.stepper.frames.size(), 3u);
  f.stepper.SetEnabled(true);
  f.Step();
  // One more and not six: the frames missed while disabled are not made up.
  EXPECT_EQ(f.stepper.frames.size(), 4u);

  Destroy(f.stepper.gameObject());
  f.Step();
  EXPECT_EQ(f.engine.RunningSequenceCount(), 0u);
}

TEST(Sequences, StopAllSequencesFromInsideASequence) {
  SequenceFixture f;
  f.stepper.StartSequence(f.stepper.EveryFrame(100));
  f.stepper.StartSequence(f.stepper.StopsItself());
  f.Step(3);
  EXPECT_EQ(f.stepper.frames.size(), 2u);  // one step of each
  EXPECT_EQ(f.engine.RunningSequenceCount(), 0u);
}

TEST(Sequences, StartingOnAnInactiveComponentIsRefused) {
  SequenceFixture f;
  LogCapture log;
  f.stepper.gameObject().SetActive(false);
  // Calling EveryFrame only creates the sequence and runs none of its body, so a refused start,
  // shown by the 0, leaves frames empty.
  EXPECT_EQ(f.stepper.StartSequence(f.stepper.EveryFrame(1)), 0u);
  EXPECT_TRUE(f.stepper.frames.empty());
  EXPECT_TRUE(log.HasError("not active"));
}

// A flight in the manner of the game's timed sequences: tests its Ref after every wait.
Sequence Flight(Ref<GameObject> target, std::vector<uint64_t>& steps, bool& endedQuietly) {
  // The coroutine keeps its own copy of target, but steps and endedQuietly are references to the
  // caller's variables, which must live as long as the sequence can resume.
  for (;;) {
    steps.push_back(Time::frameCount());
    co_await WaitMs(1);
    if (!target) {
      endedQuietly = true;
      co_return;
    }
  }
}

TEST(TimedSequences, OneMillisecondWaitResumesInTheNextFrame) {
  EngineFixture f;
  std::vector<uint64_t> steps;
  bool quiet = false;
  GameObject& target = CreateObject("target");
  f.Step();
  StartTimedSequence(Flight(target, steps, quiet));
  EXPECT_EQ(steps, (std::vector<uint64_t>{1}));
  f.Step(3);
  // A frame of 1/60 s is some 16 ms long, yet the sequence moves on once per frame and does not
  // catch up on the waits that would have fitted in.
  EXPECT_EQ(steps, (std::vector<uint64_t>{1, 2, 3, 4}));
}

TEST(TimedSequences, EndsQuietlyWhenItsObjectIsGone) {
  EngineFixture f;
  LogCapture log;
  std::vector<uint64_t> steps;
  bool quiet = false;
  GameObject& target = CreateObject("target");
  StartTimedSequence(Flight(target, steps, quiet));
  f.Step();
  Destroy(target);
  // The flight notices the loss when its wait ends, so it needs a frame after Destroy to leave by
  // itself.
  f.Step(2);
  EXPECT_TRUE(quiet);
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(f.engine.RunningSequenceCount(), 0u);
}

TEST(TimedSequences, UnscaledWaitsIgnoreTheTimeScale) {
  EngineFixture f;
  Time::SetTimeScale(0);
  std::vector<uint64_t> steps;
  bool quiet = false;
  GameObject& target = CreateObject("target");
  StartTimedSequence(Flight(target, steps, quiet));
  f.Step(3);
  // One step at the start and three resumes with game time standing still, where WaitSeconds would
  // never end.
  EXPECT_EQ(steps.size(), 4u);
}

// ---- Invoke ----

class Bell : public Component {
 public:
  void Ring() { rings.push_back(Time::time()); }
  void Crack() { throw std::runtime_error("the bell cracked"); }
  std::vector<double> rings;
};

struct InvokeFixture : EngineFixture {
  // Member initialisers run before this body, so the bell exists before its type is registered.
  // Invoke looks operations up by these names, so they must be in place before a test calls it.
  InvokeFixture() { Register<Bell>("Bell").Operation("Ring", &Bell::Ring).Operation("Crack", &Bell::Crack); }
  Bell& bell = CreateObject("bell").AddComponent<Bell>();
};

TEST(Invoke, CallsTheOperationAfterScaledSeconds) {
  InvokeFixture f;
  ASSERT_TRUE(Invoke(f.bell, "Ring", 0.25f));
  EXPECT_TRUE(f.engine.IsInvoking(f.bell, "Ring"));
  // 14 frames are 0.233 s, just short of the delay.
  f.Step(14);
  EXPECT_TRUE(f.bell.rings.empty());
  f.Step();  // 15 frames = 0.25 s
  ASSERT_EQ(f.bell.rings.size(), 1u);
  EXPECT_NEAR(f.bell.rings[0], 0.25, 1e-6);
  EXPECT_FALSE(f.engine.IsInvoking(f.bell));
}

TEST(Invoke, UnknownOperationCancelAndDestroyedTarget) {
  InvokeFixture f;
  LogCapture log;
  EXPECT_FALSE(Invoke(f.bell, "Chime", 1));
  EXPECT_TRUE(log.HasError("Bell has no operation 'Chime'"));

  Invoke(f.bell, "Ring", 0.1f);
  f.engine.CancelInvoke(f.bell, "Ring");
  Invoke(f.bell, "Crack", 0);
  // 10 frames are 0.167 s, past the 0.1 s of the cancelled Ring, so it would have rung by now.
  f.Step(10);
  EXPECT_TRUE(f.bell.rings.empty());
  EXPECT_TRUE(log.HasError("Exception in Bell.Invoke(Crack): the bell cracked"));

  Invoke(f.bell, "Ring", 0.1f);
  Destroy(f.bell.gameObject());
  // Drops the two errors provoked above, so the count covers just the call whose target is
  // destroyed.
  log.Clear();
  f.Step(10);
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace vantle::testing
