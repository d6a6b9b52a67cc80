// Seeded mutations of valid scene files. Whatever a file holds, loading it never throws or
// crashes: it reports problems that name their place and leaves nothing behind, or it builds
// a scene that activates. Each case is replayable from its seed; a failure prints the
// seed and the mutated text (VANTLE_MUTATION_TRACE=1 prints every case before it runs, for
// cases that crash).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <limits>

#include "ContentTypes.h"
#include "SceneText.h"
#include "content/Mutations.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

const char* const kFile = "mut.json";

const char* const kSources[] = {"Everything.json", "Turrets.json"};
constexpr int kSeedsPerCase = 22;

std::string ReadSource(const std::string& name) {
  return ReadText(std::filesystem::path(kTestContent) / "scenes" / name);
}

// A problem names a content file, or the mutated text at a place it really has.
void ExpectWellFormed(const ContentProblem& problem, const Json& document) {
  EXPECT_FALSE(problem.message.empty()) << problem.ToString();
  EXPECT_TRUE(problem.pointer.empty() || problem.pointer[0] == '/') << problem.ToString();
  const std::string contentFolder = std::string(kTestContent) + "/";
  if (problem.file != kFile) {
    EXPECT_EQ(problem.file.rfind(contentFolder, 0), 0u) << problem.ToString();
    return;
  }
  EXPECT_TRUE(NamesARealPlace(document, problem.pointer, problem.message))
      << "no such place: " << problem.ToString();
}

// Loaded through the build list: the scene activates and every object it woke was created once.
void ExpectActivates(Engine& engine, ContentLibrary& library, const std::string& text) {
  engine.scenes().AddToBuild("Mutant", [&](Scene target) {
    const auto problems = library.BuildSceneFromText(text, kFile, target);
    EXPECT_TRUE(problems.empty()) << "a second build disagrees: " << problems.front().ToString();
  });
  AsyncOperation load = engine.scenes().LoadSceneAsync("Mutant");
  engine.Frame(1.0 / 60);
  ASSERT_TRUE(load.isDone() && !load.failed());
  const Scene scene = load.scene();
  ASSERT_TRUE(scene.isLoaded());
  for (GameObject* root : scene.GetRootGameObjects())
    for (Probe* probe : root->GetComponentsInChildren<Probe>(true))
      EXPECT_EQ(probe->created, probe->gameObject().activeInHierarchy() ? 1 : 0)
          << probe->gameObject().name();
  engine.scenes().UnloadSceneAsync(scene);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(engine.scenes().Find(scene)->roots.empty());
}

void RunCase(const std::string& text) {
  Engine engine;
  ContentLibrary library(engine, kTestContent);
  const Scene scene = engine.scenes().CreateScene("mutant", -1, false);
  std::vector<ContentProblem> problems;
  try {
    problems = library.BuildSceneFromText(text, kFile, scene);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "threw: " << error.what();
    return;
  }
  const Json document = Json::parse(text, nullptr, false);
  for (const ContentProblem& problem : problems) ExpectWellFormed(problem, document);
  if (problems.empty()) {
    engine.scenes().DiscardScene(scene);
    engine.Frame(1.0 / 60);
    ExpectActivates(engine, library, text);
    return;
  }
  // The failed build took its objects away itself; the frame tears them down.
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(engine.scenes().Find(scene)->roots.empty());
}

TEST(ContentMutation, MutatedScenesReportProblemsOrLoadCleanly) {
  RegisterContentTestTypes();
  const bool trace = std::getenv("VANTLE_MUTATION_TRACE") != nullptr;
  uint64_t seed = 1;
  for (const char* source : kSources) {
    const std::string original = ReadSource(source);
    ASSERT_FALSE(original.empty()) << source;
    {
      SCOPED_TRACE(std::string(source) + " unchanged");
      RunCase(original);
    }
    for (const Mutation& mutation : kMutations) {
      for (int i = 0; i < kSeedsPerCase; ++i, ++seed) {
        const std::string text = Mutate(original, mutation, seed);
        const std::string label = std::string(source) + " " + mutation.name + " seed " + std::to_string(seed);
        if (trace) std::cerr << label << "\n" << text << "\n";
        SCOPED_TRACE(label + "\n" + text);
        RunCase(text);
        if (::testing::Test::HasFailure()) return;  // one case at a time
      }
    }
  }
}

// Disabled until quoting a value in a message stops serializing it recursively: Shown()
// overflows the stack on a value nested some 30,000 deep (a 60 kB file).
TEST(ContentMutation, DeeplyNestedValueIsReportedWithoutOverflowingTheStack) {
  RegisterContentTestTypes();
  constexpr size_t kDepth = 200000;
  RunCase("{\"objects\": [" + std::string(kDepth, '[') + std::string(kDepth, ']') + "]}");
}

}  // namespace
}  // namespace vantle::testing
