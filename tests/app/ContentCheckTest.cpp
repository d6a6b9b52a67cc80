// `vantle --check-content` on a copy of the game's content with values far outside what
// plays: each is named with its file, its JSON pointer and the range the game's types accept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/TempDir.h"

namespace vantle {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json Read(const fs::path& file) { return Json::parse(std::ifstream(file)); }
void Write(const fs::path& file, const Json& json) { std::ofstream(file) << json.dump(1); }

// "/components/j" of the first component of `type` on an object node; "" when it has none.
std::string ComponentOf(const Json& node, const std::string& type) {
  // value() returns by value, and the const reference keeps that result alive for the loop. A node
  // without components gives an empty array, so the loop does not run.
  const Json& components = node.value("components", Json::array());
  for (size_t j = 0; j < components.size(); ++j)
    if (components[j].value("type", "") == type) return "/components/" + std::to_string(j);
  return "";
}

// The same among a scene's objects: "/objects/i/components/j".
std::string SceneComponentOf(const Json& scene, const std::string& type) {
  // An empty answer for one object moves on to the next, so the first object that has the
  // component wins.
  for (size_t i = 0; i < scene["objects"].size(); ++i)
    if (const std::string at = ComponentOf(scene["objects"][i], type); !at.empty())
      return "/objects/" + std::to_string(i) + at;
  return "";
}

// Four files get one bad value each, and a single check has to report them all, so it cannot stop
// at the first problem.
TEST(ContentCheck, ValuesFarOutsideWhatPlaysAreNamedWithTheRangeTheGameAccepts) {
  TempDir dir;
  const fs::path content = dir.path / "content";
  fs::create_directories(dir.path);
  fs::copy("content", content, fs::copy_options::recursive);

  Json crowd = {{"objects", Json::array()}};  // a level of 600 soldiers
  // The soldiers stand in a grid 30 wide: number 599 gets x = 599 % 30 = 29 and z = 599 / 30 = 19.
  for (int i = 0; i < 600; ++i)
    crowd["objects"].push_back({{"template", "Soldier"}, {"transform", {{"position", {i % 30, 0, i / 30}}}}});
  Write(content / "scenes/Crowd.json", crowd);

  Json level = Read(content / "scenes/Level-2.json");
  const std::string surface = SceneComponentOf(level, "NavMeshSurface");
  // With an empty path the pointer below would be "/fields/cellSize" at the scene's root, and the
  // assignment would create that key instead of changing the component.
  ASSERT_FALSE(surface.empty());
  level[Json::json_pointer(surface + "/fields/cellSize")] = 1e-6;
  Write(content / "scenes/Level-2.json", level);

  Json rival = Read(content / "prefabs/Rival.json");
  const std::string agent = ComponentOf(rival, "NavMeshAgent");
  ASSERT_FALSE(agent.empty());
  rival[Json::json_pointer(agent + "/fields/speed")] = -6;
  Write(content / "prefabs/Rival.json", rival);

  Json gameplay = Read(content / "assets/GameplayData.json");
  // An asset keeps its fields at the top of the file, so no component has to be looked up first.
  gameplay["fields"]["sellDelay"] = 3600;
  Write(content / "assets/GameplayData.json", gameplay);

  AppOptions options;
  options.contentDir = content.string();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CheckContent(options), 1);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string root = content.generic_string() + "/";
  // Indices count from zero, so /objects/500 is the 501st soldier, the first one over the limit of
  // 500. The newline added in the search below makes each message end its line, so extra text
  // after the range would fail too.
  for (const std::string expected : {
           root + "scenes/Crowd.json#/objects/500: one Soldier too many: a scene holds at most 500",
           root + "scenes/Level-2.json#" + surface +
               "/fields/cellSize: 1e-06 is out of range: NavMeshSurface.cellSize accepts 0.05 to 1",
           root + "prefabs/Rival.json#" + agent +
               "/fields/speed: -6 is out of range: NavMeshAgent.speed accepts 0 to 50",
           root + "assets/GameplayData.json#/fields/sellDelay: 3600 is out of range: GameplayData.sellDelay "
                  "accepts "
                  "0.01 to 5",
       })
    EXPECT_NE(printed.find(expected + "\n"), std::string::npos) << expected << "\nin:\n" << printed;
}

}  // namespace
}  // namespace vantle
