/*
 * Turns the program's arguments into AppOptions and answers a mistake with one line on stderr and
 * exit code 2. ParseCommandLine declares the options on a CommandLine, which pairs each with an
 * Accepted: the words for what it takes and the test for it. CLI11 runs those tests while parsing;
 * pairs of values are tested afterwards, and Explain rewords CLI11's own errors. Values that need
 * converting wait in local variables until the parse has succeeded. ContentDirectory and
 * CheckContent then work from the finished options, to find the content folder and to check it.
 */
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

#include "app/App.h"
#include "app/AppIcon.h"
#include "app/Content.h"
#include "app/LevelChecks.h"
#include "app/ScreenPreview.h"
#include "platform/content/ContentLibrary.h"
#include "platform/objects/Quoted.h"

#ifndef VANTLE_VERSION
#define VANTLE_VERSION "0.0.0"
#endif

namespace vantle {

namespace {

// What an option's value must be, as its messages say it ("a whole number from 1 to 10").
struct Accepted {
  // Worded to follow "wants", since refusals put it there; some help texts quote it too.
  std::string what;
  std::function<bool(const std::string&)> ok;
};

// Use `value` only when this returns true: a number outside low to high has already been stored by
// the time it is refused.
bool WholeNumberIn(const std::string& text, uint64_t low, uint64_t high, uint64_t& value) {
  // Decimal digits only: no sign, no spaces, no hexadecimal; an overflow is out of range.
  const char* end = text.data() + text.size();
  // Parsing stops at the first character that is no digit, so "12x" leaves `stop` short of `end`
  // and is refused.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end && value >= low && value <= high;
}

Accepted WholeNumber(uint64_t low, uint64_t high) {
  return {"a whole number from " + std::to_string(low) + " to " + std::to_string(high),
          [low, high](const std::string& text) {
            // The number read here is dropped; the test only judges the text, and CLI11 converts
            // it again for the option's target.
            uint64_t value = 0;
            return WholeNumberIn(text, low, high, value);
          }};
}

// The test, its message and the help text all use these two bounds, so changing them here keeps
// the three in step.
constexpr uint64_t kMinSide = 100;
constexpr uint64_t kMaxSide = 8192;

// "540x960" into its two sides, each within kMinSide..kMaxSide.
bool ReadSize(const std::string& text, int& width, int& height) {
  // The split is at the first "x", so "540x960x2" leaves "960x2" as the height, which is not all
  // digits and fails. Neither output is touched unless both sides pass.
  const size_t x = text.find('x');
  uint64_t w = 0;
  uint64_t h = 0;
  if (x == std::string::npos || !WholeNumberIn(text.substr(0, x), kMinSide, kMaxSide, w) ||
      !WholeNumberIn(text.substr(x + 1), kMinSide, kMaxSide, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

Accepted WindowSize() {
  return {"WIDTHxHEIGHT in pixels, each side from " + std::to_string(kMinSide) + " to " +
              std::to_string(kMaxSide) + " (such as 540x960)",
          [](const std::string& text) {
            int width = 0;
            int height = 0;
            return ReadSize(text, width, height);
          }};
}

Accepted Name(std::string what) {
  // An empty value would quietly mean "the default".
  return {std::move(what), [](const std::string& text) { return !text.empty(); }};
}

// CLI11 takes the words an option is due as its values whatever they read, so in
// "--write-icon 64 --data-dir DIR" the FILE would be "--data-dir". A word that reads as an
// option ("--x", "-h") is never a value: the shell passed an option on where a value was due.
bool ReadsAsOption(const std::string& text) {
  // A lone "-" and a negative number such as "-5" do not count as options here; the option's own
  // test judges those. The cast is needed because isalpha is undefined for negative char values.
  return text.size() > 1 && text[0] == '-' &&
         (text[1] == '-' || std::isalpha(static_cast<unsigned char>(text[1])));
}

// The validator's answer for a value that reads as an option; "" for any other.
std::string RefuseOption(const std::string& what, const std::string& text) {
  return ReadsAsOption(text) ? "wants " + what + ", not " + Quoted(text) + ", which is an option" : "";
}

// For expert and newcomer the text reads "one of expert, newcomer". The test keeps its own copy of
// the names, as the caller's list may be a temporary that is gone before parsing.
Accepted OneOf(const std::vector<std::string>& names) {
  std::string what = "one of";
  for (size_t i = 0; i < names.size(); ++i) what += (i ? ", " : " ") + names[i];
  return {what, [names](const std::string& text) {
            return std::find(names.begin(), names.end(), text) != names.end();
          }};
}

// Where the save lives and how to move it, for --help (the man page says the same).
constexpr const char* kFiles =
    "Files:\n"
    "  The save (levels won, coins, upgrades and settings in preferences.db, play events in\n"
    "  events.db) lives in the data directory: $XDG_DATA_HOME/Vantle/Vantle/, which is\n"
    "  ~/.local/share/Vantle/Vantle/ when XDG_DATA_HOME is not set. To move it, start the game\n"
    "  with --data-dir DIR (copy both files there to keep the progress), or set XDG_DATA_HOME.\n"
    "  Content comes from --content DIR, else the content folder beside the game, else the\n"
    "  installed share/vantle/content next to the game's bin folder.";

using TwoValues = std::pair<std::string, std::string>;

// The command line, each option with what it accepts, so that every mistake is answered in
// one line that says what would have been right.
class CommandLine {
 public:
  // Declare all options first, then call Parse once. Targets are bound by reference and written
  // during Parse, so they must live at least that long.
  CommandLine() : cli_("Vantle: lead your army, take the buildings, beat every rival leader.") {
    cli_.set_version_flag("--version", std::string("vantle ") + VANTLE_VERSION);
    cli_.footer(kFiles);
  }

  CLI::App& cli() { return cli_; }

  void Flag(const std::string& name, bool& target, const std::string& help) {
    // Without the override "--headless=false" is an error rather than a way to switch the flag
    // off.
    cli_.add_flag(name, target, help)->disable_flag_override();
    // The empty text marks a flag for Explain, which then says that the option takes no value.
    accepted_[Bare(name)] = "";  // a flag
  }

  template <typename T>
  CLI::Option* Value(const std::string& name, T& target, const char* type, const std::string& help,
                     Accepted accepted) {
    accepted_[Bare(name)] = accepted.what;
    // The lambda runs during Parse, long after this call, so it holds `accepted` by copy. An empty
    // string tells CLI11 that the value is fine, and anything else is the error. Words that read
    // as options are refused first, because a test such as Name's would let "--data-dir" through
    // as a file name.
    auto check = [accepted](std::string& text) {
      if (std::string refused = RefuseOption(accepted.what, text); !refused.empty()) return refused;
      return accepted.ok(text) ? std::string() : "wants " + accepted.what + ", not " + Quoted(text);
    };
    return cli_.add_option(name, target, help)->type_name(type)->check(CLI::Validator(check, ""));
  }

  // An option taking two values, checked together once both are read.
  void Values(const std::string& name, TwoValues& target, const char* type, const std::string& help,
              const std::string& what, std::function<bool(const TwoValues&)> ok) {
    accepted_[Bare(name)] = what;
    // This sees one word at a time without knowing which of the two it is, so it can only refuse
    // options. The real test waits for Parse, where both are known.
    auto check = [what](std::string& text) { return RefuseOption(what, text); };
    CLI::Option* option =
        cli_.add_option(name, target, help)->type_name(type)->check(CLI::Validator(check, ""));
    pairs_.push_back({name, what, option, &target, std::move(ok)});
  }

  // Parses; the exit code when the program should stop at once.
  std::optional<int> Parse(int argc, char** argv) {
    try {
      cli_.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
      // CLI11 reports --help and --version as errors with exit code 0; its exit prints the text
      // and returns that code.
      if (error.get_exit_code() == 0) return cli_.exit(error);  // --help, --version
      return Refuse(Explain(error));
    }
    // The option converts to true only when it was given. Without that test, the empty pair of an
    // unused option would be refused.
    for (const Pair& pair : pairs_)
      if (*pair.option && !pair.ok(*pair.target))
        return Refuse(pair.name + " wants " + pair.what + ", not " +
                      Quoted(pair.target->first + " " + pair.target->second));
    return std::nullopt;
  }

 private:
  // Both pointers are borrowed: the option belongs to cli_, the target to the caller of Values.
  struct Pair {
    std::string name;
    std::string what;
    const CLI::Option* option;
    const TwoValues* target;
    std::function<bool(const TwoValues&)> ok;
  };

  // Exit code 2 stands apart from the 1 that CheckContent returns when it finds problems.
  static int Refuse(const std::string& why) {
    std::fprintf(stderr, "vantle: %s (vantle --help lists every option)\n", why.c_str());
    return 2;
  }

  // Gives the key used in accepted_: "--frames" becomes "frames".
  static std::string Bare(const std::string& name) { return name.substr(name.find_first_not_of('-')); }

  // CLI11's message, said the same way for every option: "--frames wants ...".
  std::string Explain(const CLI::ParseError& error) const {
    const std::string message = error.what();
    // The option's name ends at the first colon or space. From "--frames: wants a number" the key
    // is "frames", and the text after the colon, with its leading space, is put back behind
    // "--frames".
    const size_t end = message.find_first_of(": ");
    const auto found =
        end == std::string::npos ? accepted_.end() : accepted_.find(Bare(message.substr(0, end)));
    // A message that does not begin with a known option, such as one about an unexpected argument,
    // is passed on unchanged.
    if (found == accepted_.end()) return message;
    const std::string option = "--" + found->first;
    if (dynamic_cast<const CLI::ValidationError*>(&error)) return option + message.substr(end + 1);
    if (found->second.empty()) return option + " takes no value";
    if (IsPair(option)) return option + " wants two values: " + found->second;
    return option + " wants one value: " + found->second;
  }

  // Compares names with their dashes, as Values stored them, so the caller passes "--write-icon"
  // and not the bare key.
  bool IsPair(const std::string& name) const {
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& pair) { return pair.name == name; });
  }

  CLI::App cli_;
  std::vector<Pair> pairs_;
  std::map<std::string, std::string> accepted_;  // by option name without dashes; "" for a flag
};

}  // namespace

// An empty result means the program should go on; a number is the exit code to stop with at once.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
  constexpr uint64_t kMaxFrames = std::numeric_limits<int>::max();
  CommandLine line;
  std::string size;
  uint64_t seed = 0;
  line.Flag("--headless", options.headless, "Run without a window or drawing");
  line.Value("--frames", options.frames, "N", "Stop after N frames (1 to " + std::to_string(kMaxFrames) + ")",
             WholeNumber(1, kMaxFrames));
  line.Value("--screenshot", options.screenshot, "FILE", "Write a PNG of the last frame to FILE",
             Name("a file name for the PNG"));
  line.Value("--data-dir", options.dataDir, "DIR",
             "Keep the save in DIR rather than the data directory (made when missing; see Files)",
             Name("a directory name"));
  line.Flag("--editor", options.editor, "Run in editor mode");
  // The seed goes through a local variable because 0 is a valid seed: only the option itself can
  // tell whether one was given.
  auto* seedOption = line.Value("--seed", seed, "N",
                                "Seed the random generator with N, for a replayable run (0 to " +
                                    std::to_string(std::numeric_limits<uint64_t>::max()) + ")",
                                WholeNumber(0, std::numeric_limits<uint64_t>::max()));
  line.Value("--size", size, "WxH",
             "Window size in pixels, each side " + std::to_string(kMinSide) + " to " +
                 std::to_string(kMaxSide) + " (default 540x960)",
             WindowSize());
  std::string profile;
  // Zero values are allowed, so "--autoplay" may stand alone. The profile then stays empty, which
  // AutoplayProfileNamed does not know, and Expert is filled in below.
  auto* autoplayOption =
      line.Value("--autoplay", profile, "[PROFILE]",
                 "Let a bot steer the player's leader, as PROFILE: expert (the default) or newcomer",
                 OneOf({AutoplayProfileName(AutoplayProfile::Expert),
                        AutoplayProfileName(AutoplayProfile::Newcomer)}))
          ->expected(0, 1);
  line.Value("--content", options.contentDir, "DIR", "Read scenes, templates and assets from DIR",
             Name("a folder name"));
  line.Flag("--fail-social-init", options.failSocialInit, "Make the social network's start-up fail");
  const Accepted screens = OneOf(ScreenNames());  // the help names every screen it takes
  line.Value("--show-screen", options.showScreen, "SCREEN",
             "Show SCREEN (" + screens.what + ") once the game is up", screens);
  line.Flag("--timings", options.timings,
            "At exit, print how long the start-up took, step by step, and the peak memory");
  line.Flag("--check-content", options.checkContent, "Check every content file, print the problems and exit");
  TwoValues icon;
  const Accepted iconSize = WholeNumber(kMinIconSize, kMaxIconSize);
  line.Values("--write-icon", icon, "SIZE FILE",
              "Write the game's icon, SIZE pixels square, as a PNG to FILE and exit",
              "SIZE (" + iconSize.what + ") and FILE", [iconSize](const TwoValues& values) {
                return iconSize.ok(values.first) && !values.second.empty();
              });
  if (auto exitCode = line.Parse(argc, argv)) return exitCode;
  // The file name alone shows that the option was given, since Parse has refused an empty one. The
  // size has passed its test by then, so stoi gets plain digits from 16 to 1024.
  if (!icon.second.empty()) {
    options.iconSize = std::stoi(icon.first);
    options.iconFile = icon.second;
  }
  if (*seedOption) options.seed = seed;
  if (*autoplayOption) {  // alone, the expert
    options.autoplay = true;
    options.autoplayProfile = AutoplayProfileNamed(profile).value_or(AutoplayProfile::Expert);
  }
  // The result can be ignored because the same function accepted this text during parsing. Without
  // --size, the width and height already in the options stay.
  if (!size.empty()) ReadSize(size, options.width, options.height);
  return std::nullopt;
}

std::string ContentDirectory(const AppOptions& options) {
  namespace fs = std::filesystem;
  // A folder named by the user is taken as it is, without looking for build.json, so a wrong one
  // is not silently replaced by another.
  if (!options.contentDir.empty()) return options.contentDir;
  std::vector<fs::path> candidates;
  // SDL returns null when it cannot tell the program's folder, and otherwise a string that the
  // caller must free. Both paths are built from it before it is released.
  if (char* base = SDL_GetBasePath()) {
    candidates.emplace_back(fs::path(base) / "content");
#ifdef VANTLE_INSTALLED_CONTENT  // bin/../share/vantle/content
    candidates.push_back((fs::path(base) / VANTLE_INSTALLED_CONTENT).lexically_normal());
#endif
    SDL_free(base);
  }
#ifdef VANTLE_SOURCE_CONTENT
  candidates.emplace_back(VANTLE_SOURCE_CONTENT);
#endif
  std::error_code error;  // a link loop there is no content folder, not an abort
  // The first candidate holding build.json wins, so the order above is the order of preference. If
  // none does, the result is "content" relative to the working directory, whether or not it
  // exists.
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate / "build.json", error)) return candidate.string();
  return "content";
}

int CheckContent(const AppOptions& options) {
  // The types are registered before the library is asked to read anything. The engine is declared
  // before the library that refers to it, so it is also destroyed after it.
  RegisterTypes();
  Engine engine;
  ContentLibrary library(engine, ContentDirectory(options));
  std::vector<ContentProblem> problems = library.CheckAll();
  const std::vector<ContentProblem> levels = CheckLevels(library, engine.scenes());
  problems.insert(problems.end(), levels.begin(), levels.end());
  for (const ContentProblem& problem : problems) std::printf("%s\n", problem.ToString().c_str());
  // The summary is printed even with no problems, so a run always shows which folder was checked.
  // The exit code is 0 only for an empty list.
  std::printf("content: %s: %zu problem(s)\n", library.root().generic_string().c_str(), problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace vantle
