// Escape and a controller's Start through the offscreen window's event queue: in play they
// pause under the settings popup, the popup takes the next press, the menu leaves on Escape
// and plays on Start, the victory and failure screens ignore both, the error screen closes
// on Escape whatever was up, and closing the window saves first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/TempDir.h"
#include "effects/SoundManager.h"
#include "flow/GameFixture.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "platform/store/SqlitePreferences.h"
#include "ui/PopupManager.h"
#include "ui/SettingsPopup.h"

namespace vantle::testing {
namespace {

template <typename Done>
bool RunUntil(App& app, Done done, double seconds = 10) {
  const double until = Time::realtimeSinceStartup() + seconds;
  while (!done() && Time::realtimeSinceStartup() < until) app.RunFrame();
  return done();
}

AppOptions Windowed(const TempDir& dir) {
  AppOptions options;
  options.seed = 5;
  options.dataDir = dir.path.string();
  return options;
}

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A press and release of Escape or of a controller's Start, then one frame; whether the app
// goes on.
enum class Press { Escape, Start };
bool PressAndRun(App& app, Press press) {
  for (const bool down : {true, false}) {
    SDL_Event event{};
    if (press == Press::Escape) {
      event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      event.key.keysym.sym = SDLK_ESCAPE;
    } else {
      event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      event.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    }
    Push(event);
  }
  return app.RunFrame();
}

bool SettingsShowing() {
  const PopupManager* popups = PopupManager::instance.Get();
  return popups && popups->IsShowing() && popups->currentPopup.Get() == SettingsPopup::instance.Get();
}

void StartPlay(App& app) {
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>() && MyPlayer::instance.Get(); }));
  Input::SetStick({0, 1});
  app.RunFrame();
  Input::SetStick({0, 0});
  ASSERT_TRUE(Showing<InGameScreen>());
}

TEST(BackPressRun, InPlayEitherPressPausesUnderTheSettingsAndTheNextOneResumes) {
  const TempDir dir;
  App app(Windowed(dir));
  if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
  StartPlay(app);
  for (const Press press : {Press::Escape, Press::Start}) {
    SCOPED_TRACE(press == Press::Escape ? "Escape" : "Start");
    ASSERT_TRUE(PressAndRun(app, press));
    EXPECT_TRUE(SettingsShowing());
    EXPECT_EQ(Time::timeScale(), 0);
    const glm::vec3 paused = MyPlayer::instance->transform().position();
    Input::SetStick({1, 0});
    for (int i = 0; i < 30; ++i) app.RunFrame();
    Input::SetStick({0, 0});
    EXPECT_LT(glm::distance(MyPlayer::instance->transform().position(), paused), 1e-4f)
        << "walked while paused";

    ASSERT_TRUE(PressAndRun(app, press));
    EXPECT_FALSE(SettingsShowing());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Showing<InGameScreen>());
    for (int i = 0; i < 30; ++i) app.RunFrame();  // the popup fades out
  }
}

TEST(BackPressRun, TheMenuLeavesOnEscapeAndPlaysOnStartAndTheLevelsOutcomeIgnoresBoth) {
  const TempDir dir;
  App app(Windowed(dir));
  if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
  EXPECT_TRUE(PressAndRun(app, Press::Start));
  ASSERT_TRUE(Showing<InGameScreen>()) << "Start, like any key, starts play from the menu";
  EXPECT_FALSE(SettingsShowing());
  VantleController::Current()->Fail();
  for (const Press press : {Press::Escape, Press::Start}) EXPECT_TRUE(PressAndRun(app, press));
  EXPECT_TRUE(Showing<FailedScreen>());
  EXPECT_FALSE(SettingsShowing());
  ClickScreenButton("Failed Screen/Content/Retry Button");
  ASSERT_TRUE(RunUntil(app, [] { return Showing<InGameScreen>(); }));
  VantleController::Current()->Victory();
  for (const Press press : {Press::Escape, Press::Start}) EXPECT_TRUE(PressAndRun(app, press));
  EXPECT_TRUE(Showing<VictoryScreen>());
  ClickScreenButton("Victory Screen/Content/No Thanks Button");
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
  EXPECT_FALSE(PressAndRun(app, Press::Escape));
}

// Level 1 breaks on disk during play, so its reload for a retry fails over the failure screen.
TEST(BackPressRun, EscapeClosesTheErrorScreenWhateverScreenWasUpWhenTheGameStopped) {
  namespace fs = std::filesystem;
  const TempDir dir;
  const fs::path content = dir.path / "content";
  fs::create_directories(content);
  fs::copy("content", content, fs::copy_options::recursive);
  AppOptions options = Windowed(dir);
  options.contentDir = content.string();
  App app(options);
  if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
  StartPlay(app);
  std::ofstream(content / "scenes" / "Level-1.json", std::ios::trunc) << "{";
  VantleController::Current()->Fail();
  ClickScreenButton("Failed Screen/Content/Retry Button");
  ASSERT_TRUE(RunUntil(app, [&] { return app.failure().has_value(); }));
  EXPECT_TRUE(PressAndRun(app, Press::Start)) << "Start is no way out of the error screen";
  EXPECT_FALSE(PressAndRun(app, Press::Escape));
}

TEST(BackPressRun, ClosingTheWindowSavesWhatChangedSinceTheLastSave) {
  const TempDir dir;
  {
    App app(Windowed(dir));
    if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    ClickScreenButton("Menu Screen/Content/Settings/Panel/Sound Switch");
    ASSERT_FALSE(SoundManager::Instance().soundOn());
    SDL_Event close{};
    close.type = SDL_QUIT;
    Push(close);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app.Run(), 0);
    ::testing::internal::GetCapturedStdout();
    // Read while the app is still there: its destruction saves too, and would hide a Run that
    // did not.
    const SqlitePreferences stored((dir.path / "preferences.db").string());
    EXPECT_EQ(stored.GetInt(SoundManager::kSettingKey, 1), 0);
  }
}

}  // namespace
}  // namespace vantle::testing
