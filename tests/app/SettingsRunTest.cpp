// The player's switches across restarts of the whole game, and set by real taps in the
// offscreen window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/TempDir.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "flow/GameFixture.h"
#include "platform/audio/Audio.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Clock.h"

namespace vantle::testing {
namespace {

// Plays each case as two lives of the game: an App in an inner block is switched by clicks or taps
// and destroyed at the block's end, then a second App on the same data directory must show the
// switches as they were left. The first test runs headless and clicks the buttons directly. The
// second needs a window, feeds mouse events through SDL, and goes on into a won level to see that
// nothing vibrates.
constexpr const char* kPanel = "Menu Screen/Content/Settings";

// Runs no frame when `done` already holds. It asks `done` once more at the end, so a condition met
// by the very last frame still counts.
template <typename Done>
bool RunUntil(App& app, Done done, double seconds = 10) {
  const double until = Time::realtimeSinceStartup() + seconds;
  while (!done() && Time::realtimeSinceStartup() < until) app.RunFrame();
  return done();
}

AppOptions Options(const TempDir& dir, bool headless) {
  AppOptions options;
  options.headless = headless;
  options.seed = 3;
  options.dataDir = dir.path.string();
  return options;
}

// A mouse press and release on the centre of the control at `path`, through SDL's queue.
void Tap(App& app, const std::string& path) {
  // The path is looked up from the current controller's transform, so a controller must exist
  // before the first tap.
  Transform* control = VantleController::Current()->transform().Find(path);
  // A failed assertion here leaves only this helper; the calling test goes on.
  ASSERT_NE(control, nullptr) << path;
  const glm::vec2 at = control->gameObject().GetComponent<RectTransform>()->screenRect().center();
  const int height = app.engine().screen().height;
  // Press and release are both queued before the single frame below, so that one frame receives
  // the whole click.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(at.x);
    // The rectangle counts from the bottom: in a window 720 high, a centre at y 100 is sent as
    // 620.
    event.button.y = height - static_cast<int>(at.y);  // SDL counts from the top
    SDL_PushEvent(&event);
  }
  app.RunFrame();
}

TEST(SettingsRun, TheSoundAndVibrationSwitchesSurviveARestart) {
  // Declared before both Apps, so it is destroyed after them and the directory outlasts the
  // restart.
  const TempDir dir;
  {
    App app(Options(dir, true));
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    ClickScreenButton(std::string(kPanel) + "/Panel/Sound Switch");
    ClickScreenButton(std::string(kPanel) + "/Panel/Vibration Switch");
    EXPECT_TRUE(app.engine().Service<Audio>().Muted());
  }
  App app(Options(dir, true));
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
  EXPECT_FALSE(SoundManager::Instance().soundOn());
  EXPECT_TRUE(app.engine().Service<Audio>().Muted()) << "the device plays again after a restart";
  EXPECT_FALSE(VibrationManager::Instance().useVibration);
}

TEST(SettingsRun, VibrationSwitchedOffByTapsStaysOffAfterARestartAndNoHapticPlaysOnVictory) {
  const TempDir dir;
  {
    App app(Options(dir, false));
    if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    Tap(app, std::string(kPanel) + "/Settings Button");
    // The tap aims at where the switch is at the moment of the call, so the panel has to come to
    // rest first.
    for (int i = 0; i < 20; ++i) app.RunFrame();  // the panel slides out
    Tap(app, std::string(kPanel) + "/Panel/Vibration Switch");
    ASSERT_FALSE(VibrationManager::Instance().useVibration);
    EXPECT_TRUE(Showing<MenuScreen>()) << "the taps on the panel started the game";
  }
  App app(Options(dir, false));
  ASSERT_TRUE(app.ready());
  auto recording = std::make_unique<RecordingHaptics>();
  // The reference is taken before the pointer is moved away. The move changes the owner but not
  // the object's address, so it can still be read while the App lives.
  const RecordingHaptics& haptics = *recording;
  app.engine().Service<Haptics>().SetBackend(std::move(recording));
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
  EXPECT_FALSE(VibrationManager::Instance().useVibration);
  // One frame of the stick held up is enough to leave the menu, and victory is called only once
  // play has begun.
  Input::SetStick({0, 1});
  app.RunFrame();
  Input::SetStick({0, 0});
  ASSERT_TRUE(Showing<InGameScreen>());
  VantleController::Current()->Victory();
  app.RunFrame();
  EXPECT_TRUE(haptics.played().empty());
}

}  // namespace
}  // namespace vantle::testing
