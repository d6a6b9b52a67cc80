// Exceptions escaping game code are logged with the type and entry point; the frame goes on.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace vantle::testing {
namespace {

// Makes callbacks and a sequence throw, then checks that the log names the component type and
// entry point while the remaining callbacks still run. Faulty throws from the entry point it was
// told to, and a Recorder placed after it or on another object writes its calls to a Journal,
// which shows whether the frame went on. LogCapture has to exist before the fault, and for
// OnCreate that means before AddComponent.
class Faulty : public Component {
 public:
  explicit Faulty(std::string where) : where_(std::move(where)) {}
  void OnCreate() override { Fail("OnCreate"); }
  void OnStart() override { Fail("OnStart"); }
  void OnUpdate() override { Fail("OnUpdate"); }
  void OnDestroy() override { Fail("OnDestroy"); }
  Sequence Broken() {
    // Suspending first moves the throw into a later resumption, so it does not leave through the
    // sequence's initial run.
    co_await WaitFrame();
    throw std::out_of_range("state 9 is out of range");
  }

 private:
  void Fail(const char* entry) {
    // Compares text, not pointers, so one entry point fails per case and the other three return
    // normally.
    if (where_ == entry) throw std::runtime_error(std::string("broke in ") + entry);
  }
  std::string where_;
};

TEST(CallbackBoundary, EscapingExceptionIsLoggedAndTheNextCallbackStillRuns) {
  struct Case {
    const char* entry;
    int errors;  // OnUpdate fails in each of the two frames
  };
  for (auto [entry, errors] :
       {Case{"OnCreate", 1}, Case{"OnStart", 1}, Case{"OnUpdate", 2}, Case{"OnDestroy", 1}}) {
    Journal journal;
    EngineFixture f;
    LogCapture log;
    GameObject& faulty = CreateObject("faulty");
    // Added before the Recorder, so the failing callback comes first and the Recorder's call has
    // to survive it.
    faulty.AddComponent<Faulty>(entry);
    faulty.AddComponent<Recorder>(&journal, "after");
    f.Step(2);
    Destroy(faulty);
    f.Step();
    // An exact count also catches double logging. Destroy precedes the third step, so OnUpdate
    // runs, and fails, in just the first two frames.
    EXPECT_EQ(
        log.Count(spdlog::level::err, std::string("Exception in Faulty.") + entry + ": broke in " + entry),
        errors)
        << entry;
    EXPECT_EQ(CallsOf(journal, "after"),
              (Calls{"OnCreate", "OnEnable", "OnStart", "OnUpdate", "OnUpdate", "OnDisable", "OnDestroy"}))
        << entry;
  }
}

TEST(CallbackBoundary, ExceptionInASequenceEndsOnlyThatSequence) {
  Journal journal;
  EngineFixture f;
  LogCapture log;
  Faulty& faulty = CreateObject("faulty").AddComponent<Faulty>("");
  CreateObject("bystander").AddComponent<Recorder>(&journal, "bystander");
  faulty.StartSequence(faulty.Broken());
  f.Step(3);
  EXPECT_TRUE(log.HasError("Exception in Faulty.Sequence: state 9 is out of range"));
  EXPECT_EQ(f.engine.RunningSequenceCount(), 0u);
  // OnCreate, OnEnable, OnStart and an update in each of the three frames.
  EXPECT_EQ(CallsOf(journal, "bystander").size(), 6u);
}

TEST(CallbackBoundary, EmptyRefDereferenceEndsTheCallbackOnly) {
  struct Follower : Component {
    Ref<Transform> leader;
    int steps = 0;
    void OnUpdate() override {
      ++steps;
      leader->position();  // throws once the leader is gone
      ++steps;
    }
  };
  EngineFixture f;
  LogCapture log;
  GameObject& leader = CreateObject("leader");
  Follower& follower = CreateObject("follower").AddComponent<Follower>();
  follower.leader = leader.transform();
  f.Step();
  Destroy(leader);
  f.Step();
  // The first frame adds 2; the second adds 1 before the dereference throws and skips the other
  // increment, giving 3.
  EXPECT_EQ(follower.steps, 3);
  EXPECT_TRUE(log.HasError("Exception in Follower.OnUpdate: Reference to a destroyed or missing Transform"));
}

}  // namespace
}  // namespace vantle::testing
