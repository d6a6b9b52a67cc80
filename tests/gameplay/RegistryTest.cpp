// The army registry: its nearest-object queries with their tie rules, and the win check.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ArmyFixture.h"
#include "flow/LevelManager.h"
#include "flow/VantleController.h"
#include "platform/services/Analytics.h"
#include "ui/InGameScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle::testing {
namespace {

// Stations `count` soldiers at an owned building.
void Station(Building& building, int count) {
  // A count of 0 stations nobody, which the random layouts further down can draw. The tests read
  // the result back through instantiatedPrefab, its size being the stationed number.
  for (int i = 0; i < count; ++i) building.CreateSoldier();
}

// Only the stationed number ranks the leader's own buildings: 1 at distance 40 beats 3 at distance
// 2. Between the two that hold 1, at 40 and 50, the one made first wins.
TEST(FindClosestSoldier, FetchesFromTheOwnBuildingWithFewestStationedWhereverItIs) {
  ArmyWorld w;
  Player& leader = w.MakeLeader({0, 0, 0}, Colors::RED);
  Building& nearWithThree = w.MakeBuilding({2, 0, 0}, Colors::RED);
  Building& farWithOne = w.MakeBuilding({40, 0, 0}, Colors::RED);
  Building& farWithOneToo = w.MakeBuilding({50, 0, 0}, Colors::RED);
  // This one and the empty red one hold 0 soldiers, fewer than any other, so a plain minimum would
  // pick them. The colour test must drop the first and the emptiness test the second.
  Building& enemyWithNone = w.MakeBuilding({1, 0, 0}, Colors::BLUE);
  Building& ownEmpty = w.MakeBuilding({1, 0, 1}, Colors::RED);
  // At 0.5 it is the nearest soldier of all, but loose neutral soldiers count only when no own
  // building has one stationed.
  w.MakeSoldier({0.5f, 0, 0});  // a neutral soldier right beside it
  Station(nearWithThree, 3);
  Station(farWithOne, 1);
  Station(farWithOneToo, 1);
  (void)enemyWithNone, (void)ownEmpty;
  EXPECT_EQ(w.registry->FindClosestSoldier(leader), farWithOne.instantiatedPrefab[0].Get());
}

TEST(FindClosestSoldier, WithNothingStationedTakesTheNearestNeutralSoldierFirstOnTies) {
  ArmyWorld w;
  Player& leader = w.MakeLeader({0, 0, 0}, Colors::RED);
  // With no building and no soldier the query answers null, so callers have to expect that.
  EXPECT_EQ(w.registry->FindClosestSoldier(leader), nullptr);
  // Own but empty, so it offers nobody and the search falls through to the loose soldiers.
  w.MakeBuilding({3, 0, 0}, Colors::RED);
  // The blue soldier at 1 is nearest but not neutral, and the neutral one at 6 is made first but
  // lies farther off. Neither colour-blind nor first-made picking would pass.
  w.MakeSoldier({1, 0, 0}, Colors::BLUE);
  w.MakeSoldier({6, 0, 0});
  // This and the next soldier both stand at distance 4; the earlier one in the registry must win.
  Soldier& tiedFirst = w.MakeSoldier({0, 0, 4});
  w.MakeSoldier({4, 0, 0});
  EXPECT_EQ(w.registry->FindClosestSoldier(leader), &tiedFirst);
}

// A building qualifies when it is neutral and its health is at most the army's size. Size 2
// reaches only the health 0 one at distance 9; size 3 adds the pair at distance 2, where the first
// made wins; size 5 still falls short of health 6 and size 6 takes it. Size -1 is below even
// health 0, so nothing is found.
TEST(FindClosestBuilding, TakesTheNearestNeutralOneAnArmyOfThatSizeCanTake) {
  struct Case {
    int32_t count;
    int expected;  // index in the layout, -1 for none
  };
  // Health by distance: 0 at 9, 3 at 2, 3 at -2 (a tie), 6 at 1; a red one of health 0 at 0.5.
  for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{5, 1}, Case{6, 3}, Case{-1, -1}}) {
    // A new world for each case, as buildings left from the case before would join the search.
    ArmyWorld w;
    // The order of this list is also the order of creation, which settles the tie between indices
    // 1 and 2.
    std::vector<Building*> layout = {
        &w.MakeBuilding({9, 0, 0}, Colors::NEUTRAL, 0), &w.MakeBuilding({2, 0, 0}, Colors::NEUTRAL, 3),
        &w.MakeBuilding({-2, 0, 0}, Colors::NEUTRAL, 3), &w.MakeBuilding({1, 0, 0}, Colors::NEUTRAL, 6),
        &w.MakeBuilding({0.5f, 0, 0}, Colors::RED, 0)};
    Building* found = w.registry->FindClosestBuilding({0, 0, 0}, c.count);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : layout[static_cast<size_t>(c.expected)]) << c.count;
  }
}

// An equal number is enough. Size 0 takes the empty neutral building at 3. Size 1 could also take
// the blue one at 4, but the neutral one is nearer. Size 2 matches the 2 stationed in the red
// building at 1, now the nearest that qualifies.
TEST(FindClosestBuildingEnemy, TakesNeutralAndEnemyBuildingsTheArmyOutnumbers) {
  struct Case {
    int32_t count;
    int expected;
  };
  // Stationed: a red building with 2 at 1, a neutral one at 3, a blue one with 1 at 4; the
  // searcher's own (yellow) building is nearest of all.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 0}}) {
    ArmyWorld w;
    std::vector<Building*> layout = {
        &w.MakeBuilding({1, 0, 0}, Colors::RED), &w.MakeBuilding({0, 0, 3}, Colors::NEUTRAL),
        &w.MakeBuilding({-4, 0, 0}, Colors::BLUE), &w.MakeBuilding({0.2f, 0, 0}, Colors::YELLOW)};
    // The yellow building stays empty at 0.2, so nothing but its colour keeps it from winning.
    Station(*layout[0], 2);
    Station(*layout[2], 1);
    Building* found = w.registry->FindClosestBuildingEnemy({0, 0, 0}, c.count, Colors::YELLOW);
    EXPECT_EQ(found, layout[static_cast<size_t>(c.expected)]) << c.count;
  }
}

// The building at distance 1 would qualify both times; what changes the answer is one soldier
// existing, here a green one 30 away that belongs to neither side of the search.
TEST(FindClosestBuildingEnemy, FindsNothingWhileTheLevelHoldsNoSoldier) {
  ArmyWorld w;
  w.MakeBuilding({1, 0, 0});
  EXPECT_EQ(w.registry->FindClosestBuildingEnemy({0, 0, 0}, 10, Colors::RED), nullptr);
  w.MakeSoldier({30, 0, 0}, Colors::GREEN);
  EXPECT_NE(w.registry->FindClosestBuildingEnemy({0, 0, 0}, 10, Colors::RED), nullptr);
}

// The queries as first written: every candidate, a stable sort by key, the first taken.
template <typename T, typename Accept, typename Key>
T* SortedFirst(const std::vector<Ref<T>>& list, Accept accept, Key key) {
  // Candidates are gathered in list order, so the stable sort leaves equal keys in that order and
  // the front is the earliest entry with the smallest key. That is the tie rule the registry's
  // queries are held to.
  std::vector<T*> candidates;
  for (const Ref<T>& entry : list)
    if (accept(*entry)) candidates.push_back(entry.Get());
  std::stable_sort(candidates.begin(), candidates.end(), [&](T* a, T* b) { return key(*a) < key(*b); });
  return candidates.empty() ? nullptr : candidates.front();
}

TEST(RegistryQueries, OnePassGivesWhatAStableSortGivesOnCrowdedTiedLayouts) {
  // A fixed seed, so a failing layout comes back on the next run.
  std::mt19937 random(7);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Coordinates run from -3 to 3, so 12 buildings and 20 soldiers share 49 spots and some even
  // coincide.
  const auto spot = [&] { return glm::vec3(pick(7) - 3, 0, pick(7) - 3); };  // a grid: many equal distances
  for (int layout = 0; layout < 40; ++layout) {
    ArmyWorld w;
    for (int i = 0; i < 12; ++i) {
      Building& b = w.MakeBuilding(spot(), kTeams[pick(3)], pick(4), 3);
      // Neutral buildings stay empty, so the enemy query can take them at any army size drawn
      // here.
      if (b.currentColor != Colors::NEUTRAL) Station(b, pick(4));
    }
    // These also keep the enemy query from answering null for want of soldiers, a rule the sorted
    // reference does not model.
    for (int i = 0; i < 20; ++i) w.MakeSoldier(spot(), kTeams[pick(2)]);
    Player& leader = w.MakeLeader(spot(), Colors::BLUE);
    const glm::vec3 from = spot();
    // From 0 to 3, the same range as the healths and stationed numbers above, so the limit cuts
    // through the candidates instead of admitting all or none.
    const int32_t count = pick(4);
    const auto distance = [&](const auto& object) {
      return glm::distance(object.transform().position(), from);
    };
    const auto& buildings = w.registry->buildings;

    EXPECT_EQ(
        w.registry->FindClosestBuilding(from, count),
        SortedFirst(
            buildings,
            [&](const Building& b) { return b.currentColor == Colors::NEUTRAL && b.currentHealth <= count; },
            distance));
    EXPECT_EQ(w.registry->FindClosestBuildingEnemy(from, count, Colors::RED),
              SortedFirst(
                  buildings,
                  [&](const Building& b) {
                    // The cast is sound because count is never negative here; a negative one would
                    // turn into a huge unsigned limit.
                    return b.currentColor != Colors::RED &&
                           b.instantiatedPrefab.size() <= static_cast<size_t>(count);
                  },
                  distance));
    // The key is the stationed number and not the distance, so equal numbers fall back to registry
    // order.
    const Building* own = SortedFirst(
        buildings,
        [](const Building& b) { return b.currentColor == Colors::BLUE && !b.instantiatedPrefab.empty(); },
        [](const Building& b) { return b.instantiatedPrefab.size(); });
    // Measured from the leader, not from `from`, since this query takes the leader itself.
    const auto fromLeader = [&](const Soldier& s) {
      return glm::distance(s.transform().position(), leader.transform().position());
    };
    // A stationed soldier wins over any loose one; the soldiers list is searched only when no blue
    // building holds somebody.
    Soldier* expected =
        own ? own->instantiatedPrefab[0].Get()
            : SortedFirst(
                  w.registry->soldiers, [](const Soldier& s) { return s.currentColor == Colors::NEUTRAL; },
                  fromLeader);
    EXPECT_EQ(w.registry->FindClosestSoldier(leader), expected) << layout;
  }
}

// A level with its registry, two computer leaders with a building each, and optionally the
// game-flow controller with the in-game and victory screens, play under way.
struct WinCheck {
  // Must stay the first member: the references below are initialised in declaration order through
  // it.
  ArmyWorld w;
  EnemyAI& red = w.MakeLeader<EnemyAI>({10, 0, 0}, Colors::RED);
  EnemyAI& green = w.MakeLeader<EnemyAI>({-10, 0, 0}, Colors::GREEN);
  Building& redBase = w.MakeBuilding({12, 0, 0}, Colors::RED, 1, 0);
  Building& greenBase = w.MakeBuilding({-12, 0, 0}, Colors::GREEN, 1, 0);
  VantleController* controller = nullptr;
  UiWindow* menu = nullptr;  // stands for any screen but the in-game one

  explicit WinCheck(bool withController) {
    // The order, red then green, decides who is beaten first when both qualify in the same frame.
    w.registry->enemyAis = {Ref<EnemyAI>(red), Ref<EnemyAI>(green)};
    w.registry->gamestarted = true;
    if (withController) MakeController();
    w.Step();
  }
  void MakeController() {
    GameObject& root = CreateObject("Screens");
    menu = &Child("Menu", root).AddComponent<UiWindow>();
    Child("InGame", root).AddComponent<InGameScreen>();
    Child("Victory", root).AddComponent<VictoryScreen>();
    controller = &root.AddComponent<VantleController>();
    w.Step();
    UiWindow::Show<InGameScreen>();
  }
  // Both leaders lose their last building at once.
  void BeatBoth() {
    // The conquest is called directly, so the owner changes at once without a walk or a fight.
    redBase.ConquerBuilding(w.MakeSoldier({12, 0, 2}, Colors::BLUE));
    greenBase.ConquerBuilding(w.MakeSoldier({-12, 0, 2}, Colors::BLUE));
  }
  bool Victorious() const {
    // Without a controller this is false, so it can be asked of either kind of set-up.
    return controller && dynamic_cast<VictoryScreen*>(controller->currentScreen.Get());
  }
  // Counts every reported completion instead of noting that one came, so a victory declared twice
  // shows up as 2.
  size_t Completions() {
    size_t completions = 0;
    for (const ProgressionEvent& event : w.engine.Service<AnalyticsService>().events())
      completions += event.status == ProgressionStatus::Complete;
    return completions;
  }
};

// The stalemate clock: 30 s of play without a change of owner or a beaten leader, counted
// from the level's start, also for a level loaded while play already runs (a retry).
TEST(Stalemate, ComesAfterHalfAMinuteWithoutProgressCountedFromTheLevelsStart) {
  ArmyWorld w;
  w.Step(40 * 60);
  EXPECT_TRUE(w.registry->Stalemate());
  // The old registry goes while the engine's clock keeps its 40 seconds, which is what a retry
  // looks like to the new one.
  Destroy(w.registry->gameObject());
  w.registry = &CreateObject("Registry Again").AddComponent<AiManager>();
  w.Step();
  EXPECT_FALSE(w.registry->Stalemate()) << "the clock ran from the game's start, not the level's";
  w.Step(29 * 60);
  // From here 29 seconds pass, 58 since the start, and there is no stalemate; 2 more make 31 since
  // the progress and there is one.
  w.registry->NoteProgress();
  w.Step(29 * 60);
  EXPECT_FALSE(w.registry->Stalemate());
  w.Step(2 * 60);
  EXPECT_TRUE(w.registry->Stalemate());
}

// Either possession is enough: red is left with one soldier and no building, green with a building
// and no soldier, and both stay registered.
TEST(CheckWin, ALeaderWithSoldiersOrABuildingOfItsColourIsNotBeaten) {
  WinCheck c(false);
  Soldier& last = c.w.Recruit(c.red, {10, 0, 1});
  c.redBase.ConquerBuilding(c.w.MakeSoldier({12, 0, 2}, Colors::BLUE));  // red keeps a soldier
  c.w.Step(3);
  EXPECT_EQ(c.w.registry->enemyAis.size(), 2u);
  // Its last soldier runs into a building: no longer in its army, so it is beaten.
  last.EngageBuilding(c.greenBase);
  c.w.Step();
  // An assertion, because the next line reads entry 0.
  ASSERT_EQ(c.w.registry->enemyAis.size(), 1u);
  EXPECT_EQ(c.w.registry->enemyAis[0].Get(), &c.green);
  EXPECT_FALSE(c.red.enabled());
}

TEST(CheckWin, BeatsOneLeaderPerFrameInRegistryOrderAndDeclaresVictoryOnce) {
  WinCheck c(true);
  // Taken before the victory, since only the rise by one is of interest and not the number itself.
  const int32_t level = LevelManager::Instance().Level();
  // Turned away so that the reset can be seen: at 45 degrees the dot product below would be cos
  // 22.5, about 0.924, not 1.
  c.red.transform().SetEulerAngles({0, 45, 0});
  c.BeatBoth();
  c.w.Step();
  ASSERT_EQ(c.w.registry->enemyAis.size(), 1u);
  EXPECT_EQ(c.w.registry->enemyAis[0].Get(), &c.green);
  EXPECT_FALSE(c.red.enabled());
  EXPECT_TRUE(c.red.flag->gameObject().activeSelf());
  EXPECT_FALSE(c.red.label->transform().parent()->gameObject().activeSelf());
  EXPECT_TRUE(c.red.animator->GetBool("Lose"));
  EXPECT_NEAR(glm::dot(c.red.transform().rotation(), glm::quat(1, 0, 0, 0)), 1, 1e-6f);
  EXPECT_FALSE(c.Victorious());

  c.w.Step();
  EXPECT_TRUE(c.w.registry->enemyAis.empty());
  EXPECT_FALSE(c.green.enabled());
  EXPECT_TRUE(c.Victorious());
  // The list is now empty, so further frames and a direct call both meet the winning condition
  // again and must report nothing new.
  c.w.Step(10);
  c.w.registry->CheckWin();
  EXPECT_EQ(c.Completions(), 1u);
  EXPECT_EQ(LevelManager::Instance().Level(), level + 1);
}

// The first round has a controller showing another screen; the second has none and only
// gamestarted is off. As leaders can be beaten without a controller, that flag alone must hold the
// check back there.
TEST(CheckWin, NoCheckWhileAnotherScreenShowsOrBeforeTheGameStarted) {
  for (const bool started : {true, false}) {
    WinCheck c(started);
    if (started) c.controller->currentScreen = Ref<UiWindow>(c.menu);
    c.w.registry->gamestarted = started;
    c.BeatBoth();
    // More than the two frames it would take to beat both leaders, one per frame.
    c.w.Step(5);
    EXPECT_EQ(c.w.registry->enemyAis.size(), 2u) << started;
  }
}

TEST(CheckWin, WithoutAGameFlowControllerLeadersAreBeatenButNoVictoryComes) {
  WinCheck c(false);
  c.BeatBoth();
  c.w.Step(3);
  EXPECT_TRUE(c.w.registry->enemyAis.empty());
  EXPECT_EQ(c.Completions(), 0u);
}

}  // namespace
}  // namespace vantle::testing
