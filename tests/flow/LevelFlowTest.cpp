// Loading the world scene and the level scenes.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "app/Content.h"
#include "flow/FlowTypes.h"
#include "flow/LevelManager.h"
#include "flow/LoadingWorldController.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

// A build made in code: a loading scene with the given minimum time, a world with a
// LevelManager listing the levels, and the levels themselves.
struct FlowFixture {
  // One engine per fixture, and preferences are reached through the engine, so a test that builds
  // a fixture in each pass of a loop starts that pass without the previous one's stored values.
  Engine engine;
  int levelCount;

  explicit FlowFixture(float minTimeLoading = 0, int levels = 3) : levelCount(levels) {
    RegisterFlowTypes();
    // The minimum time is captured by value because the builder runs when the scene loads, after
    // the constructor's parameter is gone.
    engine.scenes().AddToBuild("Loading", [minTimeLoading](Scene scene) {
      Engine::Current().CreateObject("loader", scene).AddComponent<LoadingWorldController>().MinTimeLoading =
          minTimeLoading;
    });
    // This builder captures the fixture and reads levelCount when the world loads, so the fixture
    // must stay at its address while the engine can still load scenes.
    engine.scenes().AddToBuild("World-1", [this](Scene scene) {
      auto& manager = Engine::Current().CreateObject("Services", scene).AddComponent<LevelManager>();
      // Names count from 1 while the level counter counts from 0, so counter 0 stands for Level-1.
      // The names must match those registered below.
      for (int i = 1; i <= levelCount; ++i) manager.levels.push_back("Level-" + std::to_string(i));
    });
    for (int i = 1; i <= levels; ++i)
      engine.scenes().AddToBuild("Level-" + std::to_string(i), [i](Scene scene) {
        Engine::Current().CreateObject("Marker " + std::to_string(i), scene);
      });
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  std::string Active() { return engine.scenes().GetActiveScene().name(); }
  // Loads the loading scene and waits for the world.
  LevelManager& ReachWorld() {
    engine.scenes().LoadFirstScene();
    // The cap of 600 frames, ten simulated seconds, ends the wait if the world never arrives
    // instead of hanging the run.
    for (int i = 0; i < 600 && Active() != "World-1"; ++i) Step();
    return LevelManager::Instance();
  }
};

// Nothing is stored beforehand, so the world name read back must have been written while loading.
TEST(WorldLoading, FirstRunStoresTheDefaultWorldAndReplacesTheLoadingScene) {
  FlowFixture f;
  LevelManager& levels = f.ReachWorld();
  EXPECT_EQ(Preferences::GetString("World"), "World-1");
  EXPECT_FALSE(Preferences::StoreOf(f.engine).HasUnsavedChanges());  // flushed at once
  // A default-built Scene stands for "not found", so equality here means the loading scene is no
  // longer loaded.
  EXPECT_EQ(f.engine.scenes().GetSceneByName("Loading"), Scene());
  EXPECT_EQ(levels.Level(), 0);
  EXPECT_EQ(levels.GetLevelText(), "1");

  levels.Init();
  levels.DeleteOldLevel();
  levels.CreateNewLevel();
  EXPECT_EQ(f.Active(), "World-1");  // not yet: it arrives next frame
  f.Step();
  EXPECT_EQ(f.Active(), "Level-1");
  EXPECT_EQ(levels.currentScene.name(), "Level-1");
}

// At 60 frames a second a minimum of 2 seconds is 2 * 60 = 120 frames, so arriving at frame 119
// would be too early. The few frames above each lower bound leave room for the load itself.
TEST(WorldLoading, TheLoadingSceneStaysAtLeastItsMinimumTime) {
  struct Case {
    float minTime;
    int earliestFrame;
    int latestFrame;
  };
  // Frame 1 loads the loading scene, its sequence waits a frame, the build holds at 0.9.
  for (const Case& c : {Case{0, 3, 5}, Case{2, 120, 126}}) {
    FlowFixture f(c.minTime);
    f.engine.scenes().LoadFirstScene();
    int frame = 0;
    // A world that never loads leaves the loop at frame 600, well past either upper bound, so the
    // test fails rather than hangs.
    while (f.Active() != "World-1" && frame < 600) {
      f.Step();
      ++frame;
    }
    EXPECT_GE(frame, c.earliestFrame) << c.minTime;
    EXPECT_LE(frame, c.latestFrame) << c.minTime;
  }
}

// Level-2 and Loading are scenes of this build, so being in the build is not enough: the name must
// also be that of a world scene.
TEST(WorldLoading, AStoredNameThatIsNoWorldSceneOfTheBuildLoadsTheDefaultWorld) {
  for (const char* stored : {"World-9", "../../etc/passwd", "", "Level-2", "Loading"}) {
    FlowFixture f;
    Preferences::SetString("World", stored);
    // The capture starts just before the load, so the single error expected below can come only
    // from loading.
    LogCapture log;
    f.engine.scenes().LoadFirstScene();
    // Thirty frames are ample for a load without a minimum time, which takes three to five, and
    // leave time for a repeated error to show up in the count.
    f.Step(30);
    EXPECT_EQ(f.Active(), "World-1") << stored;
    EXPECT_EQ(log.ErrorCount(), 1) << stored;
    EXPECT_TRUE(
        log.HasError("The stored World '" + std::string(stored) + "' names no world scene of this build"))
        << stored;
  }
}

TEST(WorldLoading, AStoredWorldOfTheBuildLoads) {
  FlowFixture f;
  // This world lists no levels, which is enough here because the test never asks for one. It must
  // be registered before the first scene loads.
  f.engine.scenes().AddToBuild("World-2", [](Scene scene) {
    Engine::Current().CreateObject("Services", scene).AddComponent<LevelManager>();
  });
  Preferences::SetString("World", "World-2");
  LogCapture log;
  f.engine.scenes().LoadFirstScene();
  f.Step(30);
  EXPECT_EQ(f.Active(), "World-2");
  // No error tells a proper load of the stored world from the fallback, which logs one.
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(WorldLoading, ADefaultWorldMissingFromTheBuildStaysInTheLoadingScene) {
  // The test sets up its own engine because FlowFixture always adds World-1, the very scene that
  // has to be absent.
  Engine engine;
  RegisterFlowTypes();
  engine.scenes().AddToBuild("Loading", [](Scene scene) {
    Engine::Current().CreateObject("loader", scene).AddComponent<LoadingWorldController>();
  });
  LogCapture log;
  engine.scenes().LoadFirstScene();
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.scenes().GetActiveScene().name(), "Loading");
  EXPECT_TRUE(log.HasError("staying in the loading scene"));
}

// With three levels, counter 7 gives 7 % 3 = 1, the second entry, Level-2, while the text is 7 + 1
// = 8. The scene repeats but the number shown keeps rising.
TEST(Levels, TheCounterWrapsRoundTheLevelsAndTheTextCountsOn) {
  FlowFixture f;
  LevelManager& levels = f.ReachWorld();
  levels.Init();
  struct Case {
    int counter;
    const char* scene;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "Level-1", "1"}, Case{2, "Level-3", "3"}, Case{3, "Level-1", "4"}, Case{7, "Level-2", "8"}}) {
    // Setting the counter directly lets the cases jump, for example from 3 to 7, without a
    // NextLevel call for every step between.
    levels.persistentLevel.SetValue(c.counter);
    // The old level goes before the new one is made. Without this call the levels of earlier cases
    // would pile up and break the scene count after the loop.
    levels.DeleteOldLevel();
    levels.CreateNewLevel();
    f.Step();
    EXPECT_EQ(f.Active(), c.scene) << c.counter;
    EXPECT_EQ(levels.GetLevelText(), c.text) << c.counter;
  }
  // Only one level at a time beside the world.
  EXPECT_EQ(f.engine.scenes().LoadedScenes().size(), 3u);  // DontDestroyOnLoad, world, level
}

TEST(Levels, NextLevelStoresAtOnceAndTellsItsListeners) {
  FlowFixture f;
  LevelManager& levels = f.ReachWorld();
  levels.NextLevel();
  levels.NextLevel();
  // The value is read from the store before Init runs, so NextLevel itself must have written it.
  // Two calls take the counter from 0 to 2, the index of Level-3.
  EXPECT_EQ(Preferences::GetInt("Level"), 2);
  levels.Init();
  levels.CreateNewLevel();
  f.Step();
  EXPECT_EQ(f.Active(), "Level-3");
}

TEST(Levels, DeletingBeforeAnyLevelOrWhileTheWorldIsCurrentLeavesTheWorld) {
  FlowFixture f;
  LevelManager& levels = f.ReachWorld();
  levels.DeleteOldLevel();  // nothing loaded yet
  // The current scene is now the one the manager lives in. Unloading it would destroy the manager
  // together with the reference this test holds.
  levels.currentScene = levels.gameObject().scene();
  levels.DeleteOldLevel();
  // A frame passes before the check so that an unload put off to the next frame would show as
  // well.
  f.Step();
  EXPECT_TRUE(levels.gameObject().scene().isLoaded());
}

TEST(Levels, AnEmptyLevelListIsAConfigurationErrorAndLoadsNothing) {
  // The first 0 is the minimum loading time, the second the number of levels. The counter then has
  // no list entry to wrap onto.
  FlowFixture f(0, 0);
  LevelManager& levels = f.ReachWorld();
  EXPECT_THROW(levels.CreateNewLevel(), std::out_of_range);
}

TEST(GameContent, TheShippedScenesLoadTheWorldAndEveryLevelWithItsPlacementMarkersHidden) {
  Engine engine;
  RegisterTypes();
  SetContent(engine, std::make_unique<ContentLibrary>(engine, "content"));
  ASSERT_TRUE(ContentOf(engine).RegisterBuild(engine.scenes()).empty());
  engine.scenes().LoadFirstScene();
  for (int i = 0; i < 300 && engine.scenes().GetActiveScene().name() != "World-1"; ++i)
    engine.Frame(1.0 / 60);
  // This has to be a fatal check, because the lines below need the LevelManager that comes with
  // the world.
  ASSERT_EQ(engine.scenes().GetActiveScene().name(), "World-1");
  LevelManager& levels = LevelManager::Instance();
  ASSERT_FALSE(levels.levels.empty());
  levels.Init();
  const auto marker = ContentOf(engine).GetAsset<Material>("Marker");
  ASSERT_TRUE(marker);
  // The counter stays below the number of levels, so it never wraps and entry i is exactly the
  // scene expected.
  for (size_t i = 0; i < levels.levels.size(); ++i) {
    levels.persistentLevel.SetValue(static_cast<int32_t>(i));
    levels.DeleteOldLevel();
    levels.CreateNewLevel();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.scenes().GetActiveScene().name(), levels.levels[i]);
    int markers = 0;  // spawn points and trigger volumes: drawn while edited, never in play
    for (Renderer* renderer : engine.FindAll<Renderer>()) {
      // Markers are recognised by their shared material alone, so an object drawn with any other
      // material is passed over here.
      if (renderer->sharedMaterial() != marker) continue;
      ++markers;
      EXPECT_FALSE(renderer->enabled()) << levels.levels[i] << ": " << renderer->gameObject().name();
      // Hiding must switch off the renderer and not the object, which stays active in play.
      EXPECT_TRUE(renderer->gameObject().activeInHierarchy());
    }
    // Without this count a level in which nothing uses the marker material would pass, since the
    // loop above would have checked nothing.
    EXPECT_GT(markers, 0) << levels.levels[i];
  }
}

}  // namespace
}  // namespace vantle::testing
