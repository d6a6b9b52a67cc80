// Cost of the engine's lookups by type (FindFirst, FindAll) in a populated scene; the time
// of one iteration is the time of one call.
#include <benchmark/benchmark.h>

#include "platform/objects/Engine.h"

namespace {

using namespace vantle;

class Filler : public Component {};
class OtherFiller final : public Filler {};
class Wanted final : public Component {};
class Absent final : public Component {};
class Few final : public Component {};

// 2,000 objects (40 roots of 49 children each, and 40 more roots) with 4,000 components in
// all, Transforms included. `Wanted` sits on the very last object; five `Few` are spread out.
void BuildScene() {
  constexpr int kRoots = 40, kChildren = 49;
  int made = 0;
  for (int r = 0; r < kRoots; ++r) {
    GameObject& root = CreateObject("Group");
    root.AddComponent<Filler>();
    ++made;
    for (int c = 0; c < kChildren; ++c, ++made) {
      GameObject& child = CreateObject("Member");
      child.transform().SetParent(&root.transform());
      if (made % 400 == 17)
        child.AddComponent<Few>();
      else if (c % 2)
        child.AddComponent<OtherFiller>();
      else
        child.AddComponent<Filler>();
    }
  }
  for (; made < 2000; ++made) CreateObject("Loose").AddComponent<Filler>();
  CreateObject("Target").AddComponent<Wanted>();
}

void BM_FindFirstHit(benchmark::State& state) {
  Engine engine;
  BuildScene();
  engine.Frame(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindFirst<Wanted>());
}
BENCHMARK(BM_FindFirstHit);

void BM_FindFirstMiss(benchmark::State& state) {
  Engine engine;
  BuildScene();
  engine.Frame(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindFirst<Absent>());
}
BENCHMARK(BM_FindFirstMiss);

void BM_FindAllFew(benchmark::State& state) {
  Engine engine;
  BuildScene();
  engine.Frame(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindAll<Few>());
}
BENCHMARK(BM_FindAllFew);

// Every Filler and OtherFiller (1,960 of them): the cost of putting many matches in order.
void BM_FindAllMany(benchmark::State& state) {
  Engine engine;
  BuildScene();
  engine.Frame(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindAll<Filler>());
}
BENCHMARK(BM_FindAllMany)->Unit(benchmark::kMicrosecond);

// 2,000 soldiers under one parent: the first of many matches.
void BM_FindFirstOfManySiblings(benchmark::State& state) {
  Engine engine;
  Transform& army = CreateObject("Army").transform();
  for (int i = 0; i < 2000; ++i) {
    GameObject& soldier = CreateObject("Soldier");
    soldier.transform().SetParent(&army);
    soldier.AddComponent<Few>();
  }
  engine.Frame(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindFirst<Few>());
}
BENCHMARK(BM_FindFirstOfManySiblings)->Unit(benchmark::kMicrosecond);

}  // namespace
