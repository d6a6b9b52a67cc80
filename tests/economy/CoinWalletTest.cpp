// The coin wallet and the coin counter.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "CoinFixture.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

// A wallet over a store that already holds the given figures.
struct Wallet {
  // The engine is a member, so it exists before the constructor body stores figures or looks up
  // the wallet. The two raw pointers below own nothing and are used only while it lives.
  Engine engine;
  CoinManager* wallet = nullptr;
  BalanceLog* log = nullptr;

  // The figures have to be stored before the first CoinManager::Instance(), so that the wallet
  // starts from them. The log registers before the test body makes any change, and the frame gives
  // the new components their first update, so what a test finds in `seen` is its own doing.
  explicit Wallet(int32_t coins = 225, int32_t area = 0, int32_t world = 0) {
    Preferences::SetInt("COINS", coins);
    Preferences::SetInt(CoinManager::CoinsEarnedInArea, area);
    Preferences::SetInt(CoinManager::CoinsEarnedInWorld, world);
    // Saving here leaves nothing pending, so a later HasUnsavedChanges() answers for what the test
    // did and not for these three writes.
    Preferences::StoreOf(engine).Save();
    wallet = &CoinManager::Instance();
    log = &CreateObject("Log").AddComponent<BalanceLog>();
    log->Listen();
    engine.Frame(1.0 / 60);
  }
  int32_t Balance() { return wallet->coinCurrency.Value(); }
};

// Nothing is stored beforehand, so 225 and the two zeros are the figures the wallet falls back on.
// The frame runs before the reads, so the missing key also shows that the wallet's first update
// stores no default.
TEST(CoinWallet, AFreshInstallHas225CoinsAndNothingEarned) {
  Engine engine;
  CoinManager& wallet = CoinManager::Instance();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(wallet.coinCurrency.Value(), 225);
  EXPECT_EQ(wallet.CoinEarnedThisArea(), 0);
  EXPECT_EQ(wallet.CoinEarnedThisWorld(), 0);
  EXPECT_FALSE(Preferences::HasKey("COINS"));  // reading writes nothing
}

// A purchase is all or nothing: 49 coins against a price of 50 stay 49, while 50 against 50 leave
// 0. Each case has its own wallet, so exactly one entry is expected in the log, for a refused
// purchase too.
TEST(CoinWallet, SpendingTakesCoinsOnlyWhenTheBalanceCoversThemAndTellsTheListenersEitherWay) {
  struct Case {
    int32_t balance;
    int price;
    int32_t after;
  };
  for (const Case& c : {Case{50, 50, 0}, Case{49, 50, 49}, Case{500, 1, 499}, Case{0, 1, 0}, Case{0, 0, 0}}) {
    Wallet w(c.balance);
    w.wallet->SpendCoins(c.price);
    EXPECT_EQ(w.Balance(), c.after) << c.balance << " - " << c.price;
    EXPECT_EQ(Preferences::GetInt("COINS"), c.after) << c.balance << " - " << c.price;
    // BalanceLog reads the balance when it is called, so an entry equal to `after` means the
    // listeners are told once the balance is already settled.
    EXPECT_EQ(w.log->seen, std::vector<int32_t>{c.after}) << c.balance << " - " << c.price;
  }
}

// The three starting figures differ, so one written in place of another would show. A negative
// amount lowers all three alike: -4 turns 100, 7 and 9 into 96, 3 and 5. Zero changes nothing but
// still tells the listeners once.
TEST(CoinWallet, EarningAddsAnyAmountToTheBalanceAndBothCountersAndStoresThemAtOnce) {
  for (int amount : {3, 0, -4}) {
    Wallet w(100, 7, 9);
    w.wallet->EarnCoins(amount);
    EXPECT_EQ(w.Balance(), 100 + amount) << amount;
    EXPECT_EQ(w.wallet->CoinEarnedThisArea(), 7 + amount) << amount;
    EXPECT_EQ(w.wallet->CoinEarnedThisWorld(), 9 + amount) << amount;
    EXPECT_EQ(Preferences::GetInt("COINS"), 100 + amount) << amount;
    EXPECT_EQ(Preferences::GetInt("CoinsEarnedInArea"), 7 + amount) << amount;
    EXPECT_EQ(Preferences::GetInt("CoinsEarnedInWorld"), 9 + amount) << amount;
    EXPECT_EQ(w.log->seen, std::vector<int32_t>{100 + amount}) << amount;  // told after the change
  }
}

// The wallet does not exist until the lookup in the middle of the test. If it loaded its counters
// only in its first frame, the payment would add to 0 and store 1 over the 7; loaded in time, they
// become 8 and 10.
TEST(CoinWallet, AWalletMadeByALookupAndPaidAtOnceAddsToTheStoredCounters) {
  Engine engine;
  Preferences::SetInt("CoinsEarnedInArea", 7);
  Preferences::SetInt("CoinsEarnedInWorld", 9);
  engine.Frame(1.0 / 60);
  CoinManager::Instance().EarnCoins(1);  // mid-frame, before the new wallet's first frame
  // The wallet's first frame comes after the payment and must neither undo nor repeat it, which is
  // why memory and store are both compared afterwards.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(CoinManager::Instance().CoinEarnedThisArea(), 8);
  EXPECT_EQ(CoinManager::Instance().CoinEarnedThisWorld(), 10);
  EXPECT_EQ(Preferences::GetInt("CoinsEarnedInArea"), 8);
  EXPECT_EQ(Preferences::GetInt("CoinsEarnedInWorld"), 10);
}

// After the setters memory holds 40 and 50 while the store keeps 7 and 9, so a value set this way
// is not persistent by itself.
TEST(CoinWallet, TheCounterPropertiesWriteMemoryOnly) {
  Wallet w(225, 7, 9);
  w.wallet->SetCoinEarnedThisArea(40);
  w.wallet->SetCoinEarnedThisWorld(50);
  EXPECT_EQ(w.wallet->CoinEarnedThisArea(), 40);
  EXPECT_EQ(w.wallet->CoinEarnedThisWorld(), 50);
  EXPECT_EQ(Preferences::GetInt("CoinsEarnedInArea"), 7);
  EXPECT_EQ(Preferences::GetInt("CoinsEarnedInWorld"), 9);
}

TEST(CoinWallet, ResetsSetOnlyTheirOwnFigureAndTellNobody) {
  Wallet w(730, 7, 9);
  w.wallet->ResetEarnedCoinsInArea();
  EXPECT_EQ(w.wallet->CoinEarnedThisArea(), 0);
  // The fallback of -1 tells a stored 0 from a missing key: the reset has to write the zero, not
  // drop the entry.
  EXPECT_EQ(Preferences::GetInt("CoinsEarnedInArea", -1), 0);
  EXPECT_EQ(w.wallet->CoinEarnedThisWorld(), 9);
  EXPECT_EQ(w.Balance(), 730);

  w.wallet->ResetEarnedCoinsInWorld();
  EXPECT_EQ(w.wallet->CoinEarnedThisWorld(), 0);
  EXPECT_EQ(Preferences::GetInt("CoinsEarnedInWorld", -1), 0);
  EXPECT_EQ(w.Balance(), 730);

  w.wallet->ResetCoins();
  EXPECT_EQ(w.Balance(), 100);  // not the fresh-install 225
  EXPECT_EQ(Preferences::GetInt("COINS"), 100);
  // Spending takes 100 to 40, so the second ResetCoins has something to restore. Of all the calls
  // in this test only this one reaches the listeners, which leaves 40 alone in the log after four
  // resets.
  w.wallet->SpendCoins(60);
  w.wallet->ResetCoins();
  EXPECT_EQ(w.Balance(), 100);
  EXPECT_EQ(w.log->seen, std::vector<int32_t>{40});  // only the spending was told
}

// Called without an amount, both methods move 500: 225 becomes 725, then 225 again. The third call
// finds 225 short of 500 and is refused, yet is told, hence the second 225 in the log.
TEST(CoinWallet, TheControlFormsMoveFiveHundredAndOnlyEarningWritesToDisk) {
  Wallet w(225);
  w.wallet->EarnCoins();
  EXPECT_EQ(w.Balance(), 725);
  EXPECT_EQ(w.wallet->CoinEarnedThisArea(), 500);
  // Checked between the two calls, because the spending that follows leaves a change pending and
  // would hide whether the earning had saved its own.
  EXPECT_FALSE(Preferences::StoreOf(w.engine).HasUnsavedChanges());
  w.wallet->SpendCoins();
  EXPECT_EQ(w.Balance(), 225);
  EXPECT_TRUE(Preferences::StoreOf(w.engine).HasUnsavedChanges());  // left to the app's saves
  w.wallet->SpendCoins();
  EXPECT_EQ(w.Balance(), 225);  // not enough
  EXPECT_EQ(w.log->seen, (std::vector<int32_t>{725, 225, 225}));
}

TEST(CoinWallet, TheFiguresStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
  constexpr int32_t most = std::numeric_limits<int32_t>::max();
  constexpr int32_t least = std::numeric_limits<int32_t>::min();
  constexpr int32_t richest = CoinManager::MostCoins;
  struct Case {
    int32_t start;
    int amount;
    int32_t after;
  };
  // The balance keeps to 0..MostCoins.
  for (const Case& c : {Case{richest - 1, 5, richest}, Case{1, -5, 0}, Case{richest, most, richest}}) {
    // The last case adds 2147483647 to a full wallet, a sum beyond 32 bits, so the limit has to be
    // applied without first forming that sum in an int32_t.
    Wallet w(c.start);
    w.wallet->EarnCoins(c.amount);
    EXPECT_EQ(w.Balance(), c.after) << c.start;
    EXPECT_EQ(Preferences::GetInt("COINS"), c.after) << c.start;
  }
  // The earned counters to the 32-bit range.
  for (const Case& c : {Case{most - 1, 5, most}, Case{least + 1, -5, least}, Case{most, most, most}}) {
    // Unlike the balance, the earned counters may be negative and stop only at the type's own
    // ends: least + 1 with -5 gives least. The balance starts at 225 here and keeps to its own
    // limits, so the counters must not be derived from it.
    Wallet w(225, c.start, c.start);
    w.wallet->EarnCoins(c.amount);
    EXPECT_EQ(w.wallet->CoinEarnedThisArea(), c.after) << c.start;
    EXPECT_EQ(w.wallet->CoinEarnedThisWorld(), c.after) << c.start;
  }
  Wallet w(richest);
  // The lowest int has no positive counterpart in 32 bits, so negating this price in an int would
  // overflow.
  w.wallet->SpendCoins(least);  // a negative price pays, up to the top
  EXPECT_EQ(w.Balance(), richest);
}

// The store is outside input: a balance beyond what the counter shows, or below nothing.
TEST(CoinWallet, AStoredBalanceOutsideItsRangeIsBroughtIntoItAndLogged) {
  struct Case {
    int32_t stored;
    int32_t read;
  };
  for (const Case& c : {Case{std::numeric_limits<int32_t>::max(), CoinManager::MostCoins}, Case{-40, 0},
                        Case{std::numeric_limits<int32_t>::min(), 0}}) {
    // The capture has to open before the wallet is built, since the error is logged as the stored
    // balance is read.
    LogCapture capture;
    Wallet w(c.stored);
    EXPECT_EQ(w.Balance(), c.read) << c.stored;
    EXPECT_TRUE(capture.HasError("The stored COINS of " + std::to_string(c.stored) + " is outside"))
        << c.stored;
    // One more coin shows that later sums start from the corrected balance: a stored -40 gives 1,
    // not -39, and one already at the top stays there.
    w.wallet->EarnCoins(1);
    EXPECT_EQ(w.Balance(), std::min(c.read + 1, CoinManager::MostCoins)) << c.stored;
  }
}

// Text under a number's key falls back to each figure's own default, 225 for the balance and 0 for
// the counter. Both are stored, and the capture opened, before the wallet is first looked up.
TEST(CoinWallet, AStoredBalanceThatIsNoNumberReadsAsTheFreshInstallsAndIsLogged) {
  Engine engine;
  Preferences::SetString("COINS", "abc");
  Preferences::SetString(CoinManager::CoinsEarnedInArea, "x");
  LogCapture capture;
  EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 225);
  EXPECT_EQ(CoinManager::Instance().CoinEarnedThisArea(), 0);
  EXPECT_TRUE(capture.HasError("The stored COINS is not a number; using 225"));
  EXPECT_TRUE(capture.HasError("The stored CoinsEarnedInArea is not a number"));
}

// The call credits the 3 coins itself and sends 3 of the pool's 20 into the air. The balance is
// compared again after they land, because a landing that also credited would make it 6.
TEST(CoinWallet, PayingFromAPositionCreditsAtOnceWhileTheCoinsFlyAndNeedsTheEffect) {
  CoinWorld world(20);
  world.Step();
  CoinManager::Instance().EarnCoinFromPosition(3, {0, -200, 0}, false);
  EXPECT_EQ(world.Credited(), 3);
  EXPECT_EQ(CoinManager::Instance().CoinEarnedThisWorld(), 3);
  EXPECT_EQ(world.Flying().size(), 3u);
  world.Settle();
  EXPECT_EQ(world.Credited(), 3);

  Destroy(world.feedback->gameObject());
  world.Step();
  // Without the effect the call throws before it credits anything: the balance still shows the
  // first 3 coins only.
  EXPECT_THROW(CoinManager::Instance().EarnCoinFromPosition(3, {0, 0, 0}, false), MissingInstanceError);
  EXPECT_EQ(world.Credited(), 3);
}

// ---- the counter ----

TEST(CoinWidget, ShowsTheBalanceAsPlainDigitsBeforeItsFirstFrame) {
  struct Case {
    int32_t balance;
    const char* text;
  };
  // A stored balance outside 0..MostCoins shows as the nearer end.
  for (const Case& c :
       {Case{1250, "1250"}, Case{0, "0"}, Case{99999, "99999"}, Case{-5, "0"}, Case{1000000, "99999"}}) {
    // CoinWorld already looks the wallet up to register its log, and the balance is stored after
    // that. The label must still show it after one step, so the wallet cannot fix its balance on
    // creation.
    CoinWorld world;
    Preferences::SetInt("COINS", c.balance);
    world.Step();
    EXPECT_EQ(world.label->text, c.text) << c.balance;
  }
}

// Throws from its handler, to show that one failing listener does not keep those registered after
// it from being told.
class Broken : public Component {
 public:
  void Fail() { throw std::runtime_error("listener broke"); }
};

TEST(CoinWidget, EveryChangeRefreshesTheCounterAndRestartsItsPulse) {
  CoinWorld world;
  Broken& broken = CreateObject("Broken").AddComponent<Broken>();
  CoinManager::Instance().onCoinChange.Register(broken, &Broken::Fail);  // before the counter
  LogCapture capture;
  // Thirty frames are 0.5 s, longer than the pulse of 0.3 s, so the restart below is seen from a
  // finished animation.
  world.Step(30);
  ASSERT_FALSE(world.pulse->IsPlaying());  // the first pulse is over
  ASSERT_FLOAT_EQ(world.pulse->progress(), 1);

  CoinManager::Instance().SpendCoins(1000);  // refused, still shown
  EXPECT_EQ(world.label->text, "225");
  EXPECT_TRUE(world.pulse->IsPlaying());
  EXPECT_FLOAT_EQ(world.pulse->progress(), 0);

  // Five frames are about 0.08 s, so the pulse is still under way when the next change comes;
  // progress 0 then proves a restart in mid-play.
  world.Step(5);
  CoinManager::Instance().EarnCoins(1025);
  EXPECT_EQ(world.label->text, "1250");
  EXPECT_FLOAT_EQ(world.pulse->progress(), 0);  // restarted from the start, not resumed
  EXPECT_TRUE(capture.HasError("listener broke"));
}

// The animation is optional: it is cleared before the first step, and the change must still reach
// the label, 225 + 5 = 230.
TEST(CoinWidget, ACounterWithoutAPulseStillCounts) {
  CoinWorld world;
  world.widget->scaleAnimation = nullptr;
  world.Step();
  CoinManager::Instance().EarnCoins(5);
  EXPECT_EQ(world.label->text, "230");
}

// The label shows the balance less the coins held back. After the credit that is 228 - 3 = 225, so
// nothing moves and nobody is told. One landing gives 226, and ShowTotal releases the last two at
// once for 228.
TEST(CoinWidget, ShowsTheWalletLessTheCoinsHeldBackAndTellsOnlyRealMoves) {
  CoinWorld world;
  world.Step();
  world.widget->HoldBack(3);
  CoinManager::Instance().EarnCoins(3);  // held back before the credit: the count stays
  EXPECT_EQ(world.label->text, "225");
  EXPECT_EQ(world.counter->seen, std::vector<int>{});
  world.widget->Land();
  EXPECT_EQ(world.label->text, "226");
  world.widget->ShowTotal();
  EXPECT_EQ(world.label->text, "228");
  // The held amount never drops below zero. Were these two calls counted, the label would climb
  // above the 228 coins in the wallet.
  world.widget->Land();  // nothing held back any more
  world.widget->HoldBack(-4);
  EXPECT_EQ(world.label->text, "228");
  EXPECT_EQ(world.counter->seen, (std::vector<int>{226, 228}));

  world.widget->HoldBack(500);  // more than the wallet holds: the counter stops at 0
  CoinManager::Instance().SpendCoins(1);
  EXPECT_EQ(world.label->text, "0");
}

}  // namespace
}  // namespace vantle::testing
