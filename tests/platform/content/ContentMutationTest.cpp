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
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

const char* const kFile = "mut.json";

int Pick(RandomGenerator& random, size_t count) { return random.Range(0, static_cast<int>(count)); }

// ---- values a mutation puts in ----

Json Nested(int depth, const Json& leaf, const char* key) {
  Json value = leaf;
  for (int i = 0; i < depth; ++i) value = key ? Json{{key, Json::array({value})}} : Json::array({value});
  return value;
}

Json EdgeNumber(RandomGenerator& random) {
  const Json numbers[] = {0,
                          -1,
                          32,
                          2147483648LL,
                          -2147483649LL,
                          std::numeric_limits<int64_t>::max(),
                          std::numeric_limits<uint64_t>::max(),
                          0.5,
                          -0.0,
                          1e39,
                          1e300,
                          -1e300,
                          5e-324};
  return numbers[Pick(random, std::size(numbers))];
}

Json RandomValue(RandomGenerator& random) {
  switch (random.Range(0, 8)) {
    case 0:
      return nullptr;
    case 1:
      return random.Range(0, 2) == 1;
    case 2:
      return EdgeNumber(random);
    case 3: {
      const char* texts[] = {"",       "RED",    "PURPLE",   "../../etc/passwd", "/etc/passwd",
                             "Turret", "target", "Arm/Hand", "#0000FF",          "#GGGGGG",
                             "~1/~0",  "Hit",    "Probe",    "Transform",        "\xc3\xa9\xe6\xbc\xa2"};
      return texts[Pick(random, std::size(texts))];
    }
    case 4:
      return std::string(5000, 'x');
    case 5: {
      const char* objects[] = {
          "{}",
          R"({"object": "target"})",
          R"({"object": "target", "child": "Arm/Hand", "component": "Probe"})",
          R"({"template": "Turret"})",
          R"({"template": "../../etc/passwd"})",
          R"({"asset": "Tuning"})",
          R"({"asset": "../prefabs/Turret"})",
          R"({"childrenOf": {"object": "spawns"}})",
          R"({"euler": [0, 1e300, 0]})",
          R"({"keys": [[0, 0], [1e300, 1], {"time": -1}]})",
          R"({"type": "Probe", "fields": {"muzzle": {"object": "holder"}}})",
          R"({"type": "Transform"})",
          R"({"target": {"object": "target", "component": "Probe"}, "operation": "Add", "argument": 1e300})",
      };
      return Json::parse(objects[Pick(random, std::size(objects))]);
    }
    case 6: {
      const char* lists[] = {"[]",      "[1, 2, 3]", "[0, 0, 0, 0]", "[null]", "[1e300, -1e300, 0.5, 0]",
                             "[[0, 0]]"};
      return Json::parse(lists[Pick(random, std::size(lists))]);
    }
    default: {
      const int depth = random.Range(60, 300);
      return random.Range(0, 2) == 1 ? Nested(depth, Json::object(), "children") : Nested(depth, 1, nullptr);
    }
  }
}

// The kind a JSON value is reported as; numbers of every sort are one kind.
int KindOf(const Json& value) { return value.is_number() ? -1 : static_cast<int>(value.type()); }

// ---- structural mutations ----

void Collect(const Json& node, const Pointer& at, std::vector<Pointer>& out) {
  out.push_back(at);
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) Collect(*it, at / it.key(), out);
  } else if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i) Collect(node[i], at / i, out);
  }
}

// A random value of the document that `keep` accepts; the root when none does.
template <typename Keep>
Pointer PickNode(const Json& document, RandomGenerator& random, Keep keep) {
  std::vector<Pointer> all;
  Collect(document, Pointer(), all);
  std::vector<Pointer> kept;
  for (const Pointer& at : all)
    if (keep(at, document[at])) kept.push_back(at);
  return kept.empty() ? Pointer() : kept[static_cast<size_t>(Pick(random, kept.size()))];
}

bool Within(const Pointer& inner, const Pointer& outer) {
  const std::string a = inner.to_string(), b = outer.to_string();
  return a == b || a.rfind(b + "/", 0) == 0;
}

void ReplaceWithOtherKind(Json& document, RandomGenerator& random) {
  const Pointer at = PickNode(document, random, [](const Pointer& p, const Json&) { return !p.empty(); });
  Json value = RandomValue(random);
  for (int tries = 0; tries < 20 && KindOf(value) == KindOf(document[at]); ++tries)
    value = RandomValue(random);
  document[at] = std::move(value);
}

void ReplaceNumber(Json& document, RandomGenerator& random) {
  const Pointer at = PickNode(document, random, [](const Pointer&, const Json& v) { return v.is_number(); });
  if (!at.empty()) document[at] = EdgeNumber(random);
}

void DeleteMember(Json& document, RandomGenerator& random) {
  const Pointer at = PickNode(document, random, [](const Pointer& p, const Json&) { return !p.empty(); });
  if (at.empty()) return;
  Json& parent = document[at.parent_pointer()];
  if (parent.is_object())
    parent.erase(at.back());
  else
    parent.erase(static_cast<size_t>(std::stoul(at.back())));
}

void AddKey(Json& document, RandomGenerator& random) {
  const char* keys[] = {"nmae",   "a/b~c",   "",           "objects", "template", "child", "component",
                        "fields", "enabled", "childrenOf", "asset",   "euler",    "type",  "children"};
  const Pointer at = PickNode(document, random, [](const Pointer&, const Json& v) { return v.is_object(); });
  document[at][keys[Pick(random, std::size(keys))]] = RandomValue(random);
}

void SwapValues(Json& document, RandomGenerator& random) {
  const auto any = [](const Pointer& p, const Json&) { return !p.empty(); };
  const Pointer a = PickNode(document, random, any);
  for (int tries = 0; tries < 20; ++tries) {
    const Pointer b = PickNode(document, random, any);
    if (Within(a, b) || Within(b, a)) continue;
    std::swap(document[a], document[b]);
    return;
  }
}

// ---- byte mutations ----

size_t Position(const std::string& text, RandomGenerator& random) {
  return static_cast<size_t>(Pick(random, text.size() + 1));
}

void DeleteSpan(std::string& text, RandomGenerator& random) {
  const size_t at = Position(text, random);
  text.erase(at, static_cast<size_t>(random.Range(1, 17)));
}

void DuplicateSpan(std::string& text, RandomGenerator& random) {
  const size_t at = Position(text, random);
  const std::string span = text.substr(at, static_cast<size_t>(random.Range(1, 33)));
  text.insert(Position(text, random), span);
}

void ReplaceChar(std::string& text, RandomGenerator& random) {
  const char significant[] = "{}[]\",:0123456789-+.eE\\ /~tfn#\x01\xc3\xff";
  if (text.empty()) return;
  text[Position(text, random) % text.size()] = significant[Pick(random, sizeof significant - 1)];
}

void Truncate(std::string& text, RandomGenerator& random) { text.resize(Position(text, random)); }

// ---- the cases ----

using ByteEdit = void (*)(std::string&, RandomGenerator&);
using TreeEdit = void (*)(Json&, RandomGenerator&);

struct Mutation {
  const char* name;
  ByteEdit bytes;
  TreeEdit tree;
};

const Mutation kMutations[] = {
    {"DeleteSpan", DeleteSpan, nullptr},
    {"DuplicateSpan", DuplicateSpan, nullptr},
    {"ReplaceChar", ReplaceChar, nullptr},
    {"Truncate", Truncate, nullptr},
    {"ReplaceWithOtherKind", nullptr, ReplaceWithOtherKind},
    {"ReplaceNumber", nullptr, ReplaceNumber},
    {"DeleteMember", nullptr, DeleteMember},
    {"AddKey", nullptr, AddKey},
    {"SwapValues", nullptr, SwapValues},
};

const char* const kSources[] = {"Everything.json", "Turrets.json"};
constexpr int kSeedsPerCase = 22;

// One to three edits of the mutation's kind.
std::string Mutate(const std::string& original, const Mutation& mutation, uint64_t seed) {
  RandomGenerator random(seed);
  const int edits = random.Range(1, 4);
  if (mutation.bytes) {
    std::string text = original;
    for (int i = 0; i < edits; ++i) mutation.bytes(text, random);
    return text;
  }
  Json document = Json::parse(original);
  for (int i = 0; i < edits; ++i) mutation.tree(document, random);
  return document.dump(1);
}

std::string ReadSource(const std::string& name) {
  return ReadText(std::filesystem::path(kTestContent) / "scenes" / name);
}

bool HasPlace(const Json& document, const std::string& pointer) {
  try {
    return !document.is_discarded() && document.contains(Pointer(pointer));
  } catch (const Json::exception&) {
    return false;  // not even a well-formed pointer
  }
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
  EXPECT_TRUE(problem.pointer.empty() || HasPlace(document, problem.pointer))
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
