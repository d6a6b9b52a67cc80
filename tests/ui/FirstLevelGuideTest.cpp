// The first level's guide in the shipped world: its three steps on the in-game screen's
// banner, one at a time and each until the player has done it, never in the way of a tap,
// kept in the store so that none comes back after a retry or a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/TempDir.h"
#include "flow/GameFixture.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "platform/interface/Interface.h"
#include "platform/interface/RectTransform.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferences.h"
#include "ui/FirstLevelGuide.h"
#include "ui/LevelHintBanner.h"

namespace vantle::testing {
namespace {

constexpr const char* kCollect = "Collect soldiers";
constexpr const char* kTake = "Take a building";
constexpr const char* kBeat = "Beat the red leader";

struct GuideGame : GameFixture {
  GuideGame() = default;
  explicit GuideGame(const std::filesystem::path& store) {
    Preferences::SetStore(engine, std::make_unique<SqlitePreferences>(store.string()));
  }

  LevelHintBanner& Banner() {
    return *Controller()
                .transform()
                .Find("InGame Screen/Content/Level Hint")
                ->gameObject()
                .GetComponent<LevelHintBanner>();
  }
  // The guide's line on the banner, "" when it shows none.
  std::string Line() { return Banner().Showing() && Banner().held() ? Banner().text() : ""; }
  int Stored() { return Preferences::GetInt(FirstLevelGuide::kStepKey, 0); }
  MyPlayer& Leader() { return *MyPlayer::instance; }
  // Steps frame by frame, noting each line that comes up.
  void Run(int frames, std::vector<std::string>& seen) {
    for (int i = 0; i < frames; ++i) {
      Step();
      const std::string line = Line();
      if (!line.empty() && (seen.empty() || seen.back() != line)) seen.push_back(line);
    }
  }

  // What the player does, as play does it.
  void CollectFromOwnBuilding() {
    for (const Ref<Building>& entry : AiManager::Instance().buildings)
      if (Building* building = entry.Get(); building->currentColor == Leader().currentColor)
        building->CollectAll(Leader());
  }
  void CollectNeutral() {
    for (const Ref<Soldier>& entry : AiManager::Instance().soldiers)
      if (Soldier* soldier = entry.Get(); soldier->currentColor == Colors::NEUTRAL) {
        soldier->SetPlayer(Leader());
        return;
      }
    FAIL() << "no neutral soldier";
  }
  void TakeBuilding() {
    ASSERT_FALSE(Leader().soldiers.empty());
    Soldier& runner = *Leader().soldiers.front();
    for (const Ref<Building>& entry : AiManager::Instance().buildings)
      if (Building* building = entry.Get(); building->currentColor == Colors::NEUTRAL) {
        while (building->currentColor == Colors::NEUTRAL) building->ConquerBuilding(runner);
        return;
      }
    FAIL() << "no neutral building";
  }
  // The red rival left with no soldier and no building: the registry beats it.
  void BeatRed() {
    for (const Ref<EnemyAI>& entry : AiManager::Instance().enemyAis)
      if (EnemyAI* rival = entry.Get(); rival->currentColor == Colors::RED) {
        rival->soldiers.clear();
        for (const Ref<Building>& b : AiManager::Instance().buildings)
          if (b->currentColor == Colors::RED) b->currentColor = Leader().currentColor;
        return;
      }
    FAIL() << "no red rival";
  }
};

TEST(FirstLevelGuide, ShowsItsStepsInTurnEachUntilDoneAndStoresEach) {
  GuideGame game;
  game.ReachMenu();
  game.Step(5);
  EXPECT_EQ(game.Line(), "");  // the menu's hand shows the stick; the steps wait for play
  game.PushStick();
  std::vector<std::string> seen;
  game.Run(600, seen);  // ten seconds: it stays until done
  EXPECT_EQ(game.Line(), kCollect);
  EXPECT_FLOAT_EQ(game.Banner().group->alpha, 1);

  // Taps go through it: the stick starts under the banner as anywhere on the field.
  const glm::vec2 middle = game.Banner().GetComponent<RectTransform>()->screenRect().center();
  EXPECT_EQ(game.engine.Service<InterfaceSystem>().ControlAt(middle), nullptr);

  game.CollectFromOwnBuilding();  // the soldiers of its own building are not the step
  game.Run(10, seen);
  EXPECT_EQ(game.Line(), kCollect);
  EXPECT_EQ(game.Stored(), 0);

  game.CollectNeutral();
  game.Run(60, seen);
  EXPECT_EQ(game.Line(), kTake);
  EXPECT_EQ(game.Stored(), 1);

  game.TakeBuilding();
  game.Run(60, seen);
  EXPECT_EQ(game.Line(), kBeat);
  EXPECT_EQ(game.Stored(), 2);

  game.BeatRed();
  game.Run(30, seen);
  EXPECT_EQ(game.Stored(), 3);
  EXPECT_EQ(game.Line(), "");
  EXPECT_EQ(seen, (std::vector<std::string>{kCollect, kTake, kBeat}));
}

TEST(FirstLevelGuide, AStepDoneBeforeItsTurnIsPassedOverAndARetryGoesOnWhereItWas) {
  GuideGame game;
  game.StartPlay();
  std::vector<std::string> seen;
  game.CollectFromOwnBuilding();
  game.TakeBuilding();  // with its own soldiers, while the guide asks for collecting
  game.Run(30, seen);
  EXPECT_EQ(game.Line(), kCollect);
  game.CollectNeutral();
  game.Run(30, seen);
  EXPECT_EQ(game.Line(), kBeat);
  EXPECT_EQ(game.Stored(), 2);

  game.Controller().Fail();
  game.Run(30, seen);
  EXPECT_EQ(game.Line(), "");  // gone with the in-game screen
  game.Click("Failed Screen/Content/Retry Button");
  ASSERT_TRUE(
      game.StepUntil([&] { return game.Showing<InGameScreen>() && game.IsLevelScene(game.ActiveScene()); }));
  game.Run(60, seen);
  EXPECT_EQ(game.Line(), kBeat);
  EXPECT_EQ(seen, (std::vector<std::string>{kCollect, kBeat}));
}

TEST(FirstLevelGuide, AStoreWithStepsDoneStartsAfterThemAndOneWithAllDoneShowsNone) {
  struct Case {
    int stored;  // -1: a fresh store
    const char* first;
  };
  const Case cases[] = {{-1, kCollect}, {1, kTake}, {2, kBeat}, {3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    GuideGame game;
    if (c.stored >= 0) Preferences::SetInt(FirstLevelGuide::kStepKey, c.stored);
    game.StartPlay();
    game.Step(60);
    EXPECT_EQ(game.Line(), c.first);
  }
}

TEST(FirstLevelGuide, AStepDoneIsOnDiskAtOnceSoARestartedGameGoesOnFromTheNext) {
  TempDir dir;
  std::filesystem::create_directories(dir.path);
  const std::filesystem::path store = dir.path / "preferences.db";
  {
    GuideGame game(store);
    game.StartPlay();
    game.Step(5);
    game.CollectNeutral();
    game.Step(5);
    const SqlitePreferences onDisk(store.string());  // what a crash now would leave
    EXPECT_EQ(onDisk.GetInt(FirstLevelGuide::kStepKey), 1);
  }
  GuideGame game(store);
  game.StartPlay();
  game.Step(60);
  EXPECT_EQ(game.Line(), kTake);
}

TEST(FirstLevelGuide, ShowsNothingFromTheSecondLevelOn) {
  GuideGame game;
  game.StartPlay();
  game.Controller().Victory();
  game.Click("Victory Screen/Content/Claim Button");
  game.StartPlay();
  ASSERT_EQ(game.Level(), 1);
  game.Step(120);
  EXPECT_EQ(game.Line(), "");
  EXPECT_EQ(game.Stored(), 0);  // still to do, but on the first level only
}

}  // namespace
}  // namespace vantle::testing
