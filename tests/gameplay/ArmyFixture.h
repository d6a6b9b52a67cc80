#pragma once
// A level built in code for the army tests: the game data with a material and a text colour
// per team and the shipped tuning, the effects controller with an explosion whose particles
// stay where they were emitted, the army registry, a soldier template, and makers of
// soldiers, leaders, buildings, building trigger volumes and walkable ground. Stepped at
// 1/60 s.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ObjectTree.h"
#include "core/DataManager.h"
#include "effects/EffectsController.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/BuildingTrigger.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/Soldier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace vantle::testing {

constexpr Colors kTeams[] = {Colors::NEUTRAL, Colors::BLUE, Colors::RED, Colors::YELLOW, Colors::GREEN};
constexpr int kStateLayer = 9;

// Counts the calls of the event it listens to.
class EventCounter : public Component {
 public:
  void Note() { ++calls; }
  int calls = 0;
};

// A leader without its own start and per-frame steps: it claims nothing and counts nothing
// down, for tests that place it and act for it by hand.
class HeldLeader : public Player {
 public:
  void OnStart() override {}
  void OnUpdate() override {}
};

struct ArmyWorld {
  Engine engine;
  std::shared_ptr<GameData> data = std::make_shared<GameData>();
  std::shared_ptr<GameplayData> tuning = std::make_shared<GameplayData>();
  AiManager* registry = nullptr;
  ParticleSystem* explosion = nullptr;
  GameObject* soldierTemplate = nullptr;

  ArmyWorld() {
    RegisterGameplayTypes();
    data->colorConfig = MakeColors();
    tuning->playerSpeed = 6;
    tuning->enemyAiSpeed = 5;
    tuning->sellDelay = 0.15f;
    data->gameplayData = tuning;
    CreateObject("Data").AddComponent<DataManager>()._gameData = data;
    MakeEffects();
    registry = &CreateObject("Registry").AddComponent<AiManager>();
    soldierTemplate = &MakeSoldierTemplate();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }

  const ColorConfiguration& colors() const { return *data->colorConfig; }
  const std::shared_ptr<Material>& BodyMaterial(Colors c) const { return colors().ColorsConfig.at(c); }
  Color TextColor(Colors c) const { return colors().TextConfig.at(c); }

  // A soldier copied from the template; NEUTRAL soldiers stand where they are put.
  Soldier& MakeSoldier(glm::vec3 position, Colors color = Colors::NEUTRAL) {
    GameObject& copy = Instantiate(*soldierTemplate, position, glm::quat(1, 0, 0, 0));
    Soldier& soldier = *copy.GetComponent<Soldier>();
    soldier.currentColor = color;
    soldier.UpdateColor();
    return soldier;
  }

  // A leader with its flag down and its label up, tagged "Player" with a solid body, wired
  // before it wakes. Leaders with steps of their own walk with an agent.
  template <typename T = HeldLeader>
  T& MakeLeader(glm::vec3 position, Colors color) {
    GameObject& object = CreateObject("Leader");
    object.SetActive(false);
    object.SetTag("Player");
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles({0, 90, 0});
    object.AddComponent<CapsuleCollider>().radius = 0.4f;
    T& leader = object.AddComponent<T>();
    leader.currentColor = color;
    leader.animator = Ref<Animator>(MakeAnimator(object, {"Velocity"}, {"Lose"}));
    if constexpr (!std::is_same_v<T, HeldLeader>) {
      leader.agent = Ref<NavMeshAgent>(object.AddComponent<NavMeshAgent>());
      leader.agent->radius = 0.4f;
    }
    leader.renderer = Ref<Renderer>(Child("Body", object).AddComponent<Renderer>());
    GameObject& holder = Child("Label Holder", object);
    leader.label = Ref<TextLabel>(Child("Label", holder).AddComponent<TextLabel>());
    GameObject& flag = Child("Flag", object);
    leader.flag = Ref<Tween>(flag.AddComponent<Tween>());
    flag.SetActive(false);
    object.SetActive(true);
    return leader;
  }

  // The trigger volume leaders act on `building` in: a square of `size` around it.
  BuildingTrigger& AddTrigger(Building& building, float size = 6) {
    GameObject& volume = Child("Trigger", building.gameObject());
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {size, 2, size};
    BuildingTrigger& trigger = volume.AddComponent<BuildingTrigger>();
    trigger.building = Ref<Building>(building);
    return trigger;
  }

  // Flat walkable ground around the origin, for leaders that walk with their agents.
  void MakeGround(float size = 80) {
    CreateObject("Ground").AddComponent<NavMeshSurface>().size = {size, 0, size};
  }

  // A soldier of `leader`'s army, standing at `position`.
  Soldier& Recruit(Player& leader, glm::vec3 position) {
    Soldier& soldier = MakeSoldier(position);
    soldier.SetPlayer(leader);
    return soldier;
  }

  // A building with `capacity` spawn positions in a row in front of it and a state marker on
  // the ground below it.
  Building& MakeBuilding(glm::vec3 position, Colors color = Colors::NEUTRAL, int32_t health = 5,
                         int capacity = 6, float period = 1) {
    GameObject& object = CreateObject("Building");
    object.SetActive(false);  // wired before it wakes
    object.transform().SetPosition(position);
    Building& building = object.AddComponent<Building>();
    building.currentColor = color;
    building.currentHealth = health;
    building.timeToProduceSoldier = period;
    building.stateLayer = 1u << kStateLayer;
    building.soldierPrefab = Ref<Soldier>(soldierTemplate->GetComponent<Soldier>());
    GameObject& body = Child("Body", object);
    building.renderer = Ref<Renderer>(body.AddComponent<Renderer>());
    building.conquerFeedback = Ref<Tween>(body.AddComponent<Tween>());
    building.conquerFeedback->kind = TweenKind::Scale;
    building.conquerFeedback->fromVector = glm::vec3(1.2f);
    building.conquerFeedback->toVector = glm::vec3(1);
    building.text = Ref<TextLabel>(Child("Label", object).AddComponent<TextLabel>());
    for (int i = 0; i < capacity; ++i) {
      GameObject& spawn = Child("Spawn " + std::to_string(i), object);
      spawn.transform().SetLocalPosition({static_cast<float>(i) - 2.5f, 0, 3});
      building.positions.emplace_back(spawn.transform());
    }
    GameObject& marker = Child("State", object);
    marker.SetLayer(kStateLayer);
    marker.AddComponent<Renderer>();
    marker.AddComponent<BoxCollider>().size = {1, 0.1f, 1};
    object.SetActive(true);
    return building;
  }

  // Explosions so far, in order: where and in which colour each burst was emitted.
  struct Burst {
    glm::vec3 position;
    Color color;
  };
  std::vector<Burst> Explosions() const {
    std::vector<Burst> bursts;
    const auto& particles = explosion->particles();
    for (size_t i = 0; i < particles.size(); i += EffectsController::ExplosionParticles)
      bursts.push_back({particles[i].position, particles[i].color});
    return bursts;
  }

 private:
  static std::shared_ptr<ColorConfiguration> MakeColors() {
    auto colors = std::make_shared<ColorConfiguration>();
    float shade = 0.1f;
    for (Colors team : kTeams) {
      for (auto* dictionary :
           {&colors->ColorsConfig, &colors->ColorsConfigTent, &colors->StateColorsConfig}) {
        auto material = std::make_shared<Material>();
        material->SetColor("_BaseColor", Color(shade, shade, shade, 1));
        (*dictionary)[team] = material;
        shade += 0.01f;
      }
      colors->TextConfig[team] = Color(shade, 1 - shade, 0.5f, 1);
    }
    return colors;
  }

  static Animator* MakeAnimator(GameObject& object, std::vector<std::string> floats,
                                std::vector<std::string> bools) {
    Animator& animator = object.AddComponent<Animator>();
    for (const std::string& name : floats) animator.AddParameter({name, AnimatorParameterType::Float});
    for (const std::string& name : bools) animator.AddParameter({name, AnimatorParameterType::Bool});
    return &animator;
  }

  void MakeEffects() {
    GameObject& effects = CreateObject("Effects");
    GameObject& burst = Child("Explosion", effects);
    burst.SetActive(false);
    explosion = &burst.AddComponent<ParticleSystem>();
    explosion->playOnAwake = false;
    explosion->loop = false;
    explosion->startSpeed = 0;
    explosion->startLifetime = 100;
    explosion->shape = ParticleShape::Sphere;
    explosion->radius = 0;
    explosion->maxParticles = 100000;
    burst.SetActive(true);
    effects.AddComponent<EffectsController>().ps = Ref<ParticleSystem>(explosion);
  }

  GameObject& MakeSoldierTemplate() {
    GameObject& root = engine.CreateTemplate("Soldier");
    Soldier& soldier = root.AddComponent<Soldier>();
    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.4f;
    soldier.agent = Ref<NavMeshAgent>(root.AddComponent<NavMeshAgent>());
    soldier.agent->radius = 0.25f;
    soldier.agent->avoidance = NavAvoidance::Separation;
    soldier.animator = Ref<Animator>(MakeAnimator(root, {"Velocity"}, {}));
    GameObject& body = engine.CreateTemplate("Body");
    body.transform().SetParent(&root.transform(), false);
    soldier.renderer = Ref<Renderer>(body.AddComponent<Renderer>());
    GameObject& mark = engine.CreateTemplate("Exclamation");
    mark.transform().SetParent(&root.transform(), false);
    soldier.exclamation = Ref<TextLabel>(mark.AddComponent<TextLabel>());
    return root;
  }
};

}  // namespace vantle::testing
