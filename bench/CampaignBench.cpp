// The autoplay bot playing the shipped game through its whole play order (the five battles
// and the two run levels between them), one run per seed of the engine's generator. Goal:
// every seed wins all seven levels, none taking more
// than kLevelBound simulated seconds. Reports the levels won, the simulated seconds in all
// and those of the slowest level.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "ShippedGame.h"

namespace {

using namespace vantle;

constexpr int kLevels = 7;  // the play order of the shipped world
constexpr double kLevelBound = 5 * 60;

void BM_AutoplayCampaign(benchmark::State& state) {
  const auto seed = static_cast<uint64_t>(state.range(0));
  int won = 0;
  double slowest = 0;
  double total = 0;
  for (auto _ : state) {
    ShippedGame game;
    if (!game.Start(state, 0, seed)) return;
    won = 0;
    slowest = 0;
    double levelStart = 0;
    while (won < kLevels && game.time() - levelStart < kLevelBound) {
      const bool wasWon = ShippedGame::Won();
      game.Frame();
      if (!wasWon && ShippedGame::Won()) {
        ++won;
        slowest = std::max(slowest, game.time() - levelStart);
        levelStart = game.time();
      }
    }
    if (won < kLevels) slowest = std::max(slowest, game.time() - levelStart);
    total = game.time();
  }
  state.counters["levels_won"] = won;
  state.counters["simulated_seconds"] = total;
  state.counters["slowest_level_seconds"] = slowest;
  if (won < kLevels) state.SetLabel("stalled on level " + std::to_string(won + 1));
}
BENCHMARK(BM_AutoplayCampaign)->DenseRange(1, 20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
