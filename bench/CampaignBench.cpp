// The autoplay bot playing the shipped game through its whole play order (the LevelManager's
// levels of the world scene, battles and run levels, however many there are), one run per seed
// of the engine's generator. Goal: every seed wins every level, none taking more than
// kLevelBound simulated seconds. Reports the levels of the play order, the levels won, the
// simulated seconds in all and those of the slowest level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "ShippedGame.h"

namespace {

using namespace vantle;

constexpr double kLevelBound = 5 * 60;

void BM_AutoplayCampaign(benchmark::State& state) {
  const auto seed = static_cast<uint64_t>(state.range(0));
  size_t levels = 0;
  size_t won = 0;
  double slowest = 0;
  double total = 0;
  for (auto _ : state) {
    ShippedGame game;
    if (const std::string problem = game.Start(0, seed); !problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
    // The loading scene's time counts towards the first level, as it always has.
    while (!ShippedGame::PlayOrder() && game.time() < kLevelBound) game.Frame();
    if (!ShippedGame::PlayOrder()) {
      state.SkipWithError("the world scene never came with a play order");
      return;
    }
    levels = ShippedGame::PlayOrder()->size();
    won = 0;
    slowest = 0;
    double levelStart = 0;
    while (won < levels && game.time() - levelStart < kLevelBound) {
      const bool wasWon = ShippedGame::Won();
      game.Frame();
      if (!wasWon && ShippedGame::Won()) {
        ++won;
        slowest = std::max(slowest, game.time() - levelStart);
        levelStart = game.time();
      }
    }
    if (won < levels) slowest = std::max(slowest, game.time() - levelStart);
    total = game.time();
  }
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["levels_won"] = static_cast<double>(won);
  state.counters["simulated_seconds"] = total;
  state.counters["slowest_level_seconds"] = slowest;
  if (won < levels) state.SetLabel("stalled on level " + std::to_string(won + 1));
}
BENCHMARK(BM_AutoplayCampaign)->DenseRange(1, 20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
