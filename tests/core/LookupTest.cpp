// Service lookups: find-or-create and find-only.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "core/Manager.h"
#include "core/SceneSingleton.h"

namespace vantle::testing {
namespace {

// Contrasts two service lookups: Manager creates its object when none exists, while SceneSingleton
// only searches and reports absence. Music and Arena are minimal services, each passing itself to
// its base as the template argument. NeedsArena shows what a failed lookup does to a component in
// the middle of a frame.
class Music : public Manager<Music> {
 public:
  int volume = 5;
};

class Arena : public SceneSingleton<Arena> {};

TEST(Manager, CreatesAnObjectNamedAfterTheTypeOnceAndReturnsItEveryTime) {
  Engine engine;
  Music& first = Music::Instance();
  EXPECT_EQ(first.gameObject().name(), "Music");
  EXPECT_EQ(&Music::Instance(), &first);
  EXPECT_EQ(engine.FindAll<Music>().size(), 1u);
}

TEST(Manager, TheInstanceCreatedLastWinsAndADestroyedOneIsReplaced) {
  Engine engine;
  Music& older = CreateObject("a").AddComponent<Music>();
  Music& newer = CreateObject("b").AddComponent<Music>();
  // Creating a Manager fills the slot at once, so the newer one takes over with no search.
  EXPECT_EQ(&Music::Instance(), &newer);
  Destroy(newer.gameObject());
  EXPECT_EQ(&Music::Instance(), &older);  // found again by a search
  (void)older;
}

TEST(Manager, ASlotFromAnEarlierEngineCountsAsEmpty) {
  {
    Engine engine;
    Music::Instance().volume = 9;
  }
  Engine engine;
  EXPECT_EQ(Music::Instance().volume, 5);
}

TEST(SceneSingleton, FindsOnlyAndSearchesAgainOnceTheInstanceIsGone) {
  Engine engine;
  LogCapture log;
  // TryInstance reports absence as null and Instance as an exception.
  EXPECT_EQ(Arena::TryInstance(), nullptr);
  EXPECT_THROW(Arena::Instance(), MissingInstanceError);
  EXPECT_TRUE(engine.FindAll<Arena>().empty());  // nothing was created

  Arena& first = CreateObject("first").AddComponent<Arena>();
  Arena& second = CreateObject("second").AddComponent<Arena>();
  EXPECT_EQ(&Arena::Instance(), &first);  // creation does not register; the search finds the first
  Destroy(first.gameObject());
  EXPECT_EQ(&Arena::Instance(), &second);
  Destroy(second.gameObject());
  EXPECT_EQ(Arena::TryInstance(), nullptr);
}

// A caller that needs the instance ends its operation at the lookup; the engine logs it.
class NeedsArena : public Component {
 public:
  void OnUpdate() override {
    // Throws while there is no Arena, so the count below rises only after a successful lookup.
    Arena::Instance();
    ++reached;
  }
  int reached = 0;
};

TEST(SceneSingleton, AMissingInstanceEndsTheCallersOperationWithALoggedError) {
  Engine engine;
  LogCapture log;
  NeedsArena& caller = CreateObject("caller").AddComponent<NeedsArena>();
  // The exception does not leave Frame; it is logged with the component and method it came from.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(caller.reached, 0);
  EXPECT_TRUE(log.HasError("Exception in NeedsArena.OnUpdate: There is no Arena in the loaded scenes"));
}

}  // namespace
}  // namespace vantle::testing
