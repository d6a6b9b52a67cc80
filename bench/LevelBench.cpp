// A whole level of the shipped game simulated headless at the fixed frame time, the autoplay
// bot steering the player's leader from the menu to the victory screen. Reports simulated
// seconds per wall-clock second (goal: at least 200 on one core in the release build).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/Content.h"
#include "flow/VantleController.h"
#include "platform/content/ContentLibrary.h"
#include "platform/interface/Input.h"
#include "platform/objects/Log.h"
#include "platform/store/Preferences.h"
#include "ui/VictoryScreen.h"

namespace {

using namespace vantle;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kGiveUpSeconds = 15 * 60;

bool Won() {
  const VantleController* controller = VantleController::Current();
  return controller && dynamic_cast<VictoryScreen*>(controller->currentScreen.Get());
}

void BM_LevelWithAutoplay(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double simulated = 0;
  double wall = 0;
  bool allWon = true;
  for (auto _ : state) {
    Engine engine;
    Preferences::StoreOf(engine).SetInt("Level", level - 1);
    RegisterTypes();
    SetContent(engine, std::make_unique<ContentLibrary>(engine, ContentDirectory(AppOptions{})));
    if (!ContentOf(engine).RegisterBuild(engine.scenes()).empty()) {
      state.SkipWithError("the build list cannot be read");
      return;
    }
    engine.scenes().LoadFirstScene();
    Autoplay bot;
    const auto begin = std::chrono::steady_clock::now();
    double time = 0;
    while (!Won() && time < kGiveUpSeconds) {
      Input::BeginFrame();
      bot.Step();
      engine.Frame(kFrameSeconds);
      time += kFrameSeconds;
    }
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(played);  // the level's play, not the engine's making and teardown
    wall += played;
    simulated += time;
    allWon = allWon && Won();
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
