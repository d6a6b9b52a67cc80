// Escape and a controller's Start through the offscreen window's event queue: in play they
// pause under the settings popup, the popup takes the next press, the menu asks before it
// leaves on Escape and plays on Start, the victory and failure screens ignore both, the error
// screen closes on Escape whatever was up, and closing the window saves first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/TempDir.h"
#include "app/WindowInput.h"
#include "effects/SoundManager.h"
#include "flow/GameFixture.h"
#include "gameplay/MyPlayer.h"
#include "platform/store/SqlitePreferences.h"
#include "ui/PopupManager.h"
#include "ui/QuitPopup.h"
#include "ui/SettingsPopup.h"

namespace vantle::testing {
namespace {

AppOptions Windowed(const TempDir& dir) {
  AppOptions options;
  options.seed = 5;
  options.dataDir = dir.path.string();
  return options;
}

// A press and release of Escape, of Enter or of a controller's Start, queued for the next
// frame; PressAndRun runs that frame and tells whether the app goes on.
enum class Press { Escape, Enter, Start };
void QueuePress(Press press) {
  if (press == Press::Escape) return QueueKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  if (press == Press::Enter) return QueueKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
  for (const bool down : {true, false}) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    Push(event);
  }
}
bool PressAndRun(App& app, Press press) {
  QueuePress(press);
  return app.RunFrame();
}

bool PopupShowing(const UiPopup* popup) {
  const PopupManager* popups = PopupManager::instance.Get();
  return popup && popups && popups->IsShowing() && popups->currentPopup.Get() == popup;
}
bool SettingsShowing() { return PopupShowing(SettingsPopup::instance.Get()); }
bool QuitAsked() { return PopupShowing(QuitPopup::instance.Get()); }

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

TEST(BackPressRun, TheMenuAsksOnEscapeAndPlaysOnStartAndTheLevelsOutcomeIgnoresBoth) {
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
  EXPECT_TRUE(PressAndRun(app, Press::Escape)) << "the menu left without asking";
  EXPECT_TRUE(QuitAsked());
  EXPECT_FALSE(PressAndRun(app, Press::Escape));
}

constexpr const char* kQuitCard = "Popups/Quit Popup/Content/Card/";
constexpr int kFrameLimit = 1500;  // a run that misses its quit ends here, rather than never

// Runs the app to its end as main() does (it saves as it ends); the frames it ran in all.
int RunToTheEnd(App& app) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(app.Run(), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  int frames = -1;
  if (const size_t at = out.find("vantle: "); at != std::string::npos)
    std::sscanf(out.c_str() + at, "vantle: %d frames", &frames);
  return frames;
}

// Escape on the menu, then a frame: the question must be up over the menu, and neither that
// press nor a push of the stick under the question starts play.
void AskToQuit(App& app) {
  ASSERT_TRUE(PressAndRun(app, Press::Escape)) << "Escape on the menu left without asking";
  EXPECT_TRUE(QuitAsked());
  Input::SetStick({0, 1});
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(app.RunFrame());
  Input::SetStick({0, 0});
  EXPECT_TRUE(QuitAsked());
  EXPECT_TRUE(Showing<MenuScreen>()) << "play started under the question";
}

TEST(BackPressRun, TheQuestionsYesOrASecondEscapeSavesAndEndsTheGame) {
  const std::vector<std::pair<const char*, std::function<void(App&)>>> answers{
      {"a second Escape", [](App&) { QueuePress(Press::Escape); }},
      {"YES", [](App& app) { QueueTap(app, std::string(kQuitCard) + "Yes Button"); }},
  };
  const TempDir dir;
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    AppOptions options = Windowed(dir);
    options.dataDir = (dir.path / name).string();
    options.frames = kFrameLimit;
    App app(options);
    if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    ClickScreenButton("Menu Screen/Content/Settings/Panel/Sound Switch");  // a change to save
    AskToQuit(app);
    answer(app);
    EXPECT_LT(RunToTheEnd(app), kFrameLimit) << "the answer did not end the game";
    const SqlitePreferences stored((dir.path / name / "preferences.db").string());
    EXPECT_EQ(stored.GetInt(SoundManager::kSettingKey, 1), 0) << "ended without saving";
  }
}

TEST(BackPressRun, AnythingButYesClosesTheQuestionAndTheNextEscapeAsksAgain) {
  const std::vector<std::pair<const char*, std::function<void(App&)>>> answers{
      {"NO", [](App& app) { QueueTap(app, std::string(kQuitCard) + "No Button"); }},
      {"the cross", [](App& app) { QueueTap(app, std::string(kQuitCard) + "Close"); }},
      {"Enter", [](App&) { QueuePress(Press::Enter); }},
      {"a controller's Start", [](App&) { QueuePress(Press::Start); }},
  };
  const TempDir dir;
  App app(Windowed(dir));
  if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    AskToQuit(app);
    answer(app);
    ASSERT_TRUE(app.RunFrame()) << "the game ended";
    EXPECT_FALSE(QuitAsked());
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(app.RunFrame());  // the question fades out
    EXPECT_TRUE(Showing<MenuScreen>()) << "the answer started play";
    EXPECT_FALSE(QuitPopup::instance->gameObject().activeSelf());
  }
  // Closing the window ends the game at once, even while the question is up.
  AskToQuit(app);
  SDL_Event close{};
  close.type = SDL_QUIT;
  Push(close);
  EXPECT_FALSE(app.RunFrame());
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
