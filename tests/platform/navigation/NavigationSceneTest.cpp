// Navigation in scenes: components read from scene files, additive scenes each on their own
// mesh, and a scene's world dropped when it is unloaded.
#include <gtest/gtest.h>

#include <string>

#include "NavigationFixture.h"
#include "SceneText.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

// Loads scenes from text into the navigation fixture, then walks the agents found in them by name.
// The first test checks that each field written in the text arrives in its component and that the
// resulting mesh and agent work together. The second loads a level beside a world built in code,
// walks an agent in each, unloads the level and checks that only its navigation world is gone.
// Loading and unloading both need a runner step before their result can be read.
const char* kRunnerScene = R"({"objects": [
  {"name": "Ground", "components": [{"type": "NavMeshSurface",
    "fields": {"center": [0, 0, 0], "size": [30, 0, 30], "agentRadius": 0.4, "cellSize": 0.25}}]},
  {"name": "Wall", "transform": {"rotation": {"euler": [0, 90, 0]}},
   "components": [{"type": "NavMeshObstacle", "fields": {"center": [0, 0.5, 0], "size": [10, 1, 2]}}]},
  {"name": "Runner", "transform": {"position": [-6, 0, 0]},
   "components": [{"type": "NavMeshAgent", "fields": {"speed": 5, "acceleration": 20, "stoppingDistance": 0.25,
     "radius": 0.4, "height": 1.8, "avoidancePriority": 7, "avoidance": "Separation"}}]}
]})";

// The island covers x from 50 to 70, far from the other ground's edge at 10, so neither agent
// could use the other's mesh. Fields left out keep their defaults.
const char* kLevelScene = R"({"objects": [
  {"name": "Island", "transform": {"position": [60, 0, 0]},
   "components": [{"type": "NavMeshSurface", "fields": {"size": [20, 0, 20]}}]},
  {"name": "Islander", "transform": {"position": [55, 0, 0]}, "components": [{"type": "NavMeshAgent"}]}
]})";

// The base is built first, so the navigation types are registered and the engine exists before the
// library and any load.
struct SceneFixture : NavFixture {
  ContentLibrary library{engine, "tests/platform/content/sample"};

  Scene Load(const char* name, const char* text, LoadSceneMode mode) {
    AsyncOperation load =
        LoadSceneText(engine, library, name, text, std::string(name) + ".json", mode, FailEachProblem);
    // The request finishes during this frame; scene() is read only after it.
    runner.Step();
    EXPECT_TRUE(load.isDone() && !load.failed());
    return load.scene();
  }
  GameObject* Named(Scene scene, const std::string& name) { return RootNamed(scene, name); }
};

TEST(NavScenes, ComponentsReadFromASceneFileWork) {
  SceneFixture f;
  const Scene scene = f.Load("Runner", kRunnerScene, LoadSceneMode::Single);
  const GameObject& wall = *f.Named(scene, "Wall");
  const NavMeshSurface& ground = *f.Named(scene, "Ground")->GetComponent<NavMeshSurface>();
  NavMeshAgent& runner = *f.Named(scene, "Runner")->GetComponent<NavMeshAgent>();
  EXPECT_EQ(ground.size, glm::vec3(30, 0, 30));
  EXPECT_EQ(ground.agentRadius, 0.4f);
  EXPECT_EQ(ground.cellSize, 0.25f);
  EXPECT_EQ(wall.GetComponent<NavMeshObstacle>()->size, glm::vec3(10, 1, 2));
  EXPECT_EQ(runner.speed, 5);
  EXPECT_EQ(runner.acceleration, 20);
  EXPECT_EQ(runner.stoppingDistance, 0.25f);
  EXPECT_EQ(runner.radius, 0.4f);
  EXPECT_EQ(runner.height, 1.8f);
  EXPECT_EQ(runner.avoidancePriority, 7);
  EXPECT_EQ(runner.avoidance, NavAvoidance::Separation);

  // The wall, turned across the way, is cut out of the mesh: the runner goes round it.
  ASSERT_TRUE(runner.SetDestination({6, 0, 0}));
  // Gathered over all frames, since the final position would not show a walk through the wall.
  // Turned by 90 degrees, the wall spans z from -5 to 5, right across the straight way.
  bool entered = false;
  f.Run(8, [&] { entered |= Inside(wall, runner.transform().position(), runner.radius - 0.1f); });
  EXPECT_FALSE(entered);
  // The stopping distance of 0.25 plus 0.1 of tolerance.
  EXPECT_LT(Apart(runner.transform().position(), {6, 0, 0}), 0.35f);
}

TEST(NavScenes, EachSceneWalksItsOwnMeshAndDropsItWhenUnloaded) {
  SceneFixture f;
  f.Ground({20, 0, 20});
  NavMeshAgent& local = f.Agent({0, 0, 0});
  const Scene world = local.gameObject().scene();
  const Scene level = f.Load("Level", kLevelScene, LoadSceneMode::Additive);
  NavMeshAgent& islander = *f.Named(level, "Islander")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(local.SetDestination({5, 0, 0}));
  ASSERT_TRUE(islander.SetDestination({65, 0, 0}));
  f.Run(4);
  EXPECT_LT(Apart(local.transform().position(), {5, 0, 0}), 0.1f);
  EXPECT_LT(Apart(islander.transform().position(), {65, 0, 0}), 0.1f);

  auto& navigation = f.engine.Service<NavigationSystem>();
  f.engine.scenes().UnloadSceneAsync(level);
  // Unloading is only requested above; the world is dropped during this frame.
  f.runner.Step();
  EXPECT_EQ(navigation.FindWorld(level), nullptr);
  ASSERT_NE(navigation.FindWorld(world), nullptr);
  // A fresh request shows that the remaining world still plans and moves its agent.
  ASSERT_TRUE(local.SetDestination({0, 0, 5}));
  f.Run(3);
  EXPECT_LT(Apart(local.transform().position(), {0, 0, 5}), 0.1f);
}

}  // namespace
}  // namespace vantle::testing
