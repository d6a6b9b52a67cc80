// The application shell run headless, as CI and `vantle --headless` do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/TempDir.h"
#include "app/Window.h"
#include "platform/objects/Engine.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferences.h"

namespace vantle {
namespace {

namespace fs = std::filesystem;

// Runs the real parser on a plain list of words. An empty result means the options were accepted
// and start-up may go on; a value is the exit code to end with.
std::optional<int> Parse(std::vector<std::string> args, AppOptions& options) {
  // The program's name takes argv[0], so the first option sits at index 1 as on a real command
  // line. This has to come before the pointers are gathered, since an insertion moves the strings.
  args.insert(args.begin(), "vantle");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(App, CommandLineOptions) {
  AppOptions options;
  ASSERT_FALSE(
      Parse({"--headless", "--frames", "12", "--seed", "7", "--size", "720x1280", "--editor"}, options));
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 12);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.width, 720);
  EXPECT_EQ(options.height, 1280);
  EXPECT_TRUE(options.editor);
}

// The word after --autoplay is optional: a profile name is taken as its value, while another
// option, as in `--autoplay --seed 3`, is left to be parsed by itself. Without --autoplay the
// profile still reads Expert.
TEST(App, AutoplayAloneIsTheExpertAndMayNameItsProfile) {
  struct Case {
    std::vector<std::string> args;
    bool autoplay;
    AutoplayProfile profile;
  };
  const Case cases[] = {
      {{}, false, AutoplayProfile::Expert},
      {{"--autoplay"}, true, AutoplayProfile::Expert},
      {{"--autoplay", "--seed", "3"}, true, AutoplayProfile::Expert},  // the page's ?autoplay&seed=3
      {{"--autoplay", "expert"}, true, AutoplayProfile::Expert},
      {{"--autoplay", "newcomer", "--headless"}, true, AutoplayProfile::Newcomer},
      {{"--autoplay=newcomer"}, true, AutoplayProfile::Newcomer},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so a profile set by one row cannot make the next one pass.
    AppOptions options;
    ASSERT_FALSE(Parse(c.args, options)) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options.autoplay, c.autoplay) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options.autoplayProfile, c.profile) << ::testing::PrintToString(c.args);
  }
}

TEST(App, EveryBadOptionIsAnsweredInOneLineNamingWhatIsAccepted) {
  struct Case {
    std::vector<std::string> args;
    // A fragment to look for in the message, not the whole of it, so a row may stop short of the
    // end.
    const char* says;
  };
  // The number rows sit just outside the limits: 0 frames is one below the least, and seed
  // 18446744073709551616 is one above the largest 64-bit value. In 20x960 only the width is out of
  // range, which is enough to refuse the size. An option given twice is refused too, rather than
  // the last one winning.
  const Case cases[] = {
      {{"--frames", "-1"}, "--frames wants a whole number from 1 to 2147483647, not '-1'"},
      {{"--frames", "0"}, "--frames wants a whole number from 1 to 2147483647, not '0'"},
      {{"--frames", "99999999999"}, "--frames wants a whole number from 1 to 2147483647"},
      {{"--frames", "1", "--frames", "2"}, "--frames wants one value: a whole number from 1 to"},
      {{"--seed", "-5"}, "--seed wants a whole number from 0 to 18446744073709551615, not '-5'"},
      {{"--seed", "18446744073709551616"}, "--seed wants a whole number from 0 to 18446744073709551615"},
      {{"--seed", "0x10"}, "--seed wants a whole number"},
      {{"--size", "big"}, "--size wants WIDTHxHEIGHT in pixels, each side from 100 to 8192"},
      {{"--size", "20x960"}, "--size wants WIDTHxHEIGHT in pixels, each side from 100 to 8192"},
      {{"--show-screen", "shop"},
       "--show-screen wants one of menu, ingame, victory, failed, menu-settings, ingame-settings, "
       "victory-video, menu-upgrades, menu-quit, not 'shop'"},
      {{"--screenshot", "--headless"}, "--screenshot wants a file name for the PNG, not '--headless'"},
      // An option where a value is due is never taken as that value.
      {{"--write-icon", "64", "--data-dir"},
       "--write-icon wants SIZE (a whole number from 16 to 1024) and FILE, not '--data-dir', which is an "
       "option"},
      {{"--write-icon", "64", "--data-dir", "saves"}, "not '--data-dir', which is an option"},
      {{"--frames", "--headless"},
       "--frames wants a whole number from 1 to 2147483647, not '--headless', which is an option"},
      {{"--content", "-h"}, "--content wants a folder name, not '-h', which is an option"},
      {{"--data-dir", ""}, "--data-dir wants a directory name, not ''"},
      {{"--autoplay", "wizard"}, "--autoplay wants one of expert, newcomer, not 'wizard'"},
      {{"--autoplay", "expert", "--autoplay", "newcomer"},
       "--autoplay wants one value: one of expert, newcomer"},
      {{"--headless=yes please"}, "--headless takes no value"},
      {{"--content"}, "--content wants one value: a folder name"},
      {{"--nope"}, "--nope"},
  };
  for (const Case& c : cases) {
    AppOptions ignored;
    ::testing::internal::CaptureStderr();
    const auto code = Parse(c.args, ignored);
    // The capture ends before the first assertion, so a failed ASSERT cannot return with stderr
    // still redirected.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(code.has_value()) << c.args[0];
    // A refused command line must not look like success to the script that ran it.
    EXPECT_NE(*code, 0) << c.args[0];
    EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_LT(printed.size(), 200u) << printed;  // one line, however long the list of names
  }
  // The limits themselves are accepted: the largest int, the largest 64-bit seed, and a size with
  // one side at its maximum and the other at its minimum.
  AppOptions edges;
  ASSERT_FALSE(
      Parse({"--frames", "2147483647", "--seed", "18446744073709551615", "--size", "8192x100"}, edges));
  EXPECT_EQ(edges.frames, 2147483647);
  EXPECT_EQ(edges.seed, 18446744073709551615u);
  EXPECT_EQ(edges.width, 8192);
  EXPECT_EQ(edges.height, 100);
}

// Both folders are relative paths, so the test has to run from the directory that holds `content`.
TEST(App, ContentCheckExitCodeSaysWhetherThereAreProblems) {
  struct Case {
    const char* folder;
    int exitCode;
    const char* printed;
  };
  for (const Case& c : {Case{"content", 0, "content: 0 problem(s)"},
                        Case{"tests/app/missing-content", 1, "the content folder does not exist"}}) {
    AppOptions options;
    options.contentDir = c.folder;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CheckContent(options), c.exitCode) << c.folder;
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
  }
}

TEST(App, RefusesToStartWithAnUnusableBuildList) {
  TempDir dir;
  fs::create_directories(dir.path / "content");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // app reads it. The scene it lists has no file in this folder.
  std::ofstream(dir.path / "content" / "build.json") << R"({"scenes": ["Nowhere"]})";
  AppOptions options;
  options.headless = true;
  options.dataDir = dir.path.string();
  options.contentDir = (dir.path / "content").string();
  // Made before the app, so that errors logged while it is being constructed are caught as well.
  LogCapture log;
  App app(options);
  EXPECT_FALSE(app.ready());
  // An app that is not ready may still be run: it returns 1 instead of stepping frames.
  EXPECT_EQ(app.Run(), 1);
  EXPECT_TRUE(log.HasError("build.json#/scenes/0: no scene file"));
  EXPECT_TRUE(log.HasError("The game cannot start"));
}

TEST(App, HeadlessRunStepsTheFramesAndKeepsPreferencesInTheDataDir) {
  TempDir dir;
  AppOptions options;
  options.headless = true;
  options.frames = 5;
  options.seed = 3;
  options.dataDir = dir.path.string();
  {
    // The inner scope destroys the app before its database is opened again below, so the value is
    // read from disk and not from the running store.
    App app(options);
    Preferences::StoreOf(app.engine()).SetInt("Level", 4);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app.Run(), 0);
    const std::string summary = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(summary.find("5 frames"), std::string::npos) << summary;
    EXPECT_EQ(app.engine().clock().frameCount, 5u);
    // Five frames are too few to leave the loading scene; the next test allows 90 and reaches a
    // level.
    EXPECT_EQ(app.engine().scenes().GetActiveScene().name(), "Loading");
  }
  SqlitePreferences reopened((dir.path / "preferences.db").string());
  EXPECT_EQ(reopened.GetInt("Level"), 4);
}

TEST(App, AFirstRunReachesTheFirstLevelAndASecondRunStartsAtTheStoredLevel) {
  TempDir dir;
  AppOptions options;
  options.headless = true;
  options.frames = 90;
  options.dataDir = dir.path.string();
  // Both passes share one data directory. The first finds no stored level and opens Level-1; it
  // then stores 1, and the second opens Level-2, so the stored number is one less than the level
  // that is loaded.
  for (const char* expected : {"Level-1", "Level-2"}) {
    // A new capture for each pass, so the second cannot be satisfied by a line the first one
    // logged.
    LogCapture log;
    App app(options);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app.Run(), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app.engine().scenes().GetActiveScene().name(), expected);
    EXPECT_TRUE(log.HasInfo(std::string("Scene '") + expected + "' loaded (additive), active"));
    // What a won level leaves behind: the next run starts one level on.
    Preferences::StoreOf(app.engine()).SetInt("Level", 1);
  }
}

TEST(App, AWindowedRunWithoutADisplayDrawsOffscreenAndWritesTheScreenshot) {
  TempDir dir;
  AppOptions options;
  // `headless` stays false here, which is what makes this a windowed run.
  options.frames = 3;
  options.dataDir = dir.path.string();
  options.screenshot = (dir.path / "shot.png").string();
  {
    App app(options);
    if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app.Run(), 0);
    ::testing::internal::GetCapturedStdout();
  }
  std::ifstream png(options.screenshot, std::ios::binary);
  // Zeroed, so a missing or short file compares unequal below instead of reading leftover bytes.
  char signature[8] = {};
  png.read(signature, sizeof signature);
  // A PNG file begins with a non-text byte followed by the letters PNG, hence the offset of one.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST(App, EveryFrameDrawnInAWindowIsShown) {
  TempDir dir;
  AppOptions options;
  options.frames = 4;
  options.dataDir = dir.path.string();
  App app(options);
  if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(app.Run(), 0);
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(app.window(), nullptr);
  // One presentation for each of the four frames: a frame drawn but not shown, or shown twice,
  // would change the count.
  EXPECT_EQ(app.window()->framesPresented(), 4);
}

// What the game's step sees of the screen.
class ScreenWatch : public Component {
 public:
  // The screen as of the last update; it keeps its default until the component has been stepped
  // once.
  Engine::Screen seen;
  void OnUpdate() override { seen = Engine::Current().screen(); }
};

// A resized window (or a turned phone) is the screen the very next frame steps with, and so
// reads its pointers with: not one frame late, after the draw.
TEST(App, TheFrameAfterAResizeStepsWithTheNewScreen) {
  TempDir dir;
  AppOptions options;
  options.dataDir = dir.path.string();
  App app(options);
  if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
  ASSERT_TRUE(app.RunFrame());
  GameObject& watcher = app.engine().CreateObject("screen watch");
  // The app is still moving from the loading scene to a level in these frames. Unless the object
  // outlives scene changes, the reference taken below could dangle.
  app.engine().DontDestroyOnLoad(watcher);
  const ScreenWatch& watch = watcher.AddComponent<ScreenWatch>();
  struct Case {
    int width, height;
  };
  // Landscape, portrait and a larger size: each differs from the one before in both sides, so a
  // stale value shows up in either check.
  for (const Case c : {Case{844, 390}, Case{390, 844}, Case{1280, 720}}) {
    SDL_SetWindowSize(app.window()->handle(), c.width, c.height);
    // Exactly one frame between the resize and the checks; a second would hide a screen that
    // arrives a frame late.
    ASSERT_TRUE(app.RunFrame());
    const int pixelsWide = app.window()->pixelWidth();
    EXPECT_EQ(watch.seen.width, pixelsWide) << c.width << "x" << c.height;
    EXPECT_EQ(watch.seen.height, app.window()->pixelHeight()) << c.width << "x" << c.height;
    // The window's size is set in window units while the screen is measured in pixels. On a
    // display with two pixels to a unit, a width of 844 gives 1688 pixels and a scale of 2;
    // elsewhere it is 1.
    EXPECT_FLOAT_EQ(watch.seen.pixelScale, float(pixelsWide) / float(c.width)) << c.width << "x" << c.height;
    EXPECT_EQ(watch.seen.safeInsets, Engine::Screen::Insets{});  // a desktop window has no notch
  }
}

// The first frame is the loading scene's alone; the font atlas and the renderers are made
// behind it, and --timings says so, with the first frame and the peak memory.
TEST(App, AWindowedRunDrawsItsFirstFrameBeforeTheRenderersAndReportsTheStartUp) {
  TempDir dir;
  AppOptions options;
  options.frames = 2;
  options.dataDir = dir.path.string();
  options.timings = true;
  App app(options);
  if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(app.Run(), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Offsets into the printed text: the step with the smaller offset was reported first.
  const size_t first = out.find("start-up step: first frame");
  const size_t font = out.find("start-up step: interface renderer and font atlas");
  // Both must be found before they are compared. npos is the largest size_t, so a missing font
  // line would otherwise pass the order check.
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(font, std::string::npos) << out;
  EXPECT_LT(first, font) << out;
  EXPECT_NE(out.find("vantle: start-up: first frame "), std::string::npos) << out;
  EXPECT_NE(out.find(" MB\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace vantle
