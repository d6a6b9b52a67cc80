// A whole level of the shipped game simulated headless at the fixed frame time, the autoplay
// bot steering the player's leader from the menu to the victory screen. Reports simulated
// seconds per wall-clock second (goal: at least 200 on one core in the release build).
#include <benchmark/benchmark.h>

#include <chrono>

#include "ShippedGame.h"

namespace {

using namespace vantle;

constexpr double kGiveUpSeconds = 15 * 60;

void BM_LevelWithAutoplay(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double simulated = 0;
  double wall = 0;
  bool allWon = true;
  for (auto _ : state) {
    ShippedGame game;
    // Seed 1: a bare engine's own seed.
    if (const std::string problem = game.Start(level - 1, 1); !problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
    const auto begin = std::chrono::steady_clock::now();
    while (!ShippedGame::Won() && game.time() < kGiveUpSeconds) game.Frame();
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(played);  // the level's play, not the engine's making and teardown
    wall += played;
    simulated += game.time();
    allWon = allWon && ShippedGame::Won();
  }
  state.counters["simulated_seconds"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_seconds_per_wall_second"] = simulated / wall;
  state.counters["won"] = allWon ? 1 : 0;
}
BENCHMARK(BM_LevelWithAutoplay)
    ->UseManualTime()
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
