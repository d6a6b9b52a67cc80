// Frame cost of the army: every soldier's step, the buildings' production and labels, the
// win check, and 8 computer leaders asking the registry for a soldier, a neutral building and
// an enemy building every frame. Most soldiers stand neutral on the field; a quarter follow
// the leaders; the leaders' own buildings are emptied, so each soldier query scans them all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FrameTiming.h"
#include "core/DataManager.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/Soldier.h"
#include "platform/navigation/Navigation.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Collider.h"

namespace {

using namespace vantle;

constexpr int kLeaders = 8;
constexpr int kBuildings = 16;
constexpr int kSoldierLayer = 8;
constexpr uint32_t kSoldierExcludes = (1u << 8) | (1u << 9);
constexpr Colors kLeaderColors[] = {Colors::BLUE, Colors::RED, Colors::YELLOW, Colors::GREEN};

// What a computer leader asks the registry for, every frame.
class Querier final : public Component {
 public:
  void OnUpdate() override {
    const EnemyAI& leader = *GetComponent<EnemyAI>();
    AiManager& registry = AiManager::Instance();
    const glm::vec3 at = transform().position();
    const auto army = static_cast<int32_t>(leader.soldiers.size());
    found += registry.FindClosestSoldier(leader) != nullptr;
    found += registry.FindClosestBuilding(at, army) != nullptr;
    found += registry.FindClosestBuildingEnemy(at, army, leader.currentColor) != nullptr;
  }
  int64_t found = 0;
};

std::shared_ptr<GameData> MakeGameData() {
  auto colors = std::make_shared<ColorConfiguration>();
  for (Colors team : {Colors::NEUTRAL, Colors::BLUE, Colors::RED, Colors::YELLOW, Colors::GREEN}) {
    auto material = std::make_shared<Material>();
    colors->ColorsConfig[team] = colors->ColorsConfigTent[team] = colors->StateColorsConfig[team] = material;
    colors->TextConfig[team] = Color::White();
  }
  auto data = std::make_shared<GameData>();
  data->colorConfig = colors;
  return data;
}

// The soldier as its template has it; `withCrowd` keeps the navigation agent and the trigger.
GameObject& MakeSoldierTemplate(Engine& engine, bool withCrowd) {
  GameObject& root = engine.CreateTemplate("Soldier");
  Soldier& soldier = root.AddComponent<Soldier>();
  soldier.renderer = Ref<Renderer>(root.AddComponent<Renderer>());
  Animator& animator = root.AddComponent<Animator>();
  animator.AddParameter({"Velocity", AnimatorParameterType::Float});
  soldier.animator = Ref<Animator>(animator);
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.radius = 0.3f;
  agent.speed = 7;
  agent.stoppingDistance = 1.2f;
  agent.avoidance = NavAvoidance::Separation;
  agent.SetEnabled(withCrowd);
  soldier.agent = Ref<NavMeshAgent>(agent);
  if (withCrowd) {
    // Layers as the template has them: soldiers' triggers meet leaders and buildings, not
    // each other or building volumes.
    root.SetLayer(kSoldierLayer);
    SphereCollider& trigger = root.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.35f;
    trigger.excludeLayers = kSoldierExcludes;
  }
  return root;
}

glm::vec3 OnCircle(float radius, int index, int count) {
  const float angle = 6.2831853f * static_cast<float>(index) / static_cast<float>(count);
  return radius * glm::vec3(std::cos(angle), 0, std::sin(angle));
}

struct Army {
  Engine engine;
  std::vector<EnemyAI*> leaders;

  Army(int soldiers, bool withCrowd) {
    RegisterGameplayTypes();
    CreateObject("Data").AddComponent<DataManager>()._gameData = MakeGameData();
    AiManager& registry = CreateObject("Registry").AddComponent<AiManager>();
    if (withCrowd) CreateObject("Ground").AddComponent<NavMeshSurface>().size = {80, 0, 80};
    GameObject& soldierTemplate = MakeSoldierTemplate(engine, withCrowd);
    MakeLeaders(registry);
    MakeBuildings(soldierTemplate);
    for (int i = 0; i < soldiers; ++i) {
      const glm::vec3 at(static_cast<float>(i % 64) - 32, 0, static_cast<float>((i / 64) % 64) - 32);
      GameObject& copy = Instantiate(soldierTemplate, at, glm::quat(1, 0, 0, 0));
      if (i % 4 == 0)
        copy.GetComponent<Soldier>()->SetPlayer(*leaders[static_cast<size_t>(i / 4 % kLeaders)]);
    }
    registry.gamestarted = true;
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);  // started, armies formed
  }

  void MakeLeaders(AiManager& registry) {
    for (int i = 0; i < kLeaders; ++i) {
      GameObject& object = CreateObject("Leader");
      object.SetTag("Player");
      object.transform().SetPosition(OnCircle(20, i, kLeaders));
      EnemyAI& leader = object.AddComponent<EnemyAI>();
      leader.currentColor = kLeaderColors[i % 4];
      object.AddComponent<Querier>();
      registry.enemyAis.emplace_back(leader);
      leaders.push_back(&leader);
    }
  }

  // Half neutral, half owned by the leaders' colours, every spawn position taken and the
  // owned ones' soldiers collected, so nothing is produced during the measured frames.
  void MakeBuildings(GameObject& soldierTemplate) {
    for (int i = 0; i < kBuildings; ++i) {
      GameObject& object = CreateObject("Building");
      object.SetActive(false);
      object.transform().SetPosition(OnCircle(30, i, kBuildings));
      Building& building = object.AddComponent<Building>();
      building.soldierPrefab = Ref<Soldier>(soldierTemplate.GetComponent<Soldier>());
      building.timeToProduceSoldier = 1000;
      building.text = Ref<TextLabel>(object.AddComponent<TextLabel>());
      object.SetActive(true);
      if (i % 2 == 1) building.SetBuildOwner(*leaders[static_cast<size_t>(i / 2 % kLeaders)]);
      building.CollectAll(*leaders[static_cast<size_t>(i / 2 % kLeaders)]);
    }
  }
};

void MeasureFrames(benchmark::State& state, Army& army, int soldiers) {
  const double perFrame = MeanFrameMicroseconds(state, army.engine);
  state.counters["us_per_frame"] = perFrame;
  state.counters["ns_per_soldier"] = 1000 * perFrame / soldiers;
}

// The army's own work: agents standing off the crowd, no trigger volumes.
void BM_ArmyFrame(benchmark::State& state) {
  const auto soldiers = static_cast<int>(state.range(0));
  Army army(soldiers, false);
  MeasureFrames(state, army, soldiers);
}
BENCHMARK(BM_ArmyFrame)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The same frame with every soldier in the crowd and carrying its trigger, as in a level:
// the engine's navigation and physics come on top.
void BM_ArmyFrameWithCrowd(benchmark::State& state) {
  const auto soldiers = static_cast<int>(state.range(0));
  Army army(soldiers, true);
  MeasureFrames(state, army, soldiers);
}
BENCHMARK(BM_ArmyFrameWithCrowd)->Arg(200)->Arg(1000)->Arg(4000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
