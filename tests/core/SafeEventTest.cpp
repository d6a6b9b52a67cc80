// SafeEvent: ordered handlers bound to objects, tolerant of changes and failures.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "core/SafeEvent.h"

namespace vantle::testing {
namespace {

class Listener : public Component {
 public:
  void Heard() { journal->push_back(name() + " heard"); }
  void HeardValue(int value) { journal->push_back(name() + " " + std::to_string(value)); }
  void HeardPair(std::string a, int b) { journal->push_back(a + std::to_string(b)); }
  void Fails() { throw std::runtime_error("handler broke"); }
  void AddsLate() {
    journal->push_back(name() + " adds");
    event->Register(*late, &Listener::Heard);
  }
  void RemovesItself() {
    journal->push_back(name() + " leaves");
    event->Unregister(*this, &Listener::RemovesItself);
  }
  Journal* journal = nullptr;
  SafeEvent<>* event = nullptr;
  Listener* late = nullptr;
};

struct EventFixture {
  Journal journal;
  Engine engine;
  SafeEvent<> event;
  Listener& Make(const std::string& name) {
    Listener& listener = CreateObject(name).AddComponent<Listener>();
    listener.journal = &journal;
    listener.event = &event;
    return listener;
  }
};

TEST(SafeEvent, AHandlerRegisteredTwiceRunsOnce) {
  EventFixture f;
  Listener& a = f.Make("a");
  f.event.Register(a, &Listener::Heard);
  f.event.Register(a, &Listener::Heard);
  f.event.Call();
  EXPECT_EQ(f.journal, (Journal{"a heard"}));
  EXPECT_EQ(f.event.size(), 1u);
}

TEST(SafeEvent, EqualityIsByObjectAndOperation) {
  EventFixture f;
  Listener& a = f.Make("a");
  Listener& b = f.Make("b");
  f.event.Register(a, &Listener::Heard);
  f.event.Register(b, &Listener::Heard);
  f.event.Register(a, &Listener::Fails);
  EXPECT_EQ(f.event.size(), 3u);
  f.event.Unregister(a, &Listener::Heard);
  f.event.Unregister(a, &Listener::Heard);  // nothing left to remove: no effect
  LogCapture log;
  f.event.Call();
  EXPECT_EQ(f.journal, (Journal{"b heard"}));
}

TEST(SafeEvent, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  EventFixture f;
  Listener& a = f.Make("a");
  Listener& b = f.Make("b");
  f.event.Register(a, &Listener::Fails);
  f.event.Register(b, &Listener::Heard);
  LogCapture log;
  EXPECT_NO_THROW(f.event.Call());
  EXPECT_EQ(f.journal, (Journal{"b heard"}));
  EXPECT_TRUE(log.HasError("handler broke"));
}

TEST(SafeEvent, ChangesDuringACallFollowTheListPosition) {
  struct Case {
    const char* name;
    std::function<void(EventFixture&)> setup;
    Journal expected;
  };
  const Case cases[] = {
      {"RegisteredDuringTheCallRunsInIt",
       [](EventFixture& f) {
         Listener& a = f.Make("a");
         a.late = &f.Make("late");
         f.event.Register(a, &Listener::AddsLate);
       },
       {"a adds", "late heard"}},
      {"RemovingItselfSkipsTheNextOne",
       [](EventFixture& f) {
         f.event.Register(f.Make("a"), &Listener::RemovesItself);
         f.event.Register(f.Make("b"), &Listener::Heard);
         f.event.Register(f.Make("c"), &Listener::Heard);
       },
       {"a leaves", "c heard"}},
  };
  for (const Case& c : cases) {
    EventFixture f;
    c.setup(f);
    f.event.Call();
    EXPECT_EQ(f.journal, c.expected) << c.name;
  }
}

TEST(SafeEvent, AHandlerWhoseObjectIsGoneIsSkipped) {
  EventFixture f;
  Listener& a = f.Make("a");
  f.event.Register(a, &Listener::Heard);
  f.event.Register(f.Make("b"), &Listener::Heard);
  Destroy(a.gameObject());
  LogCapture log;
  f.event.Call();
  EXPECT_EQ(f.journal, (Journal{"b heard"}));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(SafeEvent, ArgumentsReachTheHandlers) {
  EventFixture f;
  Listener& a = f.Make("a");
  SafeEvent<int> one;
  SafeEvent<std::string, int> two;
  one.Register(a, &Listener::HeardValue);
  two.Register(a, &Listener::HeardPair);
  one.Call(7);
  two.Call("level ", 3);
  EXPECT_EQ(f.journal, (Journal{"a 7", "level 3"}));
}

}  // namespace
}  // namespace vantle::testing
