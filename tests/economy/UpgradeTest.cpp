// Upgrades: the stored level and its table, buying with the wallet, and the popup's rows.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "ObjectTree.h"
#include "economy/CoinManager.h"
#include "economy/UpgradeOption.h"
#include "flow/VantleController.h"
#include "platform/interface/Input.h"
#include "platform/store/Preferences.h"
#include "ui/UpgradePopup.h"

namespace vantle::testing {
namespace {

// A level is an index into `levels`, so their order matters. The name is also part of the
// preference key and of the log messages.
std::shared_ptr<UpgradeConfigData> Table(const std::string& name, std::vector<UpgradeConfig> levels) {
  auto table = std::make_shared<UpgradeConfigData>();
  table->name = name;
  table->icon = "upgrade-" + name;
  table->upgrade = std::move(levels);
  return table;
}

// The key is the id followed by the table's name: the default "U" with "Speed" gives "USpeed".
// Tests that need a stored level write it before calling this.
std::shared_ptr<UpgradeOption> Option(std::shared_ptr<UpgradeConfigData> table, const std::string& id = "U") {
  auto option = std::make_shared<UpgradeOption>(std::move(table));
  option->Init(id);
  return option;
}

// Each row is a value and the price of reaching it. At level 0 the value is 1 and the next
// purchase costs the second row's 50, so the first row's price is not charged; buying everything
// takes 50 + 120.
const std::vector<UpgradeConfig> kThreeLevels{{1, 0}, {2, 50}, {3, 120}};

// Id "A" and name "B" share the key "AB". With nothing stored the option is at level 0; the stored
// 7 is read by a second option and becomes 2, the last index of three rows, whose value is 3.
TEST(UpgradeOption, TheLevelIsStoredUnderIdAndNameAndItsValueComesFromTheTable) {
  Engine engine;
  auto option = Option(Table("B", kThreeLevels), "A");
  EXPECT_EQ(option->GetLevel(), 0);
  EXPECT_EQ(option->GetValue(), 1);
  EXPECT_EQ(option->GetPrice(), 50);
  Preferences::SetInt("AB", 7);  // past the table
  auto reread = Option(Table("B", kThreeLevels), "A");
  EXPECT_EQ(reread->GetLevel(), 2) << "past the table: its last level";
  EXPECT_EQ(reread->GetValue(), 3);
  EXPECT_FALSE(reread->HasUpgrade());
}

// The store is outside input: each stored level reads within the table, logged, and the
// next purchase costs the price of the level after the one it reads as.
TEST(UpgradeOption, AStoredLevelOutsideTheTableReadsAsItsNearerEndAndTheNextLevelCostsItsPrice) {
  struct Case {
    const char* name;
    std::function<void()> store;  // writes "USpeed"
    int level;                    // as it reads
    int price;                    // of the next purchase
    const char* logged;           // "" when nothing is
  };
  // The table's levels are 0..2. At level 2 there is no next row, and the price reads as the
  // largest int, which no balance can reach.
  const Case cases[] = {
      {"-5", [] { Preferences::SetInt("USpeed", -5); }, 0, 50,
       "The stored USpeed of -5 is outside 0..2; using 0"},
      {"lowest", [] { Preferences::SetInt("USpeed", std::numeric_limits<int32_t>::min()); }, 0, 50,
       "The stored USpeed of -2147483648 is outside 0..2; using 0"},
      {"past", [] { Preferences::SetInt("USpeed", 3); }, 2, std::numeric_limits<int>::max(),
       "The stored USpeed of 3 is outside 0..2; using 2"},
      {"text", [] { Preferences::SetString("USpeed", "two"); }, 0, 50,
       "The stored USpeed is not a number; using 0"},
      {"in range", [] { Preferences::SetInt("USpeed", 1); }, 1, 120, ""},
  };
  for (const Case& c : cases) {
    Engine engine;
    // The controller has to exist for a purchase to cost anything, and 200 coins cover either
    // price in the table, so only the last level is out of reach.
    CreateObject("Flow").AddComponent<VantleController>();
    CoinManager::Instance().coinCurrency.SetValue(200);
    c.store();
    // Opened after the store is written and before the option is made, so the count covers what
    // reading the level and its price logs.
    LogCapture log;
    auto option = Option(Table("Speed", kThreeLevels));
    EXPECT_EQ(option->GetLevel(), c.level) << c.name;
    EXPECT_EQ(option->GetPrice(), c.price) << c.name;
    // The first character of "" is the terminating zero, so `*c.logged` is false for the case that
    // expects no error.
    EXPECT_EQ(log.ErrorCount(), *c.logged ? 1 : 0) << c.name;
    if (*c.logged) EXPECT_TRUE(log.HasError(c.logged)) << c.name;
    // The purchase goes on from the level as read: -5 counts as 0, costs 50, leaves 150 and gives
    // level 1. At the top the wallet and the level both stay as they were.
    option->Upgrade();
    const bool bought = c.price <= 200;
    EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), bought ? 200 - c.price : 200) << c.name;
    EXPECT_EQ(option->GetLevel(), bought ? c.level + 1 : c.level) << c.name;
    if (bought) {
      // The purchase also replaces the bad figure in the store: -5 becomes 1, so the next read is
      // within the table.
      EXPECT_EQ(Preferences::GetInt("USpeed"), c.level + 1) << c.name;
      EXPECT_TRUE(log.HasInfo("UPGRADING Speed TO LEVEL " + std::to_string(c.level + 1))) << c.name;
    }
  }
}

// Content keeps prices at 1 or more; a table that slipped past it still never pays the
// player nor gives a level away.
TEST(UpgradeOption, APriceBelowOneCostsOneCoin) {
  // Both prices are raised to 1, so 10 coins become 9. Taken as it stands, -100 would add coins
  // and 0 would cost nothing.
  for (const int price : {-100, 0}) {
    Engine engine;
    CreateObject("Flow").AddComponent<VantleController>();
    CoinManager& wallet = CoinManager::Instance();
    wallet.coinCurrency.SetValue(10);
    auto option = Option(Table("Speed", {{1, 0}, {2, price}}));
    EXPECT_EQ(option->GetPrice(), 1) << price;
    option->Upgrade();
    EXPECT_EQ(option->GetLevel(), 1) << price;
    EXPECT_EQ(wallet.coinCurrency.Value(), 9) << price;
    wallet.coinCurrency.SetValue(0);
    // The first purchase stored level 1, so the level is put back before a second option reads it;
    // otherwise it would start at the last level and refuse for that reason, not for the empty
    // wallet.
    Preferences::SetInt("USpeed", 0);
    auto broke = Option(Table("Speed", {{1, 0}, {2, price}}));
    broke->Upgrade();
    EXPECT_EQ(broke->GetLevel(), 0) << "an empty wallet buys nothing, " << price;
  }
}

TEST(UpgradeOption, WithAControllerAPurchaseCostsItsPriceAndAShortWalletBuysNothing) {
  Engine engine;
  CreateObject("Flow").AddComponent<VantleController>();
  CoinManager& wallet = CoinManager::Instance();
  wallet.coinCurrency.SetValue(49);
  auto option = Option(Table("Speed", kThreeLevels));
  int fired = 0;
  // Counts through a pointer to the test's own variable. The handler takes the two arguments that
  // onUpgradeOption passes on.
  struct Listener : Component {
    void Heard(std::string, int) { ++*count; }
    int* count = nullptr;
  };
  auto& listener = CreateObject("Listener").AddComponent<Listener>();
  listener.count = &fired;
  option->onUpgradeOption.Register(listener, &Listener::Heard);
  // One coin short of 50: the level stays and the option's listeners hear nothing, unlike those of
  // the wallet, which are told of a refused SpendCoins.
  option->Upgrade();
  EXPECT_EQ(option->GetLevel(), 0);
  EXPECT_EQ(fired, 0);
  wallet.coinCurrency.SetValue(50);  // exactly the price
  option->Upgrade();
  EXPECT_EQ(option->GetLevel(), 1);
  EXPECT_EQ(wallet.coinCurrency.Value(), 0);
  EXPECT_EQ(fired, 1);
}

// With no VantleController the wallet is not consulted: 10 coins would not cover the first price
// of 50, yet both levels are bought and the 10 remain. Four calls for two levels show that the
// surplus ones do nothing.
TEST(UpgradeOption, WithoutAControllerAPurchaseIsFreeAndTheLastLevelIsNeverPassed) {
  Engine engine;
  CoinManager::Instance().coinCurrency.SetValue(10);
  auto option = Option(Table("Speed", kThreeLevels));
  for (int i = 0; i < 4; ++i) option->Upgrade();
  EXPECT_EQ(option->GetLevel(), 2);
  EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 10);
}

// A popup with three wired rows under a controller, so purchases cost coins. `rows` keeps the same
// order as the popup's own entries, so an index means the same row in both.
struct Shop {
  Engine engine;
  UpgradePopup* popup = nullptr;
  std::vector<UpgradePopupEntry*> rows;
  Shop() {
    CreateObject("Flow").AddComponent<VantleController>();
    GameObject& root = CreateObject("Upgrades");
    popup = &root.AddComponent<UpgradePopup>();
    for (int i = 0; i < 3; ++i) {
      GameObject& row = Child("Row " + std::to_string(i), root);
      auto& entry = row.AddComponent<UpgradePopupEntry>();
      entry.description = Ref<TextLabel>(&Child("Name", row).AddComponent<TextLabel>());
      entry.value = Ref<TextLabel>(&Child("Price", row).AddComponent<TextLabel>());
      entry.button = Ref<Button>(&Child("Buy", row).AddComponent<Button>());
      popup->entries.emplace_back(&entry);
      rows.push_back(&entry);
    }
  }
  // Hidden rows are skipped, so the result is the list as a player sees it, from top to bottom,
  // each as the description and the price.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const UpgradePopupEntry* row : rows)
      if (row->gameObject().activeSelf()) names.push_back(row->description->text + " " + row->value->text);
    return names;
  }
  void Step() {
    // Input begins its frame before the engine runs its own, so a stick position set by the test
    // belongs to the frame in which the popup updates.
    Input::BeginFrame();
    engine.Frame(1.0 / 60);
  }
};

// The label counts levels from one and shows the current level, while the price is that of the
// next: Cap at index 1 reads "Lv.2 60". Single has one row and so nothing to buy; Speed takes the
// second row and the third stays hidden.
TEST(UpgradePopup, ListsUpgradesWithANextLevelAndABoughtOutOneMakesRoom) {
  Shop shop;
  CoinManager::Instance().coinCurrency.SetValue(200);
  Preferences::SetInt("UCap", 1);
  auto cap = Option(Table("Cap", {{1, 0}, {2, 30}, {3, 60}}));  // at level 1 of 3
  auto single = Option(Table("Single", {{1, 0}}));              // never has a next level
  auto speed = Option(Table("Speed", kThreeLevels));
  shop.popup->Show({cap, single, speed});
  EXPECT_TRUE(shop.popup->isOpen);
  EXPECT_EQ(shop.Shown(), (std::vector<std::string>{"Cap Lv.2 60", "Speed Lv.1 50"}));

  // The click pays 60 of the 200 coins and puts Cap at its last level. The popup fills its rows
  // again by itself, without another Show.
  shop.rows[0]->button->Click();  // buys Cap's last level
  EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 140);
  EXPECT_EQ(shop.Shown(), (std::vector<std::string>{"Speed Lv.1 50"})) << "the rows below move up";

  // Showing the list again applies the new balance. Speed is now in the first row, and 49 coins
  // are one short of its 50.
  CoinManager::Instance().coinCurrency.SetValue(49);
  shop.popup->Show({cap, single, speed});
  EXPECT_FALSE(shop.rows[0]->button->interactable) << "a short wallet greys the button";
}

TEST(UpgradePopup, ThePushOfTheStickPastHalfItsRangeClosesIt) {
  Shop shop;
  auto speed = Option(Table("Speed", kThreeLevels));
  shop.popup->Show({speed});
  Input::SetStick({0, 0.5f});  // exactly half: not past it
  shop.Step();
  EXPECT_TRUE(shop.popup->isOpen);
  // Neither axis passes 0.5 here, but the length of the push, the root of 0.16 + 0.16, does: the
  // limit applies to the length, so a diagonal push closes it too.
  Input::SetStick({0.4f, 0.4f});  // about 0.57
  shop.Step();
  EXPECT_FALSE(shop.popup->isOpen);
  // The option can outlive the time its popup is open, so a listener left behind would still be
  // called by later purchases, and showing it again could add another.
  EXPECT_EQ(speed->onUpgradeOption.size(), 0u) << "a closed popup no longer listens";
}

}  // namespace
}  // namespace vantle::testing
