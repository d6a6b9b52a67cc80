// Every level of the shipped game's play order simulated headless at the fixed frame time, the
// autoplay bot steering the player's leader from the menu to the victory screen. Reports
// simulated seconds per wall-clock second (goal: at least 800 on one core in the release
// build); the label names the level's scene and its kind (battle or run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShippedGame.h"
#include "flow/RunLevel.h"

namespace {

using namespace vantle;
using nlohmann::json;

constexpr double kGiveUpSeconds = 15 * 60;

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The play order as the content gives it, read from the scene files before any game starts
// (the benchmarks are registered from it): the levels of the first LevelManager among the
// build's scenes' top objects, where the world scene keeps it; empty without one.
std::vector<std::string> PlayOrderInContent() {
  const std::filesystem::path root = ContentDirectory(AppOptions{});
  const json build = ReadJson(root / "build.json");
  if (!build.is_object()) return {};
  for (const json& name : build.value("scenes", json::array())) {
    if (!name.is_string()) continue;
    const json scene = ReadJson(root / "scenes" / (name.get<std::string>() + ".json"));
    if (!scene.is_object()) continue;
    for (const json& object : scene.value("objects", json::array()))
      for (const json& component : object.value("components", json::array()))
        if (component.value("type", "") == "LevelManager")
          return component.value("fields", json::object()).value("levels", std::vector<std::string>{});
  }
  return {};
}

const std::vector<std::string>& PlayOrder() {
  static const std::vector<std::string> order = PlayOrderInContent();
  return order;
}

void BM_LevelWithAutoplay(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double simulated = 0;
  double wall = 0;
  double cpu = 0;
  bool allWon = true;
  bool run = false;
  for (auto _ : state) {
    ShippedGame game;
    // Seed 1: a bare engine's own seed.
    if (const std::string problem = game.Start(level - 1, 1); !problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
    const auto begin = std::chrono::steady_clock::now();
    const std::clock_t cpuBegin = std::clock();
    while (!ShippedGame::Won() && game.time() < kGiveUpSeconds) game.Frame();
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    cpu += static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
    state.SetIterationTime(played);  // the level's play, not the engine's making and teardown
    wall += played;
    simulated += game.time();
    allWon = allWon && ShippedGame::Won();
    run = FindFirst<RunLevel>() != nullptr;  // the level scene stays under the victory screen
  }
  state.counters["simulated_seconds"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_seconds_per_wall_second"] = simulated / wall;
  // On a busy machine the processor time tells more than the wall's.
  state.counters["sim_seconds_per_cpu_second"] = simulated / cpu;
  state.counters["won"] = allWon ? 1 : 0;
  state.SetLabel(PlayOrder()[static_cast<size_t>(level - 1)] + (run ? " run" : " battle"));
}

// One benchmark per place of the play order, /1 its first level.
[[maybe_unused]] const bool kRegistered = [] {
  const int places = static_cast<int>(PlayOrder().size());
  if (places > 0)
    benchmark::RegisterBenchmark("BM_LevelWithAutoplay", BM_LevelWithAutoplay)
        ->UseManualTime()
        ->DenseRange(1, places)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace
