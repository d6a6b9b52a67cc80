// The menu's upgrades popup and settings panel under real input through the offscreen
// window's event queue: while one is open no key and no push of the stick starts play, a
// push past half the stick's range closes it, and that push starts nothing until it is let
// go; the next push plays, with nothing left open.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/TempDir.h"
#include "app/WindowInput.h"
#include "flow/GameFixture.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "ui/SettingsWidget.h"
#include "ui/UpgradePopup.h"

namespace vantle::testing {
namespace {

void QueueArrowUp(bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = SDL_SCANCODE_UP;
  event.key.keysym.sym = SDLK_UP;
  Push(event);
}

// A controller's left stick pushed up to `value` (-1..1 of its range, before the dead zone).
void QueueControllerStick(float value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  event.caxis.value = static_cast<Sint16>(-value * 32767);  // SDL's y grows downwards
  Push(event);
}

void RunFrames(App& app, int frames) {
  for (int i = 0; i < frames; ++i) app.RunFrame();
}

TEST(MenuPanelsRun, NoPlayStartsUnderTheUpgradesOrTheSettingsPanelAndThePushThatClosesThemStartsNone) {
  struct Case {
    const char* opener;  // the button that opens it, tapped
    bool (*open)();
  };
  const Case cases[] = {
      {"Menu Screen/Content/Upgrades Button", [] { return UpgradePopup::AnyOpen(); }},
      {"Menu Screen/Content/Settings/Settings Button", [] { return SettingsWidget::AnyOpen(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    const TempDir dir;
    AppOptions options;
    options.seed = 5;
    options.dataDir = dir.path.string();
    App app(options);
    if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>() && MyPlayer::instance.Get(); }));
    ASSERT_TRUE(Tap(app, c.opener));
    RunFrames(app, 30);  // it slides out
    ASSERT_TRUE(c.open());

    QueueKey(SDL_SCANCODE_SPACE, SDLK_SPACE);
    RunFrames(app, 2);
    QueueControllerStick(0.5f);  // past the start of play, short of closing it
    RunFrames(app, 20);
    QueueControllerStick(0);
    app.RunFrame();
    EXPECT_TRUE(Showing<MenuScreen>()) << "play started under it";
    EXPECT_TRUE(c.open()) << "a small push closed it";

    QueueArrowUp(true);  // the whole way, and held
    RunFrames(app, 30);
    EXPECT_FALSE(c.open()) << "a full push left it open";
    EXPECT_TRUE(Showing<MenuScreen>()) << "the push that closed it started play";
    QueueArrowUp(false);
    app.RunFrame();
    EXPECT_TRUE(Showing<MenuScreen>());

    QueueArrowUp(true);
    app.RunFrame();
    QueueArrowUp(false);
    EXPECT_TRUE(Showing<InGameScreen>()) << "the next push did not start play";
    RunFrames(app, 30);
    EXPECT_FALSE(c.open());
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

}  // namespace
}  // namespace vantle::testing
