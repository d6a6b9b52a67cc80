// A world or level scene that cannot be built stops the game with a screen that says which
// file and what is wrong, instead of an empty screen for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/ErrorScreen.h"
#include "app/TempDir.h"
#include "app/Window.h"
#include "platform/interface/Button.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Log.h"

namespace vantle {
namespace {

namespace fs = std::filesystem;

// The shipped content copied into `dir`, with `edit` applied to one scene file's text.
fs::path DamagedContent(const fs::path& dir, const std::string& scene,
                        const std::function<void(std::string&)>& edit) {
  // The whole content is copied first, so the damage stays in the temporary folder and the other
  // files remain intact.
  const fs::path content = dir / "content";
  fs::create_directories(content);
  fs::copy("content", content, fs::copy_options::recursive);
  const fs::path file = content / "scenes" / (scene + ".json");
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string changed = text.str();
  edit(changed);
  // The text was read completely before this line, because opening with trunc empties the file.
  std::ofstream(file, std::ios::trunc) << changed;
  return content;
}

std::function<void(std::string&)> Replace(std::string from, std::string to) {
  // The strings are captured by value, since the returned function outlives this call. Only the
  // first occurrence changes. If `from` is not in the text, find gives npos and replace throws, so
  // a test cannot go on with undamaged content.
  return [from, to](std::string& text) { text.replace(text.find(from), from.size(), to); };
}

// Every label's text, in drawing order, joined by `separator`.
std::string ScreenText(App& app, const std::string& separator) {
  std::string joined;
  for (const TextLabel* label : app.engine().FindAll<TextLabel>()) joined += label->text + separator;
  return joined;
}

AppOptions Options(const fs::path& dir, const fs::path& content) {
  AppOptions options;
  // The save goes to the test's own folder, beside the content copy.
  options.dataDir = (dir / "data").string();
  options.contentDir = content.string();
  options.seed = 1;
  return options;
}

TEST(ErrorScreen, ABrokenWorldOrLevelStopsTheRunWithItsFileAndProblemShownAndAFailingExitCode) {
  struct Case {
    const char* scene;
    std::function<void(std::string&)> damage;
    const char* problem;
  };
  // One case for each way a scene fails: a component type nobody knows, a template whose prefab
  // file does not exist, and JSON cut off in the middle.
  const Case cases[] = {
      {"World-1", Replace("\"LevelManager\"", "\"LevelManagr\""),
       "#/objects/0/components/0/type: unknown component type 'LevelManagr'"},
      {"Level-1", Replace("\"template\": \"Leader\"", "\"template\": \"Leadr\""), "prefabs/Leadr.json"},
      {"Level-1", [](std::string& text) { text.resize(text.size() / 2); }, "not valid JSON"},
  };
  for (const Case& c : cases) {
    const TempDir temp;
    const fs::path content = DamagedContent(temp.path, c.scene, c.damage);
    const std::string file = (content / "scenes" / (std::string(c.scene) + ".json")).string();
    AppOptions options = Options(temp.path, content);
    options.headless = true;
    // Far more frames than the failure needs. The run has to end through the failure, which the
    // frame count below 120 confirms.
    options.frames = 100000;
    // Declared before the app, so it is already listening while the app is constructed.
    LogCapture log;
    App app(options);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app.Run(), 1) << c.scene;
    ::testing::internal::GetCapturedStdout();
    EXPECT_LT(app.engine().clock().frameCount, 120u) << "the run went on after the failure";
    ASSERT_TRUE(app.failure()) << c.scene;
    EXPECT_EQ(app.failure()->scene, c.scene);
    EXPECT_EQ(app.failure()->file, file);
    ASSERT_FALSE(app.failure()->problems.empty());
    EXPECT_NE(app.failure()->problems.front().find(c.problem), std::string::npos)
        << app.failure()->problems.front();
    EXPECT_TRUE(
        log.HasError("The game cannot go on: scene '" + std::string(c.scene) + "' could not be loaded"));
    EXPECT_TRUE(log.HasError(c.problem));
    // A long path is wrapped over several labels, so they are joined with nothing between them to
    // make it whole again. The messages below break at spaces, which wrapping drops, so there the
    // labels are joined with a space.
    EXPECT_NE(ScreenText(app, "").find("content/scenes/" + std::string(c.scene) + ".json"), std::string::npos)
        << "the file is not on screen: " << ScreenText(app, " ");
    const std::string words = ScreenText(app, " ");
    for (const std::string shown :
         {std::string("LOADING FAILED"), "'" + std::string(c.scene) + "' could not be loaded",
          std::string(c.problem)})
      EXPECT_NE(words.find(shown), std::string::npos) << shown << " is not on screen: " << words;
  }
}

TEST(ErrorScreen, InAWindowTheGameStopsTheScreenStaysAndQuitEndsTheRunWithAFailure) {
  const TempDir temp;
  const fs::path content = DamagedContent(temp.path, "Level-1", Replace("\"Leader\"", "\"Leadr\""));
  App app(Options(temp.path, content));
  if (!app.ready()) GTEST_SKIP() << "no OpenGL context on this machine";
  // The window opens before the level has failed, so frames run until the failure appears, 300 at
  // most.
  for (int i = 0; i < 300 && !app.failure(); ++i) ASSERT_TRUE(app.RunFrame());
  ASSERT_TRUE(app.failure());
  // From here the two counters must part: the game's frame count stands still while the window
  // presents one more picture for each of the three frames.
  const uint64_t stoppedAt = app.engine().clock().frameCount;
  const int presented = app.window()->framesPresented();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame()) << "the window closed by itself";
  EXPECT_EQ(app.engine().clock().frameCount, stoppedAt) << "the broken game went on";
  EXPECT_EQ(app.window()->framesPresented(), presented + 3) << "the error screen is not drawn";

  Button* quit = nullptr;
  for (Button* button : app.engine().FindAll<Button>())
    if (button->gameObject().name() == "Quit Button") quit = button;
  ASSERT_NE(quit, nullptr);
  quit->Click();
  // The click itself ends nothing; the next frame reports that the app is done.
  EXPECT_FALSE(app.RunFrame());
  ::testing::internal::CaptureStdout();
  // Run after the quit returns at once, with 1 because the failure is still recorded.
  EXPECT_EQ(app.Run(), 1);
  ::testing::internal::GetCapturedStdout();
}

TEST(ErrorScreen, LongTextBreaksAtSpacesThenAfterPathMarksThenWhereItMust) {
  // Each character counts as one unit, so the widths in the cases are plain character counts.
  const auto width = [](const std::string& text) { return static_cast<float>(text.size()); };
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // At width 12, "expected a" takes 10 and has no room for "number,", "number, found" would take
  // 13, and "found a text" fits with exactly 12. At width 20, "/tmp/some-folder/" takes 17, so the
  // path breaks after that slash. A word without any mark is cut at the width, a double space
  // leaves no empty line, and empty text gives no lines at all.
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"expected a number, found a text", 12, {"expected a", "number,", "found a text"}},
      {"/tmp/some-folder/content/scenes/Level-1.json",
       20,
       {"/tmp/some-folder/", "content/scenes/", "Level-1.json"}},
      {"#/objects/12/components/0: bad", 14, {"#/objects/12/", "components/0:", "bad"}},
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"a  b", 1, {"a", "b"}},
      {"", 5, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.width, width), c.lines) << c.text;
    for (const std::string& line : WrapText(c.text, c.width, width)) EXPECT_LE(width(line), c.width) << line;
  }
}

}  // namespace
}  // namespace vantle
