#include "app/App.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/BackPress.h"
#include "app/Content.h"
#include "app/InputBridge.h"
#include "app/LevelChecks.h"
#include "app/QuitSignals.h"
#include "app/ScreenPreview.h"
#include "app/Screenshot.h"
#include "app/Window.h"
#include "flow/LoadingWorldController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Haptics.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/content/ContentLibrary.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Input.h"
#include "platform/interface/TextLabel.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/InterfaceRenderer.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/services/Social.h"
#include "platform/store/EventStore.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferences.h"

#ifdef __EMSCRIPTEN__
#include "app/web/WebHaptics.h"
#endif

namespace vantle {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kDefaultHeadlessFrames = 600;

// The engine's screen is the window's drawable; its points are the window's size, so the pixels
// per point are the high-DPI factor (a browser's devicePixelRatio on its canvas). A desktop
// has no notch: the safe insets stay 0 (the browser's page sets them).
void FollowWindow(Engine::Screen& screen, const Window& window) {
  screen.width = window.pixelWidth();
  screen.height = window.pixelHeight();
  int pointsWide = 0;
  SDL_GetWindowSize(window.handle(), &pointsWide, nullptr);
  if (pointsWide > 0 && screen.width > 0) screen.pixelScale = float(screen.width) / float(pointsWide);
}
}  // namespace

App::App(AppOptions options)
    : options_(std::move(options)), engine_(std::make_unique<Engine>()), timings_(options_.launched) {
  const uint64_t seed = options_.seed.value_or(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine_->random().Seed(seed);
  engine_->SetEditor(options_.editor);
  const std::string preferences = PreferencesPath();  // once: a data directory that fails is said once
  Preferences::SetStore(*engine_, std::make_unique<SqlitePreferences>(preferences));
  OpenEventStore(preferences);
  engine_->screen().width = options_.width;
  engine_->screen().height = options_.height;
  RegisterTypes();
  SetContent(*engine_, std::make_unique<ContentLibrary>(*engine_, ContentDirectory(options_)));
  // A level that cannot be played to an end fails to load: the error screen, not an endless level.
  const std::vector<ContentProblem> problems =
      ContentOf(*engine_).RegisterBuild(engine_->scenes(), LevelCheckAsItLoads(engine_->scenes()));
  for (const ContentProblem& problem : problems) Log::Error("{}", problem.ToString());
  timings_.Step("preferences and content");
  if (!problems.empty()) {
    Log::Error(
        "The game cannot start: its build list in {} is unusable (vantle --check-content lists every "
        "problem)",
        ContentOf(*engine_).root().generic_string());
    return;
  }
#ifdef __EMSCRIPTEN__
  engine_->Service<Haptics>().SetBackend(std::make_unique<WebHaptics>());
#else
  engine_->Service<Haptics>().SetBackend(std::make_unique<LoggingHaptics>());
#endif
  engine_->Service<Audio>().SetBackend(nullptr);  // silent until a device is opened
  if (!options_.headless) {
    engine_->Service<Audio>().SetBackend(MakeOpenAlAudio(ContentOf(*engine_).root() / "sounds"));
    timings_.Step("sound device");
    window_ = Window::Open("Vantle", options_.width, options_.height);
    if (!window_) return;
    FollowWindow(engine_->screen(), *window_);  // the first frame steps at the drawable's size
    timings_.Step("window and GL context");
    input_ = std::make_unique<InputBridge>();  // the renderers follow behind the first frame
  } else if (!options_.screenshot.empty()) {
    Log::Error("--screenshot needs drawing; run without --headless");
    return;
  }
  if (options_.autoplay) autoplay_ = std::make_unique<Autoplay>(options_.autoplayProfile);
  ready_ = true;
  engine_->scenes().SubscribeLoadFailed([this](const std::string& scene, const std::exception& error) {
    if (!failure_) failure_ = DescribeLoadFailure(scene, error, ContentOf(*engine_).root());
  });
  engine_->scenes().SubscribeSceneLoaded([this](Scene scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single && scene.buildIndex() != 0) worldLoaded_ = true;
  });
  engine_->scenes().LoadFirstScene();
  timings_.Step("first scene requested");
}

App::~App() {
  // Saved first, because the store is reached through the engine that the next line destroys.
  Preferences::StoreOf(*engine_).Save();
  engine_.reset();  // objects go while the GL context still exists
  interface_.reset();
  scene_.reset();
  window_.reset();
}

// Takes the path instead of asking PreferencesPath again, which would repeat its error message.
// For "data/preferences.db" the events go to "data/events.db", and analytics and social share the
// one store.
void App::OpenEventStore(const std::string& preferencesPath) {
  const std::string path = (std::filesystem::path(preferencesPath).parent_path() / "events.db").string();
  auto store = std::make_shared<EventStore>(path, EventStore::NewSessionId());
  engine_->Service<AnalyticsService>().SetStore(store);
  SocialService& social = engine_->Service<SocialService>();
  social.SetStore(store);
  social.SetInitWillFail(options_.failSocialInit);
}

// A given data directory wins over the user's own, which SDL supplies as a string the caller must
// free. A directory that cannot be created is logged and its path still returned, so this does not
// throw for it; the working directory is the last resort.
std::string App::PreferencesPath() const {
  namespace fs = std::filesystem;
  fs::path dir;
  if (!options_.dataDir.empty()) {
    dir = options_.dataDir;
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) Log::Error("Cannot create the data directory '{}': {}", dir.string(), error.message());
  } else if (char* pref = SDL_GetPrefPath("Vantle", "Vantle")) {
    dir = pref;
    SDL_free(pref);
  } else {
    Log::Error("No user data directory ({}); keeping preferences in the working directory", SDL_GetError());
    dir = ".";
  }
  return (dir / "preferences.db").string();
}

bool App::RunFrame() {
  if (QuitSignals::Requested() || quit_) return false;
  Input::BeginFrame();
  if (window_ && !PollEvents()) return false;
  if (QuitChosen()) return false;  // the quit popup's YES, tapped among this frame's events
  if (paused_) {
    // A browser calls no frames for a hidden page, and a wait there would block the page.
#ifndef __EMSCRIPTEN__
    SDL_WaitEventTimeout(nullptr, 100);  // nothing to do until the window comes back
#endif
    return true;
  }
  const auto begin = std::chrono::steady_clock::now();
  double delta = kFrameSeconds;
  if (window_) {
    delta = lastFrame_ ? std::chrono::duration<double>(begin - *lastFrame_).count() : kFrameSeconds;
    lastFrame_ = begin;
  }
  if (!failure_) StepGame(delta);  // a scene that could not be built stops the game
  if (worldLoaded_ && !timings_.menuShown()) timings_.Step("world scene woken and stepped");
  if (window_) Draw();
  MarkStartup();
  if (window_ && !drawingPrepared_) PrepareDrawing(begin);
  SaveNowAndThen(delta);
  const auto end = std::chrono::steady_clock::now();
  frameCostSeconds_ += std::chrono::duration<double>(end - begin).count();
  ++framesRun_;
  if (window_) CapFrameRate(begin);
  if (failure_ && !window_) return false;  // nobody to read the screen
  if (options_.frames > 0) return framesRun_ < options_.frames;
  return window_ || framesRun_ < kDefaultHeadlessFrames;
}

// The bot acts before the engine's frame, so that its input is seen in that same frame. The
// preview is tried again each frame until it reports success. RunFrame stops calling this once
// failure_ is set, so StopOnFailure runs at most once.
void App::StepGame(double delta) {
  if (autoplay_) autoplay_->Step();
  engine_->Frame(delta);
  if (!options_.showScreen.empty() && !screenPreviewed_)
    screenPreviewed_ = PreviewScreen(options_.showScreen);
  if (failure_) StopOnFailure();
}

void App::StopOnFailure() {
  Log::Error("The game cannot go on: scene '{}' could not be loaded{}; {}", failure_->scene,
             failure_->file.empty() ? "" : " from " + failure_->file,
             failure_->problems.empty() ? "" : failure_->problems.front());
  Preferences::StoreOf(*engine_).Save();
  if (window_) PrepareAllDrawing();  // the error screen's text is measured with the font
  // Without a window there is no interface renderer and so no font; text widths are then
  // estimated, and the error screen can still be laid out.
  const FontAtlas* font = interface_ ? interface_->font() : nullptr;
  const TextWidth width = [font](const std::string& text, float size) {
    if (!font) return EstimatedTextWidth(text, size);
    float measured = 0;
    font->Layout(text, size, measured);
    return measured;
  };
  // The button only sets a flag, which the next RunFrame reads before doing anything else.
  errorScreen_ = Ref<Canvas>(ShowErrorScreen(*failure_, width, [this] { quit_ = true; }));
}

void App::Draw() {
  window_->AwaitPresented();
  Render();
  if (screenshotRequested_) {
    screenshotRequested_ = false;
    const std::filesystem::path data = std::filesystem::path(PreferencesPath()).parent_path();
    WriteScreenshot((data / ScreenshotName()).string(), engine_->screen().width, engine_->screen().height);
  }
  window_->Present();  // after the screenshot: the back buffer is undefined once swapped
}

void App::Render() {
  FollowWindow(engine_->screen(), *window_);
  const int width = engine_->screen().width;
  const int height = engine_->screen().height;
  glViewport(0, 0, width, height);
  if (Canvas* canvas = errorScreen_.Get()) FitToScreen(*canvas, {width, height});
  if (!drawingPrepared_ && OnlySkyToDraw()) {
    const Camera* camera = Camera::main();
    const Color sky = camera ? camera->backgroundColor : Color{0.55f, 0.78f, 0.95f, 1};
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  PrepareAllDrawing();  // whatever is left, before the first frame that needs it
  if (scene_ && !failure_) {
    scene_->Draw(*engine_, width, height);
  } else {
    glClearColor(0.55f, 0.78f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (interface_) interface_->Draw(*engine_, width, height);
}

// Makes one thing per call, in a fixed order: the interface renderer comes first because the scene
// renderer takes its font. The call that finds no sprite left returns false.
bool App::PrepareDrawingStep() {
  if (!interface_) {
    interface_ = std::make_unique<InterfaceRenderer>();
    timings_.Step("interface renderer and font atlas");
    return true;
  }
  if (!sceneRendererTried_) {
    // Set before the attempt, so that a constructor that throws is not tried again; otherwise
    // PrepareAllDrawing would loop forever.
    sceneRendererTried_ = true;
    try {
      scene_ = std::make_unique<SceneRenderer>(interface_->font());
    } catch (const std::exception& error) {
      Log::Error("The scene cannot be drawn: {}", error.what());
    }
    timings_.Step("scene renderer");
    return true;
  }
  if (interface_->sprites().LoadNext()) return true;
  timings_.Step("sprites");
  return false;
}

void App::PrepareDrawing(std::chrono::steady_clock::time_point frameBegin) {
  // A few milliseconds a frame, so the loading scene keeps its pace.
  constexpr auto kBudget = std::chrono::milliseconds(8);
  // The budget counts from the start of the frame, so stepping and drawing use it up too. After 6
  // ms of those, steps start until 8 ms have passed; after 12 ms, one step is still made, so
  // loading always advances. A step under way is not cut short.
  do {
    if (!PrepareDrawingStep()) {
      drawingPrepared_ = true;
      return;
    }
  } while (std::chrono::steady_clock::now() - frameBegin < kBudget);
}

void App::PrepareAllDrawing() {
  while (!drawingPrepared_) drawingPrepared_ = !PrepareDrawingStep();
}

bool App::OnlySkyToDraw() const {
  // The loading scene shows its camera's colour alone; anything more needs the renderers.
  Engine& engine = *engine_;
  // Once the world has loaded, the scene searches are skipped.
  return !worldLoaded_ && !failure_ && !engine.FindFirst<Canvas>() && !engine.FindFirst<Renderer>() &&
         !engine.FindFirst<SpriteRenderer>() && !engine.FindFirst<ParticleSystem>() &&
         !engine.FindFirst<TextLabel>();
}

// One branch runs per frame, so a world loaded during the very first frame is marked as the menu
// on the second. The minimum loading time is read on the first frame, while the loading scene is
// still there to ask.
void App::MarkStartup() {
  if (!timings_.firstFrameShown()) {
    timings_.FirstFrame();
    const LoadingWorldController* loading = engine_->FindFirst<LoadingWorldController>();
    loadingMinimum_ = loading ? loading->MinTimeLoading : 0;
  } else if (worldLoaded_ && !timings_.menuShown()) {
    timings_.MenuReady(loadingMinimum_);  // the menu reads input from this frame on
  } else if (!timings_.menuShown()) {
    timings_.Step("loading frame");
  }
}

void App::SaveNowAndThen(double delta) {
  // Writes between explicit saves reach the disk within a second, so a crash loses little.
  constexpr double kSaveEvery = 1.0;
  // Counts the game's frame time: at 1/60 s a frame the store is looked at about once in 60
  // frames, and written only if something changed.
  sinceSave_ += delta;
  if (sinceSave_ < kSaveEvery) return;
  sinceSave_ = 0;
  PreferenceStore& store = Preferences::StoreOf(*engine_);
  if (store.HasUnsavedChanges()) store.Save();
}

// A positive target from the engine's clock wins; otherwise an offscreen window gets 60 and a
// visible one no cap. At 60 the budget is about 16.7 ms, so a frame that took 10 ms sleeps about
// 6.7 ms, and one over budget does not sleep.
void App::CapFrameRate(std::chrono::steady_clock::time_point begin) const {
#ifdef __EMSCRIPTEN__
  return;  // the browser calls one frame per animation frame; a sleep would only stall it
#endif
  // Offscreen there is no vsync to hold the loop back.
  const int target = engine_->clock().targetFrameRate > 0 ? engine_->clock().targetFrameRate
                                                          : (window_->offscreen() ? 60 : 0);
  if (target <= 0) return;
  const auto budget = std::chrono::duration<double>(1.0 / target);
  const auto spent = std::chrono::steady_clock::now() - begin;
  if (spent < budget) std::this_thread::sleep_for(budget - spent);
}

bool App::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
    if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window.event);
    input_->HandleSdlEvent(*engine_, event);
  }
  const bool escape = input_->TakeEscape();
  const bool start = input_->TakeStart();
  if (!escape && !start) return true;
  if (failure_) return !escape;  // the error screen is all there is, whatever screen was up
  switch (ChooseBackAction(start && !escape)) {
    case BackAction::Pause:
      PauseUnderSettings();
      return true;
    case BackAction::AskToQuit:
      AskBeforeQuitting();
      return true;
    case BackAction::Quit:
      return false;
    case BackAction::None:
      return true;
  }
  return true;
}

void App::HandleWindowEvent(Uint8 what) {
  // At once, so the pointer events after it and this frame's step see the new size.
  if (what == SDL_WINDOWEVENT_SIZE_CHANGED) FollowWindow(engine_->screen(), *window_);
  const bool away = what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED;
  const bool back = what == SDL_WINDOWEVENT_FOCUS_GAINED || what == SDL_WINDOWEVENT_RESTORED;
  if (away && !paused_ && !window_->offscreen()) {
    paused_ = true;
    engine_->Service<Audio>().SetSuspended(true);
    Preferences::StoreOf(*engine_).Save();  // the player may not come back
  } else if (back && paused_) {
    paused_ = false;
    engine_->Service<Audio>().SetSuspended(false);
    lastFrame_.reset();  // the time away does not count
  }
}

int App::Run() {
  if (!ready_) return 1;
  while (RunFrame()) {
  }
  if (window_ && !options_.screenshot.empty()) {
    Render();  // the last frame again, as what it showed is gone with the swap
    if (!WriteScreenshot(options_.screenshot, engine_->screen().width, engine_->screen().height)) return 1;
  }
  const bool saved = Preferences::StoreOf(*engine_).Save();
  PrintSummary();
  if (options_.timings) {
    std::fputs(timings_.Report().c_str(), stdout);
    std::fflush(stdout);
  }
  if (const int signal = QuitSignals::Requested()) {
    // As a shell reports a process ended by that signal, though this one saved and closed.
    Log::Info("Stopped by {}{}", QuitSignals::Name(signal), saved ? "; the game is saved" : "");
    // An interrupt (signal 2) gives 130, a termination request (15) gives 143. This takes
    // precedence over the failure code below.
    return 128 + signal;
  }
  return failure_ ? 1 : 0;
}

void App::PrintSummary() const {
  // A run stopped before its first frame has no frames to divide by and reports 0.
  const double meanMicros = framesRun_ ? frameCostSeconds_ / framesRun_ * 1e6 : 0;
  std::printf("vantle: %d frames, %.2f s simulated, mean frame cost %.1f us\n", framesRun_,
              engine_->clock().time, meanMicros);
  std::fflush(stdout);
}

}  // namespace vantle
