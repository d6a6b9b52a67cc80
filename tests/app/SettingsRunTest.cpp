// The player's switches across restarts of the whole game, and set by real taps in the
// offscreen window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/TempDir.h"
#include "app/WindowInput.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "flow/GameFixture.h"
#include "platform/audio/Audio.h"
#include "platform/interface/TextLabel.h"

namespace vantle::testing {
namespace {

// Both tests build their control paths on this prefix, under the screens' root. The parts they
// append have to match the object names in the menu, or the lookup finds no control.
constexpr const char* kPanel = "Menu Screen/Content/Settings";

// A test passes the same `dir` for both of its runs, so the second App reads the settings that the
// first one left there.
AppOptions Options(const TempDir& dir, bool headless) {
  AppOptions options;
  options.headless = headless;
  options.seed = 3;
  options.dataDir = dir.path.string();
  return options;
}

TEST(SettingsRun, TheSoundAndVibrationSwitchesSurviveARestart) {
  const TempDir dir;
  {
    // The inner scope destroys this App before the next one opens the same data directory, which
    // is what makes it a restart. `dir` is declared outside the scope, so its files outlast the
    // first App.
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
    // Tap aims at the control's centre as it is laid out at that moment, so a tap queued while the
    // panel still moves could miss the switch.
    for (int i = 0; i < 20; ++i) app.RunFrame();  // the panel slides out
    Tap(app, std::string(kPanel) + "/Panel/Vibration Switch");
    ASSERT_FALSE(VibrationManager::Instance().useVibration);
    const Transform* word = VantleController::Current()->transform().Find(
        std::string(kPanel) + "/Panel/Vibration Switch/Switch/Word");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->gameObject().GetComponent<TextLabel>()->text, "OFF") << "the switch still reads on";
    EXPECT_TRUE(Showing<MenuScreen>()) << "the taps on the panel started the game";
  }
  App app(Options(dir, false));
  ASSERT_TRUE(app.ready());
  // The reference is taken before the move because `recording` is null afterwards. It stays valid
  // for as long as the service keeps the backend.
  auto recording = std::make_unique<RecordingHaptics>();
  const RecordingHaptics& haptics = *recording;
  app.engine().Service<Haptics>().SetBackend(std::move(recording));
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
  EXPECT_FALSE(VibrationManager::Instance().useVibration);
  // One frame with the stick up takes the menu into play, so Victory below has a running level to
  // end.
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
