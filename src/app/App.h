#pragma once
// The application shell: command line, the engine with its services, and the main loop.
// The loop can also be driven one frame per call (RunFrame), as a browser build needs.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/ErrorScreen.h"
#include "app/StartupTimings.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Window;
class InputBridge;
class InterfaceRenderer;
class SceneRenderer;
class Canvas;

struct AppOptions {
  bool headless = false;
  int frames = -1;  // -1: until the window closes (headless: a default run)
  std::string screenshot;
  std::string dataDir;  // empty: the user's data directory
  bool editor = false;
  std::optional<uint64_t> seed;
  int width = 540;
  int height = 960;
  bool autoplay = false;
  AutoplayProfile autoplayProfile = AutoplayProfile::Expert;  // whom the bot plays as
  std::string contentDir;  // empty: the content folder beside the game or in the source tree
  bool checkContent = false;
  bool failSocialInit = false;  // the social SDK's start-up fails, as it would offline
  std::string showScreen;       // a screen to show once the world is up, for looking at it
  int iconSize = 0;             // with --write-icon: write the icon and exit
  std::string iconFile;
  bool timings = false;  // print the start-up report at exit (StartupTimings)
  std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

// Loads and checks every content file, prints each problem; the process exit code.
int CheckContent(const AppOptions& options);
// Where the game reads its content from.
std::string ContentDirectory(const AppOptions& options);

// Parses the command line. Returns an exit code when the program should stop at once
// (--help, --version, a bad option), otherwise nothing.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

class App {
 public:
  explicit App(AppOptions options);
  ~App();

  // Runs to the end and returns the process exit code.
  int Run();
  // One frame of the main loop; false once the app should stop.
  bool RunFrame();

  Engine& engine() { return *engine_; }
  const Window* window() const { return window_.get(); }  // nullptr when headless
  // False when the content could not be read; the reason was logged.
  bool ready() const { return ready_; }
  // Where the preference store lives.
  std::string PreferencesPath() const;
  // The scene that could not be loaded, once one failed: the game stops and says so.
  const std::optional<LoadFailure>& failure() const { return failure_; }

 private:
  void PrintSummary() const;
  void StepGame(double delta);
  // Stops the game for good: logs the failure, saves, and puts up the error screen.
  void StopOnFailure();
  // False once the window closes or a back press leaves (see BackPress.h).
  bool PollEvents();
  void HandleWindowEvent(Uint8 what);
  // Renders the frame, then shows it.
  void Draw();
  void Render();
  void CapFrameRate(std::chrono::steady_clock::time_point begin) const;
  void SaveNowAndThen(double delta);
  // The event store beside the preference store at `preferencesPath`.
  void OpenEventStore(const std::string& preferencesPath);
  // The renderers and sprites are made behind the first frame, a few milliseconds a frame
  // while the loading scene shows (PrepareDrawing), and whatever is left at once before a
  // frame that draws more than the sky (PrepareAllDrawing). A step: false once all is made.
  bool PrepareDrawingStep();
  void PrepareDrawing(std::chrono::steady_clock::time_point frameBegin);
  void PrepareAllDrawing();
  bool OnlySkyToDraw() const;
  // Marks the first frame and the menu's once they have been presented.
  void MarkStartup();

  AppOptions options_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<InputBridge> input_;
  std::unique_ptr<Autoplay> autoplay_;  // with --autoplay
  std::unique_ptr<InterfaceRenderer> interface_;
  std::unique_ptr<SceneRenderer> scene_;  // draws world labels with the interface's font
  double sinceSave_ = 0;
  bool ready_ = false;
  bool paused_ = false;
  bool screenshotRequested_ = false;
  bool screenPreviewed_ = false;
  std::optional<LoadFailure> failure_;
  bool quit_ = false;  // the error screen's QUIT was pressed
  Ref<Canvas> errorScreen_;
  std::optional<std::chrono::steady_clock::time_point> lastFrame_;
  int framesRun_ = 0;
  double frameCostSeconds_ = 0;
  StartupTimings timings_;
  double loadingMinimum_ = 0;  // the loading scene's MinTimeLoading
  bool worldLoaded_ = false;
  bool drawingPrepared_ = false;
  bool sceneRendererTried_ = false;  // the loading scene was replaced; its first frame ends the start-up
};

}  // namespace vantle
