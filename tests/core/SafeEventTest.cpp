// SafeEvent: ordered handlers bound to objects, tolerant of changes and failures.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "core/SafeEvent.h"

namespace vantle::testing {
namespace {

// Drives SafeEvent with handlers that write to a shared journal, so the order and number of calls
// can be compared as one list. Some handlers change the event while it is calling, through
// pointers that the test sets beforehand. EventFixture holds the journal, the engine and the
// event, and hands out listeners already tied to them. The table tests build a fresh fixture for
// each case, prepare it, call the event once and compare the journal.
class Listener : public Component {
 public:
  void Heard() { journal->push_back(name() + " heard"); }
  void HeardValue(int value) { journal->push_back(name() + " " + std::to_string(value)); }
  void HeardPair(std::string a, int b) { journal->push_back(a + std::to_string(b)); }
  void Fails() { throw std::runtime_error("handler broke"); }
  // Needs `late` to be set. Running it again adds nothing, since the same object and operation are
  // held only once.
  void AddsLate() {
    journal->push_back(name() + " adds");
    event->Register(*late, &Listener::Heard);
  }
  // Takes an earlier handler's object away, then registers another: neither may shift the
  // positions of the call under way.
  void DestroysAndAdds() {
    journal->push_back(name() + " destroys");
    Destroy(other->gameObject());
    event->Register(*late, &Listener::Heard);
  }
  void RemovesItself() {
    journal->push_back(name() + " leaves");
    event->Unregister(*this, &Listener::RemovesItself);
  }
  Journal* journal = nullptr;
  SafeEvent<>* event = nullptr;
  // `late` and `other` stay null unless a test sets them, and the handlers that use them do not
  // check.
  Listener* late = nullptr;
  Listener* other = nullptr;
};

// The journal is declared first and so destroyed last, after the engine whose listeners point to
// it.
struct EventFixture {
  Journal journal;
  Engine engine;
  SafeEvent<> event;
  // The listener keeps the addresses of the fixture's own members, so a fixture must not be copied
  // or moved once it has made one.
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
  // Sharing only the object or only the operation does not make a duplicate, so all three entries
  // stay.
  EXPECT_EQ(f.event.size(), 3u);
  f.event.Unregister(a, &Listener::Heard);
  f.event.Unregister(a, &Listener::Heard);  // nothing left to remove: no effect
  // The Fails handler of `a` is still registered and throws in this call, so its error is captured
  // here.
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
         // The list grows from one entry to two while position 0 runs, and the call goes on to
         // position 1 because it follows the list as it is now.
         f.event.Register(a, &Listener::AddsLate);
       },
       {"a adds", "late heard"}},
      {"RemovingItselfSkipsTheNextOne",
       [](EventFixture& f) {
         // The positions are a, b, c. When `a` leaves position 0, b moves into it; the call goes
         // on to position 1, which is now c, so b is passed over.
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

// Handlers of objects that are gone leave the list, at a registration or after a call, so an
// event that every level's objects register with does not grow level after level.
TEST(SafeEvent, HandlersOfObjectsThatAreGoneAreDroppedOutsideACall) {
  struct Case {
    const char* name;
    std::function<void(EventFixture&)> act;
    Journal expected;  // of one call after `act`
    size_t handlers;   // after that call
  };
  const Case cases[] = {
      {"AtTheNextRegistration",
       [](EventFixture& f) {
         Listener& a = f.Make("a");
         f.event.Register(a, &Listener::Heard);
         f.event.Register(f.Make("b"), &Listener::Heard);
         Destroy(a.gameObject());
         f.event.Register(f.Make("c"), &Listener::Heard);
         // Measured before any call: registering c has already dropped the entry of `a`, leaving b
         // and c.
         EXPECT_EQ(f.event.size(), 2u);
       },
       {"b heard", "c heard"},
       2},
      {"AfterACall",
       [](EventFixture& f) {
         Listener& a = f.Make("a");
         Listener& b = f.Make("b");
         f.event.Register(a, &Listener::Heard);
         f.event.Register(b, &Listener::Heard);
         // No registration follows, so only the call itself can clear the two dead entries.
         Destroy(a.gameObject());
         Destroy(b.gameObject());
       },
       {},
       0},
      {"NotDuringTheCallThatLosesThem",
       [](EventFixture& f) {
         Listener& a = f.Make("a");
         Listener& b = f.Make("b");
         b.other = &a;
         b.late = &f.Make("late");
         f.event.Register(a, &Listener::Heard);
         // With a, b, c at positions 0, 1, 2, b destroys `a` and registers `late` at 3. Were the
         // dead entry dropped at that moment, c would slide to position 1 and be skipped. It stays
         // until the call ends, so c and `late` both run, and three handlers remain.
         f.event.Register(b, &Listener::DestroysAndAdds);
         f.event.Register(f.Make("c"), &Listener::Heard);
       },
       {"a heard", "b destroys", "c heard", "late heard"},
       3},
  };
  for (const Case& c : cases) {
    // `act` may hold expectations of its own, so the case name covers the whole scope and not just
    // the checks below.
    SCOPED_TRACE(c.name);
    EventFixture f;
    c.act(f);
    f.event.Call();
    EXPECT_EQ(f.journal, c.expected);
    EXPECT_EQ(f.event.size(), c.handlers);
  }
}

TEST(SafeEvent, ArgumentsReachTheHandlers) {
  EventFixture f;
  Listener& a = f.Make("a");
  SafeEvent<int> one;
  SafeEvent<std::string, int> two;
  one.Register(a, &Listener::HeardValue);
  two.Register(a, &Listener::HeardPair);
  one.Call(7);
  // HeardPair joins only its two arguments and leaves the listener's name out, hence "level 3" in
  // the journal.
  two.Call("level ", 3);
  EXPECT_EQ(f.journal, (Journal{"a 7", "level 3"}));
}

}  // namespace
}  // namespace vantle::testing
