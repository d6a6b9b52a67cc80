#include "app/App.h"

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "app/Content.h"
#include "platform/SqlitePreferences.h"

#ifndef VANTLE_VERSION
#define VANTLE_VERSION "0.0.0"
#endif

namespace vantle {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kDefaultHeadlessFrames = 600;
}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
  CLI::App cli{"Vantle: lead your army, take the buildings, beat every rival leader."};
  cli.set_version_flag("--version", std::string("vantle ") + VANTLE_VERSION);
  std::string size;
  uint64_t seed = 0;
  cli.add_flag("--headless", options.headless, "Run without a window or drawing");
  cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
  cli.add_option("--data-dir", options.dataDir, "Keep the preference store in this directory");
  cli.add_flag("--editor", options.editor, "Run in editor mode");
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator, for a replayable run");
  cli.add_option("--size", size, "Window size as WIDTHxHEIGHT (default 540x960)");
  cli.add_flag("--autoplay", options.autoplay, "Let a simple bot steer the player's leader");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return cli.exit(error);
  }
  if (*seedOption) options.seed = seed;
  if (!size.empty()) {
    std::smatch match;
    if (!std::regex_match(size, match, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
      std::fprintf(stderr, "vantle: --size wants WIDTHxHEIGHT, such as 540x960 (got '%s')\n", size.c_str());
      return 2;
    }
    options.width = std::stoi(match[1]);
    options.height = std::stoi(match[2]);
  }
  return std::nullopt;
}

App::App(AppOptions options) : options_(std::move(options)), engine_(std::make_unique<Engine>()) {
  const uint64_t seed = options_.seed.value_or(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine_->random().Seed(seed);
  engine_->SetPreferences(std::make_unique<SqlitePreferences>(PreferencesPath()));
  RegisterContent(engine_->scenes());
  engine_->scenes().LoadFirstScene();
}

App::~App() {
  engine_->preferences().Save();
  engine_.reset();
}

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
  const auto begin = std::chrono::steady_clock::now();
  engine_->Frame(kFrameSeconds);
  frameCostSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ++framesRun_;
  const int limit = options_.frames > 0 ? options_.frames : kDefaultHeadlessFrames;
  return framesRun_ < limit;
}

int App::Run() {
  if (!options_.headless) Log::Info("The window and renderer are not built yet; running the game headless");
  while (RunFrame()) {
  }
  engine_->preferences().Save();
  PrintSummary();
  return 0;
}

void App::PrintSummary() const {
  const double meanMicros = framesRun_ ? frameCostSeconds_ / framesRun_ * 1e6 : 0;
  std::printf("vantle: %d frames, %.2f s simulated, mean frame cost %.1f us\n", framesRun_,
              engine_->clock().time, meanMicros);
  std::fflush(stdout);
}

}  // namespace vantle
