// Scene loading, unloading, the active scene and objects kept across loads.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace vantle::testing {
namespace {

// Has no behaviour: it serves as a type to search for and as the component a subscription is bound
// to.
class Marker : public Component {};

// Puts four scenes in the build list, each building one object whose Recorder writes to the
// journal under the scene's name, and collects the loaded notifications. "Loading" is added first,
// which makes it the scene LoadFirstScene loads. The callbacks capture this, so the fixture has to
// stay where it was constructed.
struct SceneFixture : EngineFixture {
  std::vector<std::pair<std::string, LoadSceneMode>> loaded;

  SceneFixture() {
    for (const char* name : {"Loading", "World", "Level-1", "Level-2"}) {
      // The builder runs long after this loop has ended, so it captures its own copy of the label.
      std::string label = name;
      engine.scenes().AddToBuild(name, [this, label](Scene scene) {
        engine.CreateObject(label, scene).AddComponent<Recorder>(&journal, label);
      });
    }
    engine.scenes().SubscribeSceneLoaded(
        [this](Scene scene, LoadSceneMode mode) { loaded.emplace_back(scene.name(), mode); });
  }

  // The loading scene, then "Level-1" on top of it.
  Scene LoadFirstThenLevel() {
    engine.scenes().LoadFirstScene();
    // Lets the first load finish before the next is requested, so "Level-1" joins a scene that is
    // already there and the handle returned below names a loaded scene.
    Step();
    engine.scenes().LoadSceneAsync("Level-1", LoadSceneMode::Additive);
    Step();
    return engine.scenes().GetSceneByName("Level-1");
  }

  std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    // The scene for kept objects is left out, so the expected lists name just the scenes a test
    // has loaded.
    for (Scene scene : engine.scenes().LoadedScenes())
      if (scene != engine.scenes().DontDestroyOnLoadScene()) names.push_back(scene.name());
    return names;
  }
};

TEST(Scenes, AdditiveLoadCompletesAtTheStartOfTheNextFrame) {
  SceneFixture f;
  f.engine.scenes().LoadFirstScene();
  f.Step();
  AsyncOperation load = f.engine.scenes().LoadSceneAsync("Level-1", LoadSceneMode::Additive);
  // The request alone builds nothing: no journal entry and no new scene until the next Step.
  EXPECT_FALSE(load.isDone());
  EXPECT_TRUE(CallsOf(f.journal, "Level-1").empty());
  EXPECT_EQ(f.LoadedNames(), (std::vector<std::string>{"Loading"}));

  f.Step();
  EXPECT_TRUE(load.isDone());
  EXPECT_FALSE(load.failed());
  EXPECT_EQ(f.LoadedNames(), (std::vector<std::string>{"Loading", "Level-1"}));
  // Created, started and updated within that same frame; the notification names the mode.
  EXPECT_EQ(CallsOf(f.journal, "Level-1"), (Calls{"OnCreate", "OnEnable", "OnStart", "OnUpdate"}));
  // One notification for "Loading" and one for "Level-1".
  ASSERT_EQ(f.loaded.size(), 2u);
  EXPECT_EQ(f.loaded.back(), std::make_pair(std::string("Level-1"), LoadSceneMode::Additive));
  EXPECT_EQ(f.engine.scenes().GetActiveScene().name(), "Loading");  // additive leaves it
}

TEST(Scenes, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  SceneFixture f;
  f.engine.scenes().LoadFirstScene();
  f.Step();
  AsyncOperation load = f.engine.scenes().LoadSceneAsync("World");
  // Set before the first Step, since an unheld load would complete in it.
  load.SetAllowSceneActivation(false);
  f.Step(5);
  EXPECT_FLOAT_EQ(load.progress(), 0.9f);
  EXPECT_FALSE(load.isDone());
  EXPECT_EQ(f.LoadedNames(), (std::vector<std::string>{"Loading"}));
  EXPECT_TRUE(CallsOf(f.journal, "World").empty());  // built, but not awake

  load.SetAllowSceneActivation(true);
  f.Step();
  EXPECT_TRUE(load.isDone());
  EXPECT_FLOAT_EQ(load.progress(), 1.0f);
  EXPECT_EQ(f.LoadedNames(), (std::vector<std::string>{"World"}));  // replaced the loading scene
  EXPECT_EQ(f.engine.scenes().GetActiveScene().name(), "World");
  // Six updates: one in the Step before the request and five while the load was held. In the
  // seventh frame the scene is replaced before it can update again.
  EXPECT_EQ(CallsOf(f.journal, "Loading"),
            (Calls{"OnCreate", "OnEnable", "OnStart", "OnUpdate", "OnUpdate", "OnUpdate", "OnUpdate",
                   "OnUpdate", "OnUpdate", "OnDisable", "OnDestroy"}));
}

TEST(Scenes, UnloadRemovesTheScenesObjectsAtTheEndOfTheFrame) {
  SceneFixture f;
  Scene level = f.LoadFirstThenLevel();
  ASSERT_TRUE(level.isLoaded());
  // A Ref can still be tested after its object is destroyed, where a plain reference would dangle.
  Ref<GameObject> object(level.GetRootGameObjects().front());

  AsyncOperation unload = f.engine.scenes().UnloadSceneAsync(level);
  // Tested before the Step: the Ref turns false with the request, while the operation completes in
  // the frame that follows.
  EXPECT_FALSE(object);  // absent at once
  f.Step();
  EXPECT_TRUE(unload.isDone());
  EXPECT_FALSE(level.isLoaded());
  EXPECT_EQ(level.name(), "Level-1");  // the value still names it
  EXPECT_EQ(CallsOf(f.journal, "Level-1").back(), "OnDestroy");

  // Capturing starts after the first unload, so the error found below belongs to the second one.
  LogCapture log;
  EXPECT_TRUE(f.engine.scenes().UnloadSceneAsync(level).failed());  // twice: an error, nothing else
  EXPECT_TRUE(log.HasError("not loaded"));
}

TEST(Scenes, ActiveSceneReceivesNewObjects) {
  SceneFixture f;
  Scene level = f.LoadFirstThenLevel();
  ASSERT_TRUE(f.engine.scenes().SetActiveScene(level));
  // No scene is passed here, so the new object goes to the active one.
  EXPECT_EQ(CreateObject("spawned").scene(), level);

  f.engine.scenes().UnloadSceneAsync(level);
  // No Step in between: the fallback happens in the unload call itself, so new objects never land
  // in a scene that is going away.
  EXPECT_EQ(f.engine.scenes().GetActiveScene().name(), "Loading");  // falls back to a loaded scene
}

TEST(Scenes, UnknownSceneIsAnErrorAndLoadsNothing) {
  SceneFixture f;
  LogCapture log;
  // The name is looked up in the build list and not used as a path. The operation comes back
  // already done and failed, without a frame having run.
  AsyncOperation load = f.engine.scenes().LoadSceneAsync("../../etc/passwd");
  EXPECT_TRUE(load.failed());
  EXPECT_TRUE(load.isDone());
  EXPECT_TRUE(log.HasError("not in the build list"));
  f.Step();
  // "Loading" was not loaded in this test, so any entry at all would mean that the unknown name
  // had built something.
  EXPECT_TRUE(f.journal.empty());
}

TEST(Scenes, AFailedBuildIsToldWithTheScenesNameAndTheBuildersError) {
  SceneFixture f;
  f.engine.scenes().AddToBuild("Broken", [](Scene) { throw std::runtime_error("line 3: no such type"); });
  std::vector<std::pair<std::string, std::string>> failed;
  const uint64_t subscription =
      f.engine.scenes().SubscribeLoadFailed([&](const std::string& scene, const std::exception& error) {
        failed.emplace_back(scene, error.what());
      });
  // A subscriber that throws in its turn: its exception has to end in the log instead of escaping
  // from Step.
  f.engine.scenes().SubscribeLoadFailed(
      [](const std::string&, const std::exception&) { throw std::logic_error("x"); });
  LogCapture log;
  // A good load in the same frame as the broken one; the list of failures must then hold "Broken"
  // alone.
  f.engine.scenes().LoadSceneAsync("Level-1", LoadSceneMode::Additive);
  AsyncOperation broken = f.engine.scenes().LoadSceneAsync("Broken", LoadSceneMode::Additive);
  f.Step();
  EXPECT_TRUE(broken.failed());
  EXPECT_EQ(failed, (std::vector<std::pair<std::string, std::string>>{{"Broken", "line 3: no such type"}}));
  EXPECT_TRUE(log.HasError("Exception in SceneManager.OnLoadFailed: x"));  // and the first still heard it

  // The throwing subscriber stays on, so the second failure is still announced; the count remains
  // 1 because the first one no longer hears it.
  f.engine.scenes().Unsubscribe(subscription);
  f.engine.scenes().LoadSceneAsync("Broken", LoadSceneMode::Additive);
  f.Step();
  EXPECT_EQ(failed.size(), 1u);
}

TEST(Scenes, ObjectKeptAcrossLoadsSurvivesASingleLoad) {
  SceneFixture f;
  f.engine.scenes().LoadFirstScene();
  f.Step();
  GameObject& keeper = CreateObject("keeper");
  keeper.AddComponent<Marker>();
  // Moves the object out of the active scene into the one kept across loads. "doomed" stays behind
  // and goes with its scene when "World" replaces it.
  DontDestroyOnLoad(keeper);
  GameObject& doomed = CreateObject("doomed");
  Ref<GameObject> keeperRef(keeper), doomedRef(doomed);

  f.engine.scenes().LoadSceneAsync("World");
  f.Step(2);
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(keeper.scene(), f.engine.scenes().DontDestroyOnLoadScene());
  // A search by type still reaches the kept object after the load.
  EXPECT_EQ(f.engine.FindFirst<Marker>(), keeper.GetComponent<Marker>());
}

TEST(Scenes, SubscriberBoundToADestroyedComponentIsSkipped) {
  SceneFixture f;
  GameObject& listener = CreateObject("listener");
  int heard = 0;
  f.engine.scenes().SubscribeSceneLoaded(listener.AddComponent<Marker>(),
                                         [&](Scene, LoadSceneMode) { ++heard; });
  f.engine.scenes().LoadSceneAsync("Level-1", LoadSceneMode::Additive);
  f.Step();
  // Shows that the subscription worked while its component lived; without this, the unchanged
  // count below would prove nothing.
  EXPECT_EQ(heard, 1);
  Destroy(listener);
  f.engine.scenes().LoadSceneAsync("Level-2", LoadSceneMode::Additive);
  f.Step(2);
  EXPECT_EQ(heard, 1);
}

TEST(Scenes, SubscribersOfDestroyedComponentsLeaveTheList) {
  SceneFixture f;
  const size_t free = f.engine.scenes().subscriberCount();  // the fixture's own
  for (int level = 0; level < 3; ++level) {
    GameObject& listener = CreateObject("listener");
    f.engine.scenes().SubscribeSceneLoaded(listener.AddComponent<Marker>(), [](Scene, LoadSceneMode) {});
    Destroy(listener);
  }
  // Three rounds leave one extra entry and not three: the dead subscriptions of the first two are
  // gone once the third is added, without a frame having run.
  EXPECT_EQ(f.engine.scenes().subscriberCount(), free + 1);  // the last one, dropped at the next
  f.engine.scenes().LoadSceneAsync("Level-1", LoadSceneMode::Additive);
  f.Step();
  EXPECT_EQ(f.engine.scenes().subscriberCount(), free);
}

TEST(Scenes, LoadsCompleteInRequestOrderBehindAHeldLoad) {
  SceneFixture f;
  AsyncOperation world = f.engine.scenes().LoadSceneAsync("World");
  // Holds the first request in the queue, and with it "Level-1", although nothing holds that one
  // directly.
  world.SetAllowSceneActivation(false);
  AsyncOperation level = f.engine.scenes().LoadSceneAsync("Level-1", LoadSceneMode::Additive);
  f.Step(3);
  EXPECT_FALSE(level.isDone());
  world.SetAllowSceneActivation(true);
  f.Step();
  EXPECT_TRUE(level.isDone());
  // The order matters for the result: "World" is a single load, so had "Level-1" finished first it
  // would have been replaced.
  EXPECT_EQ(f.LoadedNames(), (std::vector<std::string>{"World", "Level-1"}));
}

}  // namespace
}  // namespace vantle::testing
