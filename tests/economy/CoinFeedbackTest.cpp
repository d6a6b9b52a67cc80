// The coin fly effect: its pool, its bursts and the flights of its coins.
#include <gtest/gtest.h>

#include <set>

#include "CoinFixture.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

TEST(CoinPool, IsMadeOnceBesideTheTemplateAndEveryEntryWaitsSwitchedOff) {
  CoinWorld world(12);
  world.Step();
  const std::vector<Ref<Transform>>& entries = world.feedback->Entries();
  ASSERT_EQ(entries.size(), 12u);
  // Twelve entries could still be one object listed twelve times, so the pointers are collected in
  // a set to prove them distinct.
  std::set<Transform*> distinct;
  for (const Ref<Transform>& entry : entries) {
    EXPECT_EQ(entry->parent(), world.coin->parent());
    EXPECT_FALSE(entry->gameObject().activeSelf());
    EXPECT_TRUE(entry->gameObject().GetComponent<Image>());
    distinct.insert(entry.Get());
  }
  EXPECT_EQ(distinct.size(), 12u);
  EXPECT_FALSE(world.coin->gameObject().activeSelf());

  // Counted once the pool exists, so a coin object made by either burst below would raise the
  // number.
  const int children = world.coin->parent()->childCount();
  world.feedback->GetCoinFromPosition(12, {0, 0, 0});
  // The first burst takes the whole pool. Without this wait the second would find no free entry
  // and would not show that entries are reused.
  world.Settle();
  world.feedback->GetCoinFromPosition(12, {0, 0, 0});
  EXPECT_EQ(world.coin->parent()->childCount(), children);  // bursts reuse the pool
  EXPECT_FALSE(world.coin->gameObject().activeSelf());      // the template never flies
}

// The wallet and the counter are watched separately: the wallet takes 225 + 20 = 245 in a single
// change, while the counter passes through 226 to 245 as coins arrive.
TEST(CoinBurst, TwentyCoinsAreCreditedAtOnceAndTheCounterClimbsOneAtATimeAsTheyLand) {
  CoinWorld world(20);
  world.Step();
  const uint64_t start = Time::frameCount();
  world.feedback->GetCoinFromPosition(20, {0, -300, 0});
  EXPECT_EQ(world.log->seen, std::vector<int32_t>{245});  // the wallet, in one step
  EXPECT_EQ(world.label->text, "225");                    // the counter, not yet
  world.Settle();
  std::vector<int> expected;
  for (int coins = 226; coins <= 245; ++coins) expected.push_back(coins);
  EXPECT_EQ(world.counter->seen, expected);  // one coin at a time, none lost
  ASSERT_EQ(world.counter->frames.size(), 20u);
  // 0.50 s for the first coin, 0.69 s for the last, at 60 frames a second.
  EXPECT_GE(world.counter->frames.front() - start, 30u);
  // 0.50 s is 30 frames, and one more is allowed for the frame in which the flight starts or ends.
  // The last of 20 coins lands 0.19 s later, so the starts are 0.01 s apart, and 0.69 s is 41.4
  // frames, hence 41 to 43 below.
  EXPECT_LE(world.counter->frames.front() - start, 31u);
  EXPECT_GE(world.counter->frames.back() - start, 41u);
  EXPECT_LE(world.counter->frames.back() - start, 43u);
  EXPECT_EQ(world.log->seen, std::vector<int32_t>{245});  // landing credits nothing more
  EXPECT_EQ(world.label->text, "245");
  EXPECT_TRUE(world.pulse->IsPlaying());  // restarted by the last arrival
}

// The wallet is credited with the whole burst, however few entries are free, and coins without an
// entry go straight to the counter. With a pool of 10 and a burst of 20, the counter jumps to 225
// + 20 - 10 = 235 and reaches 245 after the flights. A burst of zero or less credits nothing.
TEST(CoinBurst, CreditsAndWritesTheWholeBurstAtOnceAndFliesWhatThePoolHoldsFree) {
  struct Case {
    int pool;
    int burst;
    int credited;
    int flying;  // the rest show on the counter at once
  };
  for (const Case& c :
       {Case{10, 20, 20, 10}, Case{20, 5, 5, 5}, Case{20, 0, 0, 0}, Case{20, -3, 0, 0}, Case{0, 4, 4, 0}}) {
    SCOPED_TRACE(std::to_string(c.pool) + "/" + std::to_string(c.burst));
    CoinWorld world(c.pool);
    world.Step();
    // An unrelated key leaves the store with unsaved changes, so the check after the burst proves
    // that the burst itself saves. This holds for the bursts of 0 and -3 as well, which change no
    // coins.
    Preferences::SetInt("Unsaved", 1);
    world.feedback->GetCoinFromPosition(c.burst, {0, 0, 0});
    EXPECT_FALSE(Preferences::StoreOf(world.engine).HasUnsavedChanges());
    EXPECT_EQ(world.Credited(), c.credited);
    EXPECT_EQ(Preferences::GetInt("COINS"), 225 + c.credited);
    EXPECT_EQ(static_cast<int>(world.Flying().size()), c.flying);
    EXPECT_EQ(world.Shown(), 225 + c.credited - c.flying);
    world.Settle();
    EXPECT_EQ(world.Credited(), c.credited);
    EXPECT_EQ(world.Shown(), 225 + c.credited);
  }
}

TEST(CoinBurst, LandingCoinsChangeNeitherTheWalletNorTheStore) {
  CoinWorld world(10);
  world.Step();
  world.feedback->GetCoinFromPosition(4, {0, 0, 0});
  while (world.Shown() == 225) world.Step();
  // The loop above stops at the first landing. Were the counter already at 225 + 4 = 229, the
  // checks below would say nothing about coins still in flight.
  ASSERT_LT(world.Shown(), 229);  // some coins still in the air
  EXPECT_EQ(world.Credited(), 4);
  EXPECT_FALSE(Preferences::StoreOf(world.engine).HasUnsavedChanges());
  world.Settle();
  EXPECT_EQ(world.Credited(), 4);
  EXPECT_FALSE(Preferences::StoreOf(world.engine).HasUnsavedChanges());
}

// Five frames after the first burst its 6 coins are still up, as a flight takes about 30 frames.
// The second burst finds 4 free entries, and its other 2 coins show at once, giving 227. The
// wallet already has all 12, so the counter ends on 237, and the third burst brings it to 243.
TEST(CoinBurst, ASecondBurstInFlightTimeFindsOnlyTheFreeEntriesAndIsCreditedWhole) {
  CoinWorld world(10);
  world.Step();
  world.feedback->GetCoinFromPosition(6, {0, 0, 0});
  world.Step(5);
  world.feedback->GetCoinFromPosition(6, {300, 0, 0});
  EXPECT_EQ(world.Flying().size(), 10u);
  EXPECT_EQ(world.Credited(), 12);
  EXPECT_EQ(world.Shown(), 227);  // the two without an entry
  world.Settle();
  EXPECT_EQ(world.Shown(), 237);
  world.feedback->GetCoinFromPosition(6, {0, 0, 0});  // all free again
  world.Settle();
  EXPECT_EQ(world.Credited(), 18);
  EXPECT_EQ(world.Shown(), 243);
}

// While coins fly, the counter shows the wallet less the coins in the air. For the purchase, the
// wallet is 225 + 8 - 40 = 193 and the counter reads 185 until they land. At the top, the credit
// of 8 stops at MostCoins after 3, yet all 8 coins fly, so the counter dips to MostCoins - 8 and
// climbs back.
TEST(CoinBurst, TheCounterFollowsTheWalletWhileCoinsFlyAndEndsOnIt) {
  struct Case {
    const char* what;
    int32_t balance;
    int spent;    // while the coins fly
    int32_t end;  // the wallet, and the counter once they are down
  };
  for (const Case& c : {Case{"a purchase", 225, 40, 193},
                        Case{"the top", CoinManager::MostCoins - 3, 0, CoinManager::MostCoins}}) {
    SCOPED_TRACE(c.what);
    CoinWorld world(10);
    // Set before the first step, because the wallet takes its starting balance from the store by
    // then.
    Preferences::SetInt("COINS", c.balance);
    world.Step();
    world.feedback->GetCoinFromPosition(8, {0, 0, 0});
    world.Step(5);
    CoinManager::Instance().SpendCoins(c.spent);
    EXPECT_EQ(world.Shown(), world.Balance() - 8);
    world.Settle();
    EXPECT_EQ(world.Balance(), c.end);
    EXPECT_EQ(world.Shown(), c.end);
  }
}

// A camera at the origin looking along +z, 5 units up and down, over the 540 x 960 screen.
void AddCamera() {
  GameObject& object = CreateObject("Main Camera");
  // The tag is how the effect's world positions find this camera; without a main camera they
  // throw, as a later test shows.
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
  // The orthographic size is half the view's height, so half its width is 5 * 540 / 960 = 2.8125
  // units. The canvas is 1080 x 1920 and local positions count from its centre. A point halfway to
  // the right and top edges is therefore at (540 / 2, 960 / 2) = (270, 480), and the bottom left
  // corner is at (-540, -960). The depths 10 and 3 make no difference under an orthographic
  // camera.
  const float halfWidth = 5 * 540.0f / 960;
  for (const Case& c : {Case{{120, -340, 0}, false, {120, -340, 0}},
                        Case{{0, 0, 10}, true, {0, 0, 0}},  // the screen's centre
                        Case{{halfWidth / 2, 2.5f, 10}, true, {270, 480, 0}},
                        Case{{-halfWidth, -5, 3}, true, {-540, -960, 0}}}) {
    CoinWorld world(5);
    AddCamera();
    world.Step();
    world.feedback->EarnCoinFromPosition(1, c.position, c.isWorldPosition);
    // No step runs between the burst and these reads, so the coin is still at its starting point.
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
  // The exception leaves the call before a pool entry takes off.
  EXPECT_THROW(world.feedback->EarnCoinFromPosition(3, {0, 0, 0}, true), MissingInstanceError);
  EXPECT_TRUE(world.Flying().empty());
}

// ---- the flight ----

TEST(CoinFlight, CoinsGatherOnTheCounterWhereverItIsLaidOut) {
  for (glm::vec2 counterAt : {glm::vec2(-40, -60), glm::vec2(-600, -900)}) {
    CoinWorld world(8);
    // The two positions put the counter in quite different places, so a flight aimed at a fixed
    // point would fail at one of them.
    world.widget->gameObject().GetComponent<RectTransform>()->anchoredPosition = counterAt;
    world.feedback->curve = AnimationCurve::Linear(0, 0, 0.8f, 1);  // aims at the counter from 0.8 on
    world.Step();
    world.feedback->GetCoinFromPosition(8, {-200, -500, 0});
    // Collected before Settle, since landed coins no longer count as flying. The pointers stay
    // good because pool entries are switched off, not destroyed.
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
  // With no scatter, whatever distance remains at the end comes from the curve alone.
  world.feedback->width = 0;
  world.Step();
  const glm::vec2 start(0, -500);
  world.feedback->GetCoinFromPosition(1, {start, 0});
  Transform& coin = *world.Flying().front();
  world.Settle();
  // CentreOf measures from the canvas corner and the coin's local position from the canvas centre,
  // so the centre (540, 960) is subtracted to compare them.
  const glm::vec2 target = CentreOf(*world.destination) - glm::vec2(540, 960);
  const float distance = glm::length(target - start);
  const float miss = glm::length(glm::vec2(InterfacePosition::LocalPosition(coin)) - target);
  EXPECT_GT(miss, 0);
  EXPECT_LT(miss, 0.05f * distance);
}

// A curve held at 0 keeps each coin aimed at its scatter point, so where it lands reveals that
// point. The start has a depth of 50, but the coin must end at depth 0. The bound is the width of
// 300 with a little room for rounding.
TEST(CoinFlight, TheScatterPointLiesWithinWidthOfTheStartOnTheScreenPlane) {
  CoinWorld world(10, CoinWorld::Kind::Plain);
  world.feedback->curve = AnimationCurve::Constant(0, 1, 0);  // aims at the scatter point throughout
  world.Step();
  const glm::vec3 start(100, 200, 50);
  world.feedback->GetCoinFromPosition(10, start);
  std::vector<Transform*> coins = world.Flying();
  ASSERT_EQ(coins.size(), 10u);
  world.Settle();
  std::set<float> spread;
  for (Transform* coin : coins) {
    const glm::vec3 end = coin->localPosition();  // where it was switched off: its scatter point
    EXPECT_NEAR(end.z, 0, 1e-3f);
    EXPECT_LE(glm::length(glm::vec2(end) - glm::vec2(start)), 300.01f);
    spread.insert(end.x);
  }
  EXPECT_GT(spread.size(), 5u);  // each coin scatters its own way
}

// Frames keep their length while game time slows: at a scale of 0.5, the 0.50 s flight takes 1 s,
// or 60 frames. At 0 the coins stay in the air and the counter stays at 225, though the wallet is
// already paid, and the flights finish once the scale is 1 again.
TEST(CoinFlight, FliesOnGameTimeAndHoldsStillWhileTimeStands) {
  struct Case {
    float timeScale;
    uint64_t earliest;
    uint64_t latest;
  };
  for (const Case& c : {Case{1, 30, 31}, Case{0.5f, 60, 61}}) {
    CoinWorld world(1);
    world.Step();
    Time::SetTimeScale(c.timeScale);
    const uint64_t start = Time::frameCount();
    world.feedback->GetCoinFromPosition(1, {0, 0, 0});
    world.Settle();
    ASSERT_EQ(world.counter->frames.size(), 1u);
    EXPECT_GE(world.counter->frames.front() - start, c.earliest) << c.timeScale;
    EXPECT_LE(world.counter->frames.front() - start, c.latest) << c.timeScale;
  }

  CoinWorld world(3);
  world.Step();
  world.feedback->GetCoinFromPosition(3, {0, 0, 0});
  world.Step(10);
  Time::SetTimeScale(0);
  world.Step(120);  // the coin settles on its aim point of the moment, then waits there
  // The same coin is measured before and after the second wait. The first wait lets it settle, so
  // any drift found here is movement while time stands.
  Transform& coin = *world.Flying().front();
  const glm::vec3 held = InterfacePosition::LocalPosition(coin);
  world.Step(120);
  EXPECT_EQ(world.Credited(), 3);  // paid all the same
  EXPECT_EQ(world.Shown(), 225);
  EXPECT_EQ(world.Flying().size(), 3u);
  EXPECT_LT(glm::length(InterfacePosition::LocalPosition(coin) - held), 1e-3f);
  Time::SetTimeScale(1);
  world.Settle();
  EXPECT_EQ(world.Shown(), 228);
}

// Each case removes a different object 10 frames into the flight, well before the first landing.
// The wallet was paid at the start, so it has its 4 coins in each case, and a counter that still
// exists must end on 225 + 4 = 229.
TEST(CoinFlight, CutShortByItsObjectsGoingItEndsQuietlyWithTheCounterShowingTheWallet) {
  enum class Gone { Effect, OneCoin, Counter, EffectAndPool };
  for (const Gone gone : {Gone::Effect, Gone::OneCoin, Gone::Counter, Gone::EffectAndPool}) {
    SCOPED_TRACE(static_cast<int>(gone));
    CoinWorld world(4);
    world.Step();
    world.feedback->GetCoinFromPosition(4, {0, 0, 0});
    world.Step(10);
    // Capture starts here so that the error count covers the removal and what follows it.
    LogCapture log;
    if (gone == Gone::Effect) Destroy(*world.feedback);
    if (gone == Gone::OneCoin) Destroy(world.Flying().front()->gameObject());
    if (gone == Gone::Counter) Destroy(world.widget->gameObject());
    if (gone == Gone::EffectAndPool) Destroy(world.feedback->gameObject());
    // One step is too short for a landing, so a counter at 229 here shows that removing the effect
    // releases the coins still in the air.
    world.Step();
    if (gone == Gone::Effect || gone == Gone::EffectAndPool) EXPECT_EQ(world.Shown(), 229);  // at once
    // Long enough for the coins that are left to land. In the one-coin case, the counter must also
    // make up for the coin that never arrives.
    world.Step(60);
    EXPECT_EQ(world.Credited(), 4);
    // With the counter's object destroyed there is no text to read, so that case rests on the
    // wallet and the error count.
    if (gone != Gone::Counter) EXPECT_EQ(world.Shown(), 229);
    EXPECT_EQ(log.ErrorCount(), 0);
  }
}

}  // namespace
}  // namespace vantle::testing
