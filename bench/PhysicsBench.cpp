// Cost of the physics world at army size: 2,000 soldier spheres (500 of them triggers) and 20
// static gate triggers, 1,500 soldiers moving every step; spread over a field, or crowded in
// 8 marching armies (the hard case: every trigger overlaps several soldiers at every step).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "PhysicsTiming.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Physics.h"

namespace {

using namespace vantle;

class TriggerTally final : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++entered; }
  void OnTriggerStay(Collider&) override { ++stayed; }
  int entered = 0;
  int stayed = 0;
};

constexpr int kSoldiers = 2000;
constexpr int kTriggerSoldiers = 500;
constexpr int kGates = 20;
constexpr int kArmies = 8;
constexpr float kFieldHalf = 100;  // the spread field is 200 m square
constexpr float kArmyRadius = 7;   // 250 soldiers in such a disc pile up: ~3 overlaps per trigger
constexpr float kArmySpeed = 2;    // metres per second
constexpr float kWobble = 0.3f;    // each soldier sways this far around its place

struct Soldier {
  Transform* transform;
  glm::vec3 place;  // relative to its army (spread: to the field)
  float phase;
  int army;
};

struct Battlefield {
  Engine engine;
  std::vector<Soldier> moving;
  std::vector<glm::vec3> armies;
  float time = 0;

  explicit Battlefield(bool crowded) {
    RandomGenerator random(7);
    for (int a = 0; a < kArmies; ++a) {
      const float angle = 6.2831853f * a / kArmies;
      armies.emplace_back(40 * std::cos(angle), 0, 40 * std::sin(angle));
    }
    for (int i = 0; i < kSoldiers; ++i) AddSoldier(i, crowded, random);
    for (int g = 0; g < kGates; ++g) AddGate(g, crowded, random);
    for (int i = 0; i < 3; ++i) March();  // flags set after joining settle in the first step
  }

  void AddSoldier(int i, bool crowded, RandomGenerator& random) {
    const int army = i % kArmies;
    glm::vec3 place;
    if (crowded) {
      const glm::vec2 disc = random.InsideUnitCircle() * kArmyRadius;
      place = {disc.x, 0, disc.y};
    } else {
      place = {random.Range(-kFieldHalf, kFieldHalf), 0, random.Range(-kFieldHalf, kFieldHalf)};
    }
    GameObject& object = engine.CreateObject("Soldier");
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.radius = 0.4f;
    sphere.isTrigger = i < kTriggerSoldiers;
    if (sphere.isTrigger) object.AddComponent<TriggerTally>();
    Soldier soldier{&object.transform(), place, random.Range(0.0f, 6.2831853f), crowded ? army : -1};
    object.transform().SetPosition(PositionOf(soldier));
    if (i % 4 != 3) moving.push_back(soldier);  // 1,500 of them move
  }

  void AddGate(int g, bool crowded, RandomGenerator& random) {
    GameObject& object = engine.CreateObject("Gate");
    glm::vec3 at{random.Range(-kFieldHalf, kFieldHalf), 1, random.Range(-kFieldHalf, kFieldHalf)};
    if (crowded) at = armies[static_cast<size_t>(g % kArmies)] + glm::vec3(random.Range(-5.0f, 5.0f), 1, 0);
    object.transform().SetPosition(at);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = {4, 2, 1};
    box.isTrigger = true;
    box.isStatic = true;
    object.AddComponent<TriggerTally>();
  }

  glm::vec3 PositionOf(const Soldier& soldier) const {
    const float sway = soldier.phase + 3 * time;
    glm::vec3 at = soldier.place + kWobble * glm::vec3(std::cos(sway), 0, std::sin(sway));
    if (soldier.army >= 0) {
      // Armies march back and forth across their gates.
      at += armies[static_cast<size_t>(soldier.army)] + glm::vec3(0, 0, 8 * std::sin(time * kArmySpeed / 8));
    }
    return at;
  }

  void Move() {
    time += 0.02f;
    for (const Soldier& soldier : moving) soldier.transform->SetPosition(PositionOf(soldier));
  }

  void March() {
    Move();
    engine.Service<PhysicsWorld>().Step();
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Battlefield field(state.range(0) != 0);
  PhysicsWorld& world = field.engine.Service<PhysicsWorld>();
  const double perStep = vantle::bench::TimePhysicsSteps(state, world, [&] { field.Move(); });
  state.counters["us_per_step"] = perStep;
  state.counters["ns_per_body"] = 1000 * perStep / (kSoldiers + kGates);
  state.counters["candidate_pairs"] = world.lastStep().candidatePairs;
  state.counters["overlaps"] = world.lastStep().overlaps;
}
// A fixed count, so that every run covers the same 20 s of marching.
BENCHMARK(BM_PhysicsStep)
    ->UseManualTime()
    ->ArgName("crowded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

// 100 rays of 15 m cast down through the battlefield, as the game looks for ground markers.
void BM_PhysicsRaycasts(benchmark::State& state) {
  Battlefield field(state.range(0) != 0);
  PhysicsWorld& world = field.engine.Service<PhysicsWorld>();
  RandomGenerator random(11);
  std::vector<glm::vec3> origins;
  for (int i = 0; i < 100; ++i) {
    const Soldier& soldier =
        field.moving[static_cast<size_t>(random.Range(0, static_cast<int>(field.moving.size())))];
    origins.push_back(soldier.transform->position() + glm::vec3(0, 10, 0));
  }
  int hits = 0;
  double microseconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    for (const glm::vec3& origin : origins)
      hits += world.Raycast(origin, {0, -1, 0}, 15, Physics::kAllLayers) ? 1 : 0;
    microseconds +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["us_per_100_rays"] = microseconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycasts)->ArgName("crowded")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
