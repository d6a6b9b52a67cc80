#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "app/App.h"
#include "app/Content.h"
#include "app/ScreenPreview.h"
#include "platform/content/ContentLibrary.h"

#ifndef VANTLE_VERSION
#define VANTLE_VERSION "0.0.0"
#endif

namespace vantle {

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
  cli.add_option("--content", options.contentDir, "Read scenes, templates and assets from this folder");
  cli.add_flag("--fail-social-init", options.failSocialInit, "Make the social network's start-up fail");
  cli.add_option("--show-screen", options.showScreen, "Show this screen once the game is up, to look at it")
      ->check(CLI::IsMember(ScreenNames()));
  cli.add_flag("--check-content", options.checkContent,
               "Check every content file, print the problems and exit");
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

std::string ContentDirectory(const AppOptions& options) {
  namespace fs = std::filesystem;
  if (!options.contentDir.empty()) return options.contentDir;
  std::vector<fs::path> candidates;
  if (char* base = SDL_GetBasePath()) {
    candidates.emplace_back(fs::path(base) / "content");
    SDL_free(base);
  }
#ifdef VANTLE_SOURCE_CONTENT
  candidates.emplace_back(VANTLE_SOURCE_CONTENT);
#endif
  std::error_code error;  // a link loop there is no content folder, not an abort
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate / "build.json", error)) return candidate.string();
  return "content";
}

int CheckContent(const AppOptions& options) {
  RegisterTypes();
  Engine engine;
  ContentLibrary library(engine, ContentDirectory(options));
  const std::vector<ContentProblem> problems = library.CheckAll();
  for (const ContentProblem& problem : problems) std::printf("%s\n", problem.ToString().c_str());
  std::printf("content: %s: %zu problem(s)\n", library.root().generic_string().c_str(), problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace vantle
