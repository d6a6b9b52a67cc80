// vantle_playtest: plays levels of the shipped game headless with the autoplay bot, each level
// as a fresh game (a new engine, preferences in memory with the level's counter) from the
// loading scene, one attempt each, and prints a line per level: its scene, its kind (battle or
// run), the outcome (won, lost, or timeout without one within the bound), the simulated
// seconds from the menu's first frame to the outcome, and of those the wait on the menu.
//   vantle_playtest --profile newcomer --seed 3 [--from 1 --to 60] [--bound 300] [--trace 5] [--list]

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "flow/RunLevel.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Log.h"

namespace {

using namespace vantle;

// Simulated seconds the loading scene may take to bring the world (and its play order).
constexpr double kWorldBound = 60;

struct Options {
  AutoplayProfile profile = AutoplayProfile::Expert;
  uint64_t seed = 1;
  int from = 1;
  int to = 0;  // 0: the last level of the play order
  double bound = 300;
  double trace = 0;  // seconds between lines of the armies and buildings; 0: none
  bool list = false;
};

struct Play {
  std::string kind = "unknown";
  std::string outcome = "timeout";
  double seconds = 0;
  double touch = 0;
};

std::string LevelKind() {
  if (FindFirst<RunLevel>()) return "run";
  if (AiManager::TryInstance()) return "battle";
  return {};
}

void StartOrThrow(ShippedGame& game, int level, uint64_t seed) {
  if (const std::string problem = game.Start(level - 1, seed); !problem.empty())
    throw std::runtime_error(problem);
}

// The world scene's play order, read from a game of its own.
std::vector<std::string> ReadPlayOrder(uint64_t seed) {
  ShippedGame game;
  StartOrThrow(game, 1, seed);
  while (!ShippedGame::PlayOrder() && game.time() < kWorldBound) game.Frame();
  if (!ShippedGame::PlayOrder()) throw std::runtime_error("the world scene never came with a play order");
  return *ShippedGame::PlayOrder();
}

// One line of who holds what: each leader's army and buildings, the player's first.
void Trace(double at) {
  const AiManager* registry = AiManager::TryInstance();
  const MyPlayer* player = MyPlayer::instance.Get();
  if (!registry || !player) return;
  auto held = [&](const Player& leader) {
    int buildings = 0;
    for (const Ref<Building>& b : registry->buildings)
      if (b.Get() && b->currentColor == leader.currentColor) ++buildings;
    return fmt::format("{}/{}", leader.ArmySize(), buildings);
  };
  std::string line = fmt::format("  t={:.0f} player {}", at, held(*player));
  for (const Ref<EnemyAI>& rival : registry->enemyAis)
    if (rival.Get()) line += fmt::format(" rival{} {}", static_cast<int>(rival->currentColor), held(*rival));
  fmt::print("{}{}\n", line, registry->Stalemate() ? " stalemate" : "");
}

Play PlayLevel(const Options& options, int level) {
  ShippedGame game(options.profile);
  StartOrThrow(game, level, options.seed);
  Play play;
  while (!ShippedGame::InMenu() && game.time() < kWorldBound) game.Frame();
  if (!ShippedGame::InMenu()) return play;
  const double menuAt = game.time();
  std::optional<double> playAt;
  while (game.time() - menuAt < options.bound) {
    game.Frame();
    if (!playAt && ShippedGame::Playing()) playAt = game.time();
    const double since = game.time() - menuAt;
    if (options.trace > 0 && std::fmod(since, options.trace) < ShippedGame::FrameSeconds) Trace(since);
    if (play.kind == "unknown")
      if (std::string kind = LevelKind(); !kind.empty()) play.kind = kind;
    if (ShippedGame::Won() || ShippedGame::Failed()) {
      play.outcome = ShippedGame::Won() ? "won" : "lost";
      break;
    }
  }
  play.seconds = game.time() - menuAt;
  play.touch = playAt.value_or(game.time()) - menuAt;
  return play;
}

int Run(Options options) {
  const std::vector<std::string> order = ReadPlayOrder(options.seed);
  const int count = static_cast<int>(order.size());
  if (options.list) {
    for (int level = 1; level <= count; ++level)
      fmt::print("level={} scene={}\n", level, order[static_cast<size_t>(level - 1)]);
    return 0;
  }
  if (options.to == 0) options.to = count;
  if (options.from > options.to || options.to > count) {
    fmt::print(stderr, "vantle_playtest: levels {} to {} are not within the play order's 1 to {}\n",
               options.from, options.to, count);
    return 2;
  }
  for (int level = options.from; level <= options.to; ++level) {
    const Play play = PlayLevel(options, level);
    fmt::print("level={} scene={} kind={} outcome={} seconds={:.1f} touch={:.1f}\n", level,
               order[static_cast<size_t>(level - 1)], play.kind, play.outcome, play.seconds, play.touch);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string profile = AutoplayProfileName(options.profile);
  CLI::App cli{"Plays levels of the shipped game headless with the autoplay bot, one attempt each."};
  cli.add_option("--profile", profile, "Who the bot plays as")->check(CLI::IsMember({"expert", "newcomer"}));
  cli.add_option("--seed", options.seed, "Seed of the engine's generator");
  cli.add_option("--from", options.from, "First level of the play order (from 1)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--to", options.to, "Last level (default: the play order's last)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--bound", options.bound, "Simulated seconds from the menu without an outcome: a timeout")
      ->check(CLI::PositiveNumber);
  cli.add_option("--trace", options.trace,
                 "Every SECONDS, print each leader's army and buildings (army/buildings)")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--list", options.list, "Print the play order and stop");
  CLI11_PARSE(cli, argc, argv);
  options.profile = *AutoplayProfileNamed(profile);
  // The engine's information lines would bury the results; SPDLOG_LEVEL brings them back.
  if (!std::getenv("SPDLOG_LEVEL")) Log::Logger().set_level(spdlog::level::warn);
  try {
    return Run(options);
  } catch (const std::exception& error) {
    fmt::print(stderr, "vantle_playtest: {}\n", error.what());
    return 1;
  }
}
