// Frame cost of the engine's object model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FrameTiming.h"
#include "platform/objects/Engine.h"

namespace {

using namespace vantle;

class Counter final : public Component {
 public:
  void OnUpdate() override { ++ticks; }
  int ticks = 0;
};

class Inert final : public Component {};

// One frame with `state.range(0)` components updating.
void BM_FrameOfUpdatingComponents(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < count; ++i) CreateObject("Counter").AddComponent<Counter>();
  engine.Frame(1.0 / 60);  // OnStart for all of them
  // The whole frame's cost shared out over its components.
  state.counters["ns_per_update"] = 1000 * MeanFrameMicroseconds(state, engine) / count;
}
BENCHMARK(BM_FrameOfUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame that creates `state.range(0)` objects and destroys those of the frame before.
void BM_FrameCreatingAndDestroyingObjects(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < 10000; ++i) CreateObject("Bystander").AddComponent<Counter>();
  std::vector<GameObject*> previous;
  std::vector<double> samples;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    for (GameObject* object : previous) Destroy(*object);
    previous.clear();
    for (int i = 0; i < count; ++i) {
      GameObject& object = CreateObject("Temporary");
      object.AddComponent<Inert>();
      previous.push_back(&object);
    }
    engine.Frame(1.0 / 60);
    samples.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["p99_us"] = Percentile(std::move(samples), 0.99);
}
BENCHMARK(BM_FrameCreatingAndDestroyingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
