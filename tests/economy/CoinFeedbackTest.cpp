// The coin fly effect: its pool, its bursts and the flights of its coins.
#include <gtest/gtest.h>

#include <set>

#include "CoinFixture.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

// Runs the coin fly effect frame by frame and checks its pool, the bursts drawn from it and the
// flight of each coin to the counter. A test sets curve, width or counter position first, then
// steps the world once so that the pool exists, starts a burst and settles the world to let the
// coins land. Coins are credited when they arrive and not when the burst starts, so the checks
// before and after settling differ on purpose. Flying() lists the coins in the air, so tests that
// need them afterwards fetch them before settling.
TEST(CoinPool, IsMadeOnceBesideTheTemplateAndEveryEntryWaitsSwitchedOff) {
  CoinWorld world(12);
  world.Step();
  const std::vector<Ref<Transform>>& entries = world.feedback->Entries();
  ASSERT_EQ(entries.size(), 12u);
  std::set<Transform*> distinct;
  for (const Ref<Transform>& entry : entries) {
    EXPECT_EQ(entry->parent(), world.coin->parent());
    EXPECT_FALSE(entry->gameObject().activeSelf());
    EXPECT_TRUE(entry->gameObject().GetComponent<Image>());
    distinct.insert(entry.Get());
  }
  EXPECT_EQ(distinct.size(), 12u);
  EXPECT_FALSE(world.coin->gameObject().activeSelf());

  // Counted once the pool exists, so an entry added by either of the two full-pool bursts would
  // show.
  const int children = world.coin->parent()->childCount();
  world.feedback->GetCoinFromPosition(12, {0, 0, 0});
  // All twelve entries must be free again, or the second burst would not use the whole pool.
  world.Settle();
  world.feedback->GetCoinFromPosition(12, {0, 0, 0});
  EXPECT_EQ(world.coin->parent()->childCount(), children);  // bursts reuse the pool
  EXPECT_FALSE(world.coin->gameObject().activeSelf());      // the template never flies
}

TEST(CoinBurst, TwentyCoinsLandOneAtATimeOverTheirFlightTimes) {
  CoinWorld world(20);
  world.Step();
  const uint64_t start = Time::frameCount();
  world.feedback->GetCoinFromPosition(20, {0, -300, 0});
  world.Settle();
  std::vector<int32_t> expected;
  // The counter starts at 225, so twenty coins must show as 226 to 245 with no value jumped.
  for (int32_t coins = 226; coins <= 245; ++coins) expected.push_back(coins);
  EXPECT_EQ(world.log->seen, expected);  // one coin at a time, none lost
  ASSERT_EQ(world.log->frames.size(), 20u);
  // 0.50 s for the first coin, 0.69 s for the last, at 60 frames a second.
  EXPECT_GE(world.log->frames.front() - start, 30u);
  EXPECT_LE(world.log->frames.front() - start, 31u);
  // 0.69 s at 60 frames a second is 41.4 frames, so the window runs from 41 to 43; the first
  // coin's 0.50 s is exactly 30.
  EXPECT_GE(world.log->frames.back() - start, 41u);
  EXPECT_LE(world.log->frames.back() - start, 43u);
  EXPECT_EQ(world.label->text, "245");
  EXPECT_TRUE(world.pulse->IsPlaying());  // restarted by the last arrival
}

TEST(CoinBurst, CreditsOnlyTheCoinsThatFlyAndWritesTheStoreToDiskAtOnce) {
  struct Case {
    int pool;
    int burst;
    int credited;
  };
  // A burst of 20 from a pool of 10 flies and credits ten. A zero or negative burst, or an empty
  // pool, credits nothing.
  for (const Case& c : {Case{10, 20, 10}, Case{20, 5, 5}, Case{20, 0, 0}, Case{20, -3, 0}, Case{0, 4, 0}}) {
    CoinWorld world(c.pool);
    world.Step();
    // Leaves something unsaved first, so the check below shows that the call itself writes to
    // disk, even in the cases where no coin flies.
    Preferences::SetInt("Unsaved", 1);
    world.feedback->GetCoinFromPosition(c.burst, {0, 0, 0});
    EXPECT_FALSE(Preferences::StoreOf(world.engine).HasUnsavedChanges()) << c.pool << "/" << c.burst;
    EXPECT_EQ(world.Credited(), 0) << c.pool << "/" << c.burst;  // credited on arrival only
    world.Settle();
    EXPECT_EQ(world.Credited(), c.credited) << c.pool << "/" << c.burst;
  }
}

TEST(CoinBurst, TheLastLandingWritesTheCreditedCoinsToDisk) {
  CoinWorld world(10);
  world.Step();
  world.feedback->GetCoinFromPosition(4, {0, 0, 0});
  while (world.Credited() == 0) world.Step();
  // The test needs a moment when some coins have landed and others have not; with all four down,
  // the next check would mean nothing.
  ASSERT_LT(world.Credited(), 4);
  EXPECT_TRUE(Preferences::StoreOf(world.engine).HasUnsavedChanges());  // coins still in the air
  world.Settle();
  EXPECT_FALSE(Preferences::StoreOf(world.engine).HasUnsavedChanges());
}

TEST(CoinBurst, ASecondBurstInFlightTimeFindsOnlyTheFreeEntries) {
  CoinWorld world(10);
  world.Step();
  world.feedback->GetCoinFromPosition(6, {0, 0, 0});
  // Five frames are far fewer than the 30 of the shortest flight, so the first six coins are still
  // in the air.
  world.Step(5);
  world.feedback->GetCoinFromPosition(6, {300, 0, 0});
  // Ten entries less six in flight leave four, so the second burst of six sends only four and the
  // total comes to 10, not 12.
  EXPECT_EQ(world.Flying().size(), 10u);
  world.Settle();
  EXPECT_EQ(world.Credited(), 10);
  world.feedback->GetCoinFromPosition(6, {0, 0, 0});  // all free again
  world.Settle();
  EXPECT_EQ(world.Credited(), 16);
}

// A camera at the origin looking along +z, 5 units up and down, over the 540 x 960 screen.
void AddCamera() {
  GameObject& object = CreateObject("Main Camera");
  // Converting a world position relies on a main camera, so the tag matters as much as the
  // component.
  object.SetTag("MainCamera");
  Camera& camera = object.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 5;
}

TEST(CoinBurst, StartsAtALocalPositionAsGivenOrAtTheCanvasPointOfAWorldPosition) {
  struct Case {
    glm::vec3 position;
    bool isWorldPosition;
    glm::vec3 start;
  };
  // Half the view is 5 units high over a 540 x 960 screen, so half its width is 5 * 540 / 960 =
  // 2.8125 units. A point halfway to the right and top edges then lands at (270, 480) on the 1080
  // x 1920 canvas. The depths of 10 and 3 make no difference to an orthographic camera.
  const float halfWidth = 5 * 540.0f / 960;
  for (const Case& c : {Case{{120, -340, 0}, false, {120, -340, 0}},
                        Case{{0, 0, 10}, true, {0, 0, 0}},  // the screen's centre
                        Case{{halfWidth / 2, 2.5f, 10}, true, {270, 480, 0}},
                        Case{{-halfWidth, -5, 3}, true, {-540, -960, 0}}}) {
    CoinWorld world(5);
    AddCamera();
    world.Step();
    // No frame runs between this call and the reading of the position, so the coin still stands at
    // its start.
    world.feedback->EarnCoinFromPosition(1, c.position, c.isWorldPosition);
    ASSERT_EQ(world.Flying().size(), 1u);
    Transform& entry = *world.Flying().front();
    const glm::vec3 at = InterfacePosition::LocalPosition(entry);
    EXPECT_NEAR(at.x, c.start.x, 1e-2f) << c.position.x << "," << c.position.y;
    EXPECT_NEAR(at.y, c.start.y, 1e-2f) << c.position.x << "," << c.position.y;
    // Centred in a layer over the whole canvas: the same point as the canvas centre offset.
    EXPECT_NEAR(CentreOf(entry).x, 540 + c.start.x, 1e-2f);
    EXPECT_NEAR(CentreOf(entry).y, 960 + c.start.y, 1e-2f);
  }
}

TEST(CoinBurst, AWorldPositionWithoutAMainCameraPaysNothing) {
  CoinWorld world(5);
  world.Step();
  EXPECT_THROW(world.feedback->EarnCoinFromPosition(3, {0, 0, 0}, true), MissingInstanceError);
  // The failed call leaves no entry switched on, so the pool is not drained by it.
  EXPECT_TRUE(world.Flying().empty());
}

// ---- the flight ----

TEST(CoinFlight, CoinsGatherOnTheCounterWhereverItIsLaidOut) {
  // Two layouts far apart: a target fixed for one of them would miss the other.
  for (glm::vec2 counterAt : {glm::vec2(-40, -60), glm::vec2(-600, -900)}) {
    CoinWorld world(8);
    world.widget->gameObject().GetComponent<RectTransform>()->anchoredPosition = counterAt;
    world.feedback->curve = AnimationCurve::Linear(0, 0, 0.8f, 1);  // aims at the counter from 0.8 on
    world.Step();
    world.feedback->GetCoinFromPosition(8, {-200, -500, 0});
    // Fetched now because no coin is flying after Settle. A switched-off entry keeps its last
    // position, which is what the loop below compares.
    std::vector<Transform*> coins = world.Flying();
    world.Settle();
    for (Transform* coin : coins) {
      const glm::vec2 miss = CentreOf(*coin) - CentreOf(*world.destination);
      EXPECT_LT(glm::length(miss), 0.5f) << counterAt.x << "," << counterAt.y;
    }
  }
}

TEST(CoinFlight, WithTheDefaultCurveACoinEndsNearButShortOfTheCounter) {
  CoinWorld world(1);
  // Without scatter, the coin's path depends only on its start, the counter and the curve.
  world.feedback->width = 0;
  world.Step();
  const glm::vec2 start(0, -500);
  world.feedback->GetCoinFromPosition(1, {start, 0});
  Transform& coin = *world.Flying().front();
  world.Settle();
  // Subtracting the canvas centre (540, 960) puts the target in the same coordinates as the coin's
  // local position.
  const glm::vec2 target = CentreOf(*world.destination) - glm::vec2(540, 960);
  const float distance = glm::length(target - start);
  const float miss = glm::length(glm::vec2(InterfacePosition::LocalPosition(coin)) - target);
  EXPECT_GT(miss, 0);
  // The allowance grows with the path: a flight of 1000 units may end up to 50 short.
  EXPECT_LT(miss, 0.05f * distance);
}

TEST(CoinFlight, TheScatterPointLiesWithinWidthOfTheStartOnTheScreenPlane) {
  CoinWorld world(10, CoinWorld::Kind::Plain);
  world.feedback->curve = AnimationCurve::Constant(0, 1, 0);  // aims at the scatter point throughout
  world.Step();
  // The depth of 50 is there to be lost: the scatter point lies on the screen plane, so the coins
  // must end at z 0.
  const glm::vec3 start(100, 200, 50);
  world.feedback->GetCoinFromPosition(10, start);
  std::vector<Transform*> coins = world.Flying();
  ASSERT_EQ(coins.size(), 10u);
  world.Settle();
  std::set<float> spread;
  for (Transform* coin : coins) {
    const glm::vec3 end = coin->localPosition();  // where it was switched off: its scatter point
    EXPECT_NEAR(end.z, 0, 1e-3f);
    // The test leaves the width as it is, at 300; the extra 0.01 allows for float rounding.
    EXPECT_LE(glm::length(glm::vec2(end) - glm::vec2(start)), 300.01f);
    spread.insert(end.x);
  }
  // A scatter point shared by the whole burst would leave a single x value in the set.
  EXPECT_GT(spread.size(), 5u);  // each coin scatters its own way
}

TEST(CoinFlight, FliesOnGameTimeAndHoldsStillWhileTimeStands) {
  struct Case {
    float timeScale;
    uint64_t earliest;
    uint64_t latest;
  };
  // At half speed the same 0.5 s of game time takes 60 frames instead of 30.
  for (const Case& c : {Case{1, 30, 31}, Case{0.5f, 60, 61}}) {
    CoinWorld world(1);
    world.Step();
    Time::SetTimeScale(c.timeScale);
    const uint64_t start = Time::frameCount();
    world.feedback->GetCoinFromPosition(1, {0, 0, 0});
    world.Settle();
    ASSERT_EQ(world.log->frames.size(), 1u);
    EXPECT_GE(world.log->frames.front() - start, c.earliest) << c.timeScale;
    EXPECT_LE(world.log->frames.front() - start, c.latest) << c.timeScale;
  }

  CoinWorld world(3);
  world.Step();
  world.feedback->GetCoinFromPosition(3, {0, 0, 0});
  // Ten frames are a third of the shortest flight, so all three coins are in the air when time
  // stops.
  world.Step(10);
  Time::SetTimeScale(0);
  world.Step(120);  // the coin settles on its aim point of the moment, then waits there
  Transform& coin = *world.Flying().front();
  const glm::vec3 held = InterfacePosition::LocalPosition(coin);
  world.Step(120);
  EXPECT_EQ(world.Credited(), 0);
  EXPECT_EQ(world.Flying().size(), 3u);
  EXPECT_LT(glm::length(InterfacePosition::LocalPosition(coin) - held), 1e-3f);
  Time::SetTimeScale(1);
  // The stopped flights carry on from where they were, and each coin still pays once.
  world.Settle();
  EXPECT_EQ(world.Credited(), 3);
}

TEST(CoinFlight, EndsQuietlyWhenItsObjectsGoAndLandsWithoutACounter) {
  // What disappears in mid-flight: the effect component alone, one coin's object, the counter
  // widget, or the object that carries the effect.
  enum class Gone { Effect, OneCoin, Counter, EffectAndPool };
  struct Case {
    Gone gone;
    int credited;
  };
  // Four coins fly in each case. Without the effect nothing is credited, a destroyed coin costs
  // only itself, and without the counter all four still pay.
  for (const Case& c : {Case{Gone::Effect, 0}, Case{Gone::OneCoin, 3}, Case{Gone::Counter, 4},
                        Case{Gone::EffectAndPool, 0}}) {
    CoinWorld world(4);
    world.Step();
    world.feedback->GetCoinFromPosition(4, {0, 0, 0});
    world.Step(10);
    LogCapture log;
    // Destroys only the component; the EffectAndPool case below destroys the whole object.
    if (c.gone == Gone::Effect) Destroy(*world.feedback);
    if (c.gone == Gone::OneCoin) Destroy(world.Flying().front()->gameObject());
    if (c.gone == Gone::Counter) Destroy(world.widget->gameObject());
    if (c.gone == Gone::EffectAndPool) Destroy(world.feedback->gameObject());
    // Sixty frames outlast the longest flight of such a small burst, so a coin that could still
    // pay has done so by now.
    world.Step(60);
    EXPECT_EQ(world.Credited(), c.credited) << static_cast<int>(c.gone);
    EXPECT_EQ(log.ErrorCount(), 0) << static_cast<int>(c.gone);
  }
}

}  // namespace
}  // namespace vantle::testing
