// Fuzzing the content reader with the game's own files: each case damages one file of a copy
// of content/ (byte and tree mutations, a directory, a pipe or a link loop in its place, the
// file gone) and reads it the way a run does, or checks the whole folder the way
// --check-content does. Whatever a file holds, nothing throws, crashes or waits on a pipe, and
// every problem names a file of the folder and, in the damaged file, a place it really has.
//
// Seeded and bounded: kCases cases from kFirstSeed, stopping early once kBudgetSeconds have
// passed (so a sanitizer build stays short). VANTLE_FUZZ_SEED, VANTLE_FUZZ_CASES and
// VANTLE_FUZZ_SECONDS change them, to replay a case or to fuzz for longer; VANTLE_FUZZ_TRACE=1
// prints every case before it runs, for a case that crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "ContentFolder.h"
#include "SceneText.h"
#include "app/Content.h"
#include "content/Mutations.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kFirstSeed = 1;
constexpr int kCases = 200;
constexpr double kBudgetSeconds = 3;

enum class FileKind { Build, Scene, Template, Asset, Sound };

struct Target {
  std::string relative;  // "scenes/Level-1.json"
  std::string name;      // "Level-1"
  FileKind kind;
  std::string original;
};

double Setting(const char* name, double fallback) {
  const char* value = std::getenv(name);
  return value ? std::atof(value) : fallback;
}

std::vector<Target> ShippedFiles(const ContentFolder& folder) {
  std::vector<Target> files;
  const auto add = [&](const std::string& relative, FileKind kind) {
    files.push_back({relative, fs::path(relative).stem().string(), kind, ReadText(folder.Path(relative))});
  };
  add("build.json", FileKind::Build);
  for (const auto& [dir, kind] :
       {std::pair{"scenes", FileKind::Scene}, std::pair{"prefabs", FileKind::Template},
        std::pair{"assets", FileKind::Asset}, std::pair{"sounds", FileKind::Sound}})
    for (const auto& entry : fs::directory_iterator(folder.Path(dir)))
      add(std::string(dir) + "/" + entry.path().filename().string(), kind);
  std::sort(files.begin(), files.end(),
            [](const Target& a, const Target& b) { return a.relative < b.relative; });
  return files;
}

// One damage to one file; `text` is what it holds afterwards, when it is still a file.
struct Damage {
  std::string label;
  std::optional<NotAFile> notAFile;
  bool removed = false;
  std::string text;
};

Damage PickDamage(const Target& target, uint64_t seed) {
  RandomGenerator random(seed);
  Damage damage;
  const int roll = random.Range(0, 20);
  if (roll < 3) {
    damage.notAFile = static_cast<NotAFile>(roll);
    damage.label = ToString(*damage.notAFile);
    return damage;
  }
  if (roll == 3) {
    damage.removed = true;
    damage.label = "Removed";
    return damage;
  }
  // Tree edits need JSON; a sound takes the byte edits.
  std::vector<const Mutation*> fitting;
  for (const Mutation& mutation : kMutations)
    if (mutation.bytes || target.kind != FileKind::Sound) fitting.push_back(&mutation);
  const Mutation& mutation = *fitting[static_cast<size_t>(Pick(random, fitting.size()))];
  damage.label = mutation.name;
  damage.text = Mutate(target.original, mutation, seed);
  return damage;
}

void Apply(const ContentFolder& folder, const Target& target, const Damage& damage) {
  if (damage.notAFile)
    folder.Replace(target.relative, *damage.notAFile);
  else if (damage.removed)
    fs::remove(folder.Path(target.relative));
  else
    folder.Write(target.relative, damage.text);
}

void Restore(const ContentFolder& folder, const Target& target) {
  std::error_code ignored;
  fs::remove_all(folder.Path(target.relative), ignored);
  fs::remove(folder.Path(target.relative + ".other"), ignored);
  folder.Write(target.relative, target.original);
}

// Reads the damaged file as a run would, or (`whole`) checks the folder.
std::vector<ContentProblem> Read(const ContentFolder& folder, const Target& target, bool whole) {
  Engine engine;
  ContentLibrary library(engine, folder.root);
  if (whole) return library.CheckAll();
  std::vector<ContentProblem> problems;
  LoadContext context{&library, "(test)", &problems, nullptr};
  switch (target.kind) {
    case FileKind::Build:
      return library.RegisterBuild(engine.scenes());
    case FileKind::Scene: {
      const Scene scene = engine.scenes().CreateScene(target.name, -1, false);
      problems = library.BuildScene(target.name, scene);
      engine.scenes().DiscardScene(scene);
      return problems;
    }
    case FileKind::Template:
      library.Template(target.name, context, "");
      return problems;
    case FileKind::Asset:
      library.LoadAsset(target.name, context, "");
      return problems;
    case FileKind::Sound: {
      std::string error;
      if (!LoadClip(folder.Path("sounds"), target.relative.substr(std::string("sounds/").size()), error))
        problems.push_back({folder.File(target.relative), "", error});
      return problems;
    }
  }
  return problems;
}

void ExpectWellFormed(const ContentProblem& problem, const ContentFolder& folder, const Target& target,
                      const Damage& damage) {
  EXPECT_FALSE(problem.message.empty()) << problem.ToString();
  EXPECT_TRUE(problem.file == "(test)" || problem.file.rfind(folder.root.generic_string() + "/", 0) == 0)
      << problem.ToString();
  EXPECT_TRUE(problem.pointer.empty() || problem.pointer[0] == '/') << problem.ToString();
  if (problem.file != folder.File(target.relative) || target.kind == FileKind::Sound) return;
  const Json document = Json::parse(damage.text, nullptr, false);
  EXPECT_TRUE(NamesARealPlace(document, problem.pointer, problem.message))
      << "no such place: " << problem.ToString();
}

TEST(ContentFuzz, DamagedShippedFilesAreReportedNeverCrashingThrowingOrHanging) {
  RegisterTypes();
  ContentFolder folder("content");
  const std::vector<Target> files = ShippedFiles(folder);
  ASSERT_GT(files.size(), 10u);
  {
    SCOPED_TRACE("the shipped content, undamaged");
    Engine engine;
    ContentLibrary library(engine, folder.root);
    ASSERT_TRUE(library.CheckAll().empty()) << "the copy of content/ should check clean";
  }
  const uint64_t first = static_cast<uint64_t>(Setting("VANTLE_FUZZ_SEED", kFirstSeed));
  const int cases = static_cast<int>(Setting("VANTLE_FUZZ_CASES", kCases));
  const double budget = Setting("VANTLE_FUZZ_SECONDS", kBudgetSeconds);
  const bool trace = std::getenv("VANTLE_FUZZ_TRACE") != nullptr;
  const auto start = std::chrono::steady_clock::now();
  int ran = 0;
  for (uint64_t seed = first; ran < cases; ++seed, ++ran) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budget) break;
    RandomGenerator random(seed);
    const Target& target = files[static_cast<size_t>(random.Range(0, static_cast<int>(files.size())))];
    const bool whole = random.Range(0, 16) == 0;
    const Damage damage = PickDamage(target, seed * 7919);
    const std::string label = target.relative + " " + damage.label + (whole ? " (check all)" : "") +
                              " seed " + std::to_string(seed) + " (VANTLE_FUZZ_SEED=" + std::to_string(seed) +
                              " VANTLE_FUZZ_CASES=1)";
    if (trace) std::cerr << label << "\n";
    SCOPED_TRACE(label);
    Apply(folder, target, damage);
    std::unique_ptr<PipeWatch> watch;
    if (damage.notAFile == NotAFile::Pipe) watch = std::make_unique<PipeWatch>(folder.Path(target.relative));
    try {
      for (const ContentProblem& problem : Read(folder, target, whole))
        ExpectWellFormed(problem, folder, target, damage);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "threw: " << error.what();
    }
    if (watch) EXPECT_FALSE(watch->Opened()) << "a read waited on the pipe";
    watch.reset();
    Restore(folder, target);
    if (::testing::Test::HasFailure()) return;  // one case at a time
  }
  std::cout << "content fuzz: " << ran << " cases from seed " << first << "\n";
}

}  // namespace
}  // namespace vantle::testing
