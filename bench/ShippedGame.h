#pragma once
// The shipped game (content/) run headless at the fixed frame time, preferences in memory and
// no sound device, for the programs that play it (the benchmarks, vantle_playtest): from the
// loading scene, the autoplay bot tapping through the screens and, unless told to stand aside,
// steering the player's leader.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/Content.h"
#include "flow/LevelManager.h"
#include "flow/VantleController.h"
#include "platform/audio/Audio.h"
#include "platform/content/ContentLibrary.h"
#include "platform/interface/Input.h"
#include "platform/store/Preferences.h"
#include "ui/FailedScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle {

class ShippedGame {
 public:
  static constexpr double FrameSeconds = 1.0 / 60;

  explicit ShippedGame(AutoplayProfile profile = AutoplayProfile::Expert) : bot_(profile) {}

  // Starts at level `level` (the counter, from 0) with the engine's generator seeded by `seed`.
  // Returns what kept it from starting: empty when it started.
  std::string Start(int32_t level, uint64_t seed) {
    engine_ = std::make_unique<Engine>();
    engine_->random().Seed(seed);
    // Silent, as the game is without a sound device: the engine's default backend is the
    // tests' recorder, which keeps every sound ever started and looks each voice up among
    // them, a cost that grows through a level.
    engine_->Service<Audio>().SetBackend(nullptr);
    Preferences::StoreOf(*engine_).SetInt("Level", level);
    RegisterTypes();
    SetContent(*engine_, std::make_unique<ContentLibrary>(*engine_, ContentDirectory(AppOptions{})));
    const std::vector<ContentProblem> problems = ContentOf(*engine_).RegisterBuild(engine_->scenes());
    if (!problems.empty()) return "the build list cannot be read: " + problems.front().ToString();
    engine_->scenes().LoadFirstScene();
    return {};
  }

  // One frame; with `steer` false the bot only taps through the screens, so a level once
  // started is left to the computer leaders.
  void Frame(bool steer = true) {
    Input::BeginFrame();
    if (steer || !VantleController::GameplayRunning()) bot_.Step();
    engine_->Frame(FrameSeconds);
    time_ += FrameSeconds;
  }

  // The screen shown is a T.
  template <typename T>
  static bool Shows() {
    const VantleController* controller = VantleController::Current();
    return controller && dynamic_cast<T*>(controller->currentScreen.Get());
  }
  static bool Won() { return Shows<VictoryScreen>(); }
  static bool Failed() { return Shows<FailedScreen>(); }
  static bool InMenu() { return Shows<MenuScreen>(); }
  static bool Playing() { return VantleController::Current() && VantleController::GameplayRunning(); }

  // The world scene's play order (its LevelManager's levels); nullptr until the world is live.
  static const std::vector<std::string>* PlayOrder() {
    const LevelManager* manager = FindFirst<LevelManager>();
    return manager && !manager->levels.empty() ? &manager->levels : nullptr;
  }

  double time() const { return time_; }  // simulated seconds since Start

 private:
  std::unique_ptr<Engine> engine_;
  Autoplay bot_;
  double time_ = 0;
};

}  // namespace vantle
