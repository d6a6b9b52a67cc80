#pragma once
// Scenes from JSON text for tests: loading one through the build list, reading a file, and
// finding a root object.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"

namespace vantle::testing {

// What a load does with the problems of building its text, when the frame builds it.
using ProblemCheck = std::function<void(const std::vector<ContentProblem>&)>;

inline void ExpectNoProblems(const std::vector<ContentProblem>& problems) {
  EXPECT_TRUE(problems.empty()) << problems.front().ToString();
}
// A fatal failure, though it only ends the builder, not the test.
inline void AssertNoProblems(const std::vector<ContentProblem>& problems) {
  ASSERT_TRUE(problems.empty()) << problems.front().ToString();
}
// One failure per problem, so every problem is listed.
inline void FailEachProblem(const std::vector<ContentProblem>& problems) {
  for (const ContentProblem& problem : problems) ADD_FAILURE() << problem.ToString();
}

// Starts loading `text` as the build scene `name`, its problems naming `file`; the caller steps
// the frame that completes it. `library` must outlive that frame.
inline AsyncOperation LoadSceneText(Engine& engine, ContentLibrary& library, std::string name,
                                    std::string text, std::string file,
                                    LoadSceneMode mode = LoadSceneMode::Single,
                                    ProblemCheck check = ExpectNoProblems) {
  engine.scenes().AddToBuild(
      name, [&library, text = std::move(text), file = std::move(file), check = std::move(check)](
                Scene target) { check(library.BuildSceneFromText(text, file, target)); });
  return engine.scenes().LoadSceneAsync(name, mode);
}

// The file's bytes as they are; "" when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The first root object of `scene` called `name`, or nullptr.
inline GameObject* RootNamed(Scene scene, const std::string& name) {
  for (GameObject* root : scene.GetRootGameObjects())
    if (root->name() == name) return root;
  return nullptr;
}

}  // namespace vantle::testing
