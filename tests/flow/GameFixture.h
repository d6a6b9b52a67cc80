#pragma once
// The whole game as it ships (content/), run headless at a fixed frame time with preferences
// in memory, from the loading scene to the menu. Tests drive it as a player would, through
// the stick and the screens' buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Content.h"
#include "economy/CoinManager.h"
#include "flow/LevelManager.h"
#include "flow/VantleController.h"
#include "platform/audio/Haptics.h"
#include "platform/content/ContentLibrary.h"
#include "platform/interface/Button.h"
#include "platform/interface/Input.h"
#include "platform/objects/Log.h"
#include "platform/services/Analytics.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle::testing {

template <typename T>
bool Showing() {
  const VantleController* controller = VantleController::Current();
  return controller && dynamic_cast<T*>(controller->currentScreen.Get()) != nullptr;
}

// Clicks the button at `path` under the screens' root (where the controller sits), as a
// tap on it would.
inline void ClickScreenButton(const std::string& path) {
  const VantleController* controller = VantleController::Current();
  ASSERT_NE(controller, nullptr);
  Transform* button = controller->transform().Find(path);
  ASSERT_NE(button, nullptr) << path;
  button->gameObject().GetComponent<Button>()->Click();
}

struct GameFixture {
  Engine engine;

  GameFixture() {
    RegisterTypes();
    SetContent(engine, std::make_unique<ContentLibrary>(engine, "content"));
    const auto problems = ContentOf(engine).RegisterBuild(engine.scenes());
    EXPECT_TRUE(problems.empty()) << problems.front().ToString();
    engine.scenes().LoadFirstScene();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Input::BeginFrame();
      engine.Frame(1.0 / 60);
    }
  }
  // Steps until `done` holds, at most `limit` frames; whether it came.
  template <typename Done>
  bool StepUntil(Done done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  // Runs until the menu shows over its level scene.
  void ReachMenu() {
    ASSERT_TRUE(StepUntil([&] { return Showing<MenuScreen>() && IsLevelScene(ActiveScene()); }))
        << "the menu never came up over a level";
  }
  // Pushes the stick for `frames` frames, then lets go.
  void PushStick(glm::vec2 direction = {0, 1}, int frames = 1) {
    Input::SetStick(direction);
    Step(frames);
    Input::SetStick({0, 0});
  }
  void StartPlay() {
    ReachMenu();
    PushStick();
    ASSERT_TRUE(Showing<InGameScreen>());
  }

  VantleController& Controller() { return *VantleController::Current(); }
  template <typename T>
  bool Showing() {
    return vantle::testing::Showing<T>();
  }
  std::string ActiveScene() { return engine.scenes().GetActiveScene().name(); }
  // A scene of the play order: a battle ("Level-n") or a run level ("Run-n").
  static bool IsLevelScene(const std::string& name) {
    const std::vector<std::string>& levels = LevelManager::Instance().levels;
    return std::find(levels.begin(), levels.end(), name) != levels.end();
  }
  std::string MenuCaption() { return MenuScreen::instance->levelLabel->text; }
  int Coins() { return CoinManager::Instance().coinCurrency.Value(); }
  int Level() { return LevelManager::Instance().Level(); }
  const std::vector<ProgressionEvent>& Progression() { return engine.Service<AnalyticsService>().events(); }
  const std::vector<HapticKind>& Haptics() {
    return static_cast<RecordingHaptics&>(engine.Service<vantle::Haptics>().backend()).played();
  }
  void Click(const std::string& path) { ClickScreenButton(path); }
};

}  // namespace vantle::testing
