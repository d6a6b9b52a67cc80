// A level of the shipped game left running for half an hour of simulated time: play started,
// then nobody touches the stick while the computer leaders go on. Reports the mean frame cost
// of the first and of the last simulated minute and the peak resident memory of the process
// while the level runs. Goal: the last minute costs at most 1.5 times the first.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "ShippedGame.h"
#include "gameplay/AiManager.h"

namespace {

using namespace vantle;

constexpr double kMinute = 60;
constexpr double kSoakSeconds = 30 * kMinute;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LevelLeftRunning(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  double firstMinute = 0;
  double lastMinute = 0;
  double peak = 0;
  size_t soldiers = 0;
  for (auto _ : state) {
    ShippedGame game;
    if (const std::string problem = game.Start(level - 1, 7); !problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
    while (!ShippedGame::Playing() && game.time() < kMinute) game.Frame(false);
    if (!ShippedGame::Playing()) {
      state.SkipWithError("play never started");
      return;
    }
    const double start = game.time();
    double firstCost = 0;
    double lastCost = 0;
    int firstFrames = 0;
    int lastFrames = 0;
    peak = ResidentMegabytes();
    for (int frame = 0; game.time() - start < kSoakSeconds; ++frame) {
      const auto begin = std::chrono::steady_clock::now();
      game.Frame(false);
      const double cost =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
      const double played = game.time() - start;
      if (played <= kMinute) {
        firstCost += cost;
        ++firstFrames;
      } else if (played > kSoakSeconds - kMinute) {
        lastCost += cost;
        ++lastFrames;
      }
      if (frame % 60 == 0) peak = std::max(peak, ResidentMegabytes());
    }
    firstMinute = firstCost / std::max(firstFrames, 1);
    lastMinute = lastCost / std::max(lastFrames, 1);
    if (const AiManager* registry = AiManager::TryInstance()) soldiers = registry->soldiers.size();
  }
  state.counters["first_minute_us"] = firstMinute;
  state.counters["last_minute_us"] = lastMinute;
  state.counters["last_over_first"] = lastMinute / firstMinute;
  state.counters["peak_rss_mb"] = peak;
  state.counters["soldiers_at_end"] = static_cast<double>(soldiers);
}
BENCHMARK(BM_LevelLeftRunning)->DenseRange(1, 5)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
