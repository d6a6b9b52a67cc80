// Frame cost of the army: every soldier's step, the buildings' production and labels, the
// win check, and 8 computer leaders built as the leader template has them (animator, agent,
// body, label, flag) playing their own steps and asking the registry for a soldier, a neutral
// building and an enemy building every frame. Most soldiers stand neutral on the field, one
// to a square metre; a quarter follow the leaders; the leaders' own buildings are emptied,
// so each soldier query scans them all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "FrameTiming.h"
#include "core/DataManager.h"
#include "gameplay/AiManager.h"
#include "gameplay/ArmyLabelLift.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/Soldier.h"
#include "platform/navigation/Navigation.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace {

using namespace vantle;

constexpr int kLeaders = 8;
// The spawn grid has at least this many columns, one metre apart, and grows square beyond.
constexpr int kGridColumns = 64;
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
  auto tuning = std::make_shared<GameplayData>();  // as content/assets/GameplayData.json has it
  tuning->playerSpeed = 6;
  tuning->enemyAiSpeed = 5;
  tuning->sellDelay = 0.15f;
  auto data = std::make_shared<GameData>();
  data->colorConfig = colors;
  data->gameplayData = tuning;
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

// Columns of a spawn grid with a spot of its own for each of `soldiers`.
int GridColumns(int soldiers) {
  return std::max(kGridColumns, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(soldiers)))));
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
    const int columns = GridColumns(soldiers);
    const auto ground = static_cast<float>(std::max(80, columns + 16));
    if (withCrowd) CreateObject("Ground").AddComponent<NavMeshSurface>().size = {ground, 0, ground};
    GameObject& soldierTemplate = MakeSoldierTemplate(engine, withCrowd);
    MakeLeaders(withCrowd);
    MakeBuildings(soldierTemplate);
    const int half = columns / 2;
    for (int i = 0; i < soldiers; ++i) {
      const glm::vec3 at(static_cast<float>(i % columns - half), 0, static_cast<float>(i / columns - half));
      GameObject& copy = Instantiate(soldierTemplate, at, glm::quat(1, 0, 0, 0));
      if (i % 4 == 0)
        copy.GetComponent<Soldier>()->SetPlayer(*leaders[static_cast<size_t>(i / 4 % kLeaders)]);
    }
    registry.gamestarted = true;
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);  // started, armies formed
  }

  // Leaders as the leader template has them; off the crowd, their agents stand still too.
  void MakeLeaders(bool withCrowd) {
    for (int i = 0; i < kLeaders; ++i) {
      GameObject& object = CreateObject("Leader");
      object.SetActive(false);  // wired before it wakes
      object.SetTag("Player");
      object.transform().SetPosition(OnCircle(20, i, kLeaders));
      CapsuleCollider& body = object.AddComponent<CapsuleCollider>();
      body.radius = 0.5f;
      body.height = 1.9f;
      EnemyAI& leader = object.AddComponent<EnemyAI>();
      leader.currentColor = kLeaderColors[i % 4];
      leader.agent = Ref<NavMeshAgent>(MakeLeaderAgent(object, withCrowd));
      Animator& animator = object.AddComponent<Animator>();
      animator.AddParameter({"Velocity", AnimatorParameterType::Float});
      animator.AddParameter({"Lose", AnimatorParameterType::Bool});
      leader.animator = Ref<Animator>(animator);
      leader.renderer = Ref<Renderer>(Child("Body", object).AddComponent<Renderer>());
      GameObject& holder = Child("Label Holder", object);
      holder.AddComponent<ArmyLabelLift>();
      leader.label = Ref<TextLabel>(Child("Label", holder).AddComponent<TextLabel>());
      GameObject& flag = Child("Flag", object);
      flag.SetActive(false);
      leader.flag = Ref<Tween>(flag.AddComponent<Tween>());
      object.AddComponent<Querier>();
      object.SetActive(true);  // joins the registry
      leaders.push_back(&leader);
    }
  }

  static NavMeshAgent& MakeLeaderAgent(GameObject& object, bool withCrowd) {
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    agent.speed = 6;
    agent.acceleration = 40;
    agent.radius = 0.5f;
    agent.height = 1.9f;
    agent.avoidancePriority = 10;
    agent.SetEnabled(withCrowd);
    return agent;
  }

  static GameObject& Child(const char* name, GameObject& parent) {
    GameObject& child = CreateObject(name);
    child.transform().SetParent(&parent.transform(), false);
    return child;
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
  state.counters["us_per_agent"] = perFrame / soldiers;
  state.counters["ns_per_soldier"] = 1000 * perFrame / soldiers;
}

void SoldierCounts(benchmark::internal::Benchmark* b) {
  for (const int soldiers : {200, 250, 500, 1000, 2000, 4000, 8000}) b->Arg(soldiers);
}

// The army's own work: agents standing off the crowd, no trigger volumes.
void BM_ArmyFrame(benchmark::State& state) {
  const auto soldiers = static_cast<int>(state.range(0));
  Army army(soldiers, false);
  MeasureFrames(state, army, soldiers);
}
BENCHMARK(BM_ArmyFrame)->Apply(SoldierCounts)->Unit(benchmark::kMicrosecond);

// The same frame with every soldier in the crowd and carrying its trigger, as in a level:
// the engine's navigation and physics come on top.
void BM_ArmyFrameWithCrowd(benchmark::State& state) {
  const auto soldiers = static_cast<int>(state.range(0));
  Army army(soldiers, true);
  MeasureFrames(state, army, soldiers);
}
BENCHMARK(BM_ArmyFrameWithCrowd)->Apply(SoldierCounts)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
