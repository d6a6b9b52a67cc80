// The physics step of a long level's armies: soldiers packed into 8 blobs round their leaders
// (0.6 m apart, as tight as their agents stand), colliders as the game's templates have them:
// a soldier's trigger sphere on layer 8 excluding layers 8 and 9, a leader's capsule, and
// building volumes (static triggers) excluding layer 8. The blobs march and sway, so every
// soldier moves every step. No rule reads a soldier touching a soldier, so the pairs are the
// soldiers at the edge of a leader and the leaders in the volumes: the step grows with the
// soldiers, linearly (see us_per_soldier over the counts). The solid case packs the same blobs
// with solid spheres on the default layer, as a crowd of plain movers would be: they never meet
// one another, only the volumes they march through.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "PhysicsTiming.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Physics.h"

namespace {

using namespace vantle;

constexpr int kBlobs = 8;
constexpr int kBuildings = 16;
constexpr int kSoldierLayer = 8;
constexpr uint32_t kSoldierExcludes = (1u << 8) | (1u << 9);
constexpr uint32_t kVolumeExcludes = 1u << 8;
constexpr float kSpacing = 0.6f;  // two agents of radius 0.3 side by side
constexpr float kSway = 0.15f;

struct Marcher {
  Transform* transform;
  glm::vec3 place;  // relative to its leader
  float phase;
};

struct PackedArmies {
  Engine engine;
  std::vector<Transform*> leaders;
  std::vector<Marcher> soldiers;
  float time = 0;

  PackedArmies(int count, bool solid) {
    for (int b = 0; b < kBlobs; ++b) AddLeader(b);
    for (int i = 0; i < count; ++i) AddSoldier(i, solid);
    for (int i = 0; i < kBuildings; ++i) AddVolume(i);
    for (int i = 0; i < 3; ++i) March();
  }

  static glm::vec3 Home(int blob) {
    const float angle = 6.2831853f * static_cast<float>(blob) / kBlobs;
    return 40.0f * glm::vec3(std::cos(angle), 0, std::sin(angle));
  }

  void AddLeader(int blob) {
    GameObject& object = engine.CreateObject("Leader");
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 1.9f;
    capsule.center = {0, 0.95f, 0};
    object.transform().SetPosition(Home(blob));
    leaders.push_back(&object.transform());
  }

  // Soldier k of a blob stands on a sunflower spiral: evenly packed, the blob's area growing
  // with its soldiers.
  void AddSoldier(int i, bool solid) {
    const int blob = i % kBlobs;
    const int k = i / kBlobs + 1;
    const float reach = kSpacing * 0.55f * std::sqrt(static_cast<float>(k)) + 0.8f;
    const float around = 2.3999632f * static_cast<float>(k);
    GameObject& object = engine.CreateObject("Soldier");
    if (!solid) object.SetLayer(kSoldierLayer);
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.isTrigger = !solid;
    sphere.radius = 0.35f;
    sphere.center = {0, 0.5f, 0};
    sphere.excludeLayers = solid ? 0 : kSoldierExcludes;
    soldiers.push_back({&object.transform(), reach * glm::vec3(std::cos(around), 0, std::sin(around)),
                        static_cast<float>(k)});
    soldiers.back().transform->SetPosition(leaders[static_cast<size_t>(blob)]->position() +
                                           soldiers.back().place);
  }

  // Each blob marches through two volumes.
  void AddVolume(int i) {
    GameObject& object = engine.CreateObject("Building");
    object.transform().SetPosition(Home(i % kBlobs) + glm::vec3(i < kBlobs ? -6 : 6, 0, 0));
    auto& box = object.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.isStatic = true;
    box.center = {0, 1, 0};
    box.size = {6.6f, 2, 6.6f};
    box.excludeLayers = kVolumeExcludes;
  }

  void Move() {
    time += 1.0f / 60;
    const glm::vec3 march(8 * std::sin(time * 0.5f), 0, 0);
    for (int b = 0; b < kBlobs; ++b) leaders[static_cast<size_t>(b)]->SetPosition(Home(b) + march);
    for (size_t i = 0; i < soldiers.size(); ++i) {
      const Marcher& soldier = soldiers[i];
      const float sway = soldier.phase + 3 * time;
      const glm::vec3 leader = leaders[i % kBlobs]->position();
      soldier.transform->SetPosition(leader + soldier.place +
                                     kSway * glm::vec3(std::cos(sway), 0, std::sin(sway)));
    }
  }

  void March() {
    Move();
    engine.Service<PhysicsWorld>().Step();
  }
};

void StepPackedArmies(benchmark::State& state, bool solid) {
  const auto count = static_cast<int>(state.range(0));
  PackedArmies armies(count, solid);
  PhysicsWorld& world = armies.engine.Service<PhysicsWorld>();
  const double perStep = vantle::bench::TimePhysicsSteps(state, world, [&] { armies.Move(); });
  state.counters["us_per_step"] = perStep;
  state.counters["ns_per_soldier"] = 1000 * perStep / count;
  state.counters["candidate_pairs"] = world.lastStep().candidatePairs;
  state.counters["overlaps"] = world.lastStep().overlaps;
}

void BM_PhysicsStepOfPackedArmies(benchmark::State& state) { StepPackedArmies(state, false); }
BENCHMARK(BM_PhysicsStepOfPackedArmies)
    ->UseManualTime()
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepOfSolidArmies(benchmark::State& state) { StepPackedArmies(state, true); }
BENCHMARK(BM_PhysicsStepOfSolidArmies)
    ->UseManualTime()
    ->Arg(500)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
