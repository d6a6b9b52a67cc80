#pragma once
// The shipped game (content/) run headless at the fixed frame time with preferences in memory,
// for the benchmarks that play it: from the loading scene, the autoplay bot tapping through
// the screens and, unless told to stand aside, steering the player's leader.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/Content.h"
#include "flow/VantleController.h"
#include "platform/content/ContentLibrary.h"
#include "platform/interface/Input.h"
#include "platform/store/Preferences.h"
#include "ui/VictoryScreen.h"

namespace vantle {

class ShippedGame {
 public:
  static constexpr double FrameSeconds = 1.0 / 60;

  // Starts at level `level` (the counter, from 0) with the engine's generator seeded by `seed`.
  // False (and the benchmark skipped) when the content cannot be read.
  bool Start(benchmark::State& state, int32_t level, uint64_t seed) {
    engine_ = std::make_unique<Engine>();
    engine_->random().Seed(seed);
    Preferences::StoreOf(*engine_).SetInt("Level", level);
    RegisterTypes();
    SetContent(*engine_, std::make_unique<ContentLibrary>(*engine_, ContentDirectory(AppOptions{})));
    if (!ContentOf(*engine_).RegisterBuild(engine_->scenes()).empty()) {
      state.SkipWithError("the build list cannot be read");
      return false;
    }
    engine_->scenes().LoadFirstScene();
    return true;
  }

  // One frame; with `steer` false the bot only taps through the screens, so a level once
  // started is left to the computer leaders.
  void Frame(bool steer = true) {
    Input::BeginFrame();
    if (steer || !VantleController::GameplayRunning()) bot_.Step();
    engine_->Frame(FrameSeconds);
    time_ += FrameSeconds;
  }

  static bool Won() {
    const VantleController* controller = VantleController::Current();
    return controller && dynamic_cast<VictoryScreen*>(controller->currentScreen.Get());
  }
  static bool Playing() { return VantleController::Current() && VantleController::GameplayRunning(); }

  double time() const { return time_; }  // simulated seconds since Start

 private:
  std::unique_ptr<Engine> engine_;
  Autoplay bot_;
  double time_ = 0;
};

}  // namespace vantle
