// Levels that load but cannot be played to an end: `vantle --check-content` names each with
// its file and the object at fault, and play stops on the error screen instead of running a
// level that never ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/App.h"
#include "app/TempDir.h"
#include "platform/objects/Log.h"
#include "platform/store/Preferences.h"

namespace vantle {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Parsing throws on a missing or malformed file, which fails the test.
Json Read(const fs::path& file) { return Json::parse(std::ifstream(file)); }
// The temporary stream closes at the end of the statement, so the file is complete on disk before
// anything reads it again.
void Write(const fs::path& file, const Json& json) { std::ofstream(file, std::ios::trunc) << json.dump(1); }

// The source path is relative, so the test has to run from a directory that holds `content`. All
// damage is done to the copy.
fs::path CopyOfContent(const fs::path& dir) {
  const fs::path content = dir / "content";
  fs::create_directories(dir);
  fs::copy("content", content, fs::copy_options::recursive);
  return content;
}

// The index of the scene's first object `match` accepts; fails the test when there is none.
size_t IndexOf(const Json& scene, const std::function<bool(const Json&)>& match) {
  for (size_t i = 0; i < scene["objects"].size(); ++i)
    if (match(scene["objects"][i])) return i;
  ADD_FAILURE() << "no such object";
  // ADD_FAILURE records the failure without leaving the function, so the caller carries on with
  // object 0.
  return 0;
}
std::function<bool(const Json&)> Named(const std::string& name) {
  return [name](const Json& object) { return object.value("name", "") == name; };
}

// Objects without a template compare as an empty name and stay. Erasing shifts the indices of
// later objects, so an index taken before this call may no longer fit.
void RemoveObjects(Json& scene, const std::string& templateName) {
  Json& objects = scene["objects"];
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [&](const Json& o) { return o.value("template", "") == templateName; }),
                objects.end());
}

// The player leader's list of the rivals it fights, gone.
void ForgetRivals(Json& scene) {
  for (Json& object : scene["objects"])
    if (object.value("template", "") == "Leader" && object.contains("overrides")) {
      Json& overrides = object["overrides"];
      // The whole MyPlayer override entry goes, not a single field in it; the rival objects
      // themselves stay in the scene.
      overrides.erase(std::remove_if(overrides.begin(), overrides.end(),
                                     [](const Json& o) { return o.value("component", "") == "MyPlayer"; }),
                      overrides.end());
    }
}

// Four obstacle walls round the object at `index`, 4.5 m from its centre on every side.
void WallIn(Json& scene, size_t index) {
  const Json at = scene["objects"][index]["transform"]["position"];
  const double x = at[0];
  const double z = at[2];
  // Each row is centre x, centre z, size along x, size along z. A wall centred 5 away and 1 thick
  // has its inner face at 4.5; being 10 long it reaches 5 to either side, so neighbouring walls
  // overlap at the corners and leave no gap.
  const double walls[4][4] = {{x, z + 5, 10, 1}, {x, z - 5, 10, 1}, {x + 5, z, 1, 10}, {x - 5, z, 1, 10}};
  for (const auto& wall : walls)
    scene["objects"].push_back(
        {{"name", "Wall"},
         {"transform", {{"position", {wall[0], 0.5, wall[1]}}}},
         {"components", {{{"type", "NavMeshObstacle"}, {"fields", {{"size", {wall[2], 1, wall[3]}}}}}}}});
}

// The first component of `type` among the scene's objects, with its pointer; nullptr when none.
Json* ComponentIn(Json& scene, const std::string& type, std::string& pointer) {
  for (size_t i = 0; i < scene["objects"].size(); ++i) {
    Json& object = scene["objects"][i];
    if (!object.contains("components")) continue;
    for (size_t j = 0; j < object["components"].size(); ++j)
      if (object["components"][j].value("type", "") == type) {
        // A JSON pointer with indices from zero: the second component of the fourth object gives
        // "/objects/3/components/1". The returned address points into `scene` and holds only until
        // its arrays change.
        pointer = "/objects/" + std::to_string(i) + "/components/" + std::to_string(j);
        return &object["components"][j];
      }
  }
  ADD_FAILURE() << "no " << type;
  return nullptr;
}

// The play order with a scene the build does not have; the pointer of that entry.
std::string OrderAMissingScene(const fs::path& content) {
  Json world = Read(content / "scenes/World-1.json");
  std::string pointer;
  Json* order = ComponentIn(world, "LevelManager", pointer);
  if (!order) return "";
  Json& levels = (*order)["fields"]["levels"];
  levels.push_back("Level-99");
  Write(content / "scenes/World-1.json", world);
  // The size is read after the push, so size - 1 is the new entry: five levels before it make its
  // index 5.
  return pointer + "/fields/levels/" + std::to_string(levels.size() - 1);
}

void DropTheFinish(const fs::path& content) {
  Json table = Read(content / "assets/LevelsData.json");
  table["fields"].erase("_finishPrefab");
  Write(content / "assets/LevelsData.json", table);
}

// The pointer stays empty, with a failure recorded, when the scene has no RunLevel component.
std::string RunLevelPointer(const fs::path& content, const std::string& run) {
  Json scene = Read(content / "scenes" / (run + ".json"));
  std::string pointer;
  ComponentIn(scene, "RunLevel", pointer);
  return pointer;
}

// The run scenes built from the table `asset`.
std::vector<std::string> RunsOf(const fs::path& content, const std::string& asset) {
  std::vector<std::string> runs;
  for (const auto& entry : fs::directory_iterator(content / "scenes")) {
    const std::string name = entry.path().stem().string();
    // The first test accepts only names that begin with "Run-". The quotes in the search make it
    // match the whole string, so "LevelsData" does not also pick up scenes that name
    // "LevelsData-Twin".
    if (name.rfind("Run-", 0) == 0 &&
        Read(entry.path()).dump().find("\"" + asset + "\"") != std::string::npos)
      runs.push_back(name);
  }
  return runs;
}

// Damages many scenes of one copy, each in its own way, and notes the line expected for each. A
// single check then has to print all those lines and blame no scene outside the damaged set.
TEST(LevelCheck, EveryLevelThatCannotBePlayedToAnEndIsNamedWithItsFileAndObject) {
  TempDir dir;
  const fs::path content = CopyOfContent(dir.path);
  const std::string root = content.generic_string() + "/";
  std::vector<std::string> expected;
  std::set<std::string> damaged;  // the scenes whose problems are expected
  // `change` alters the scene in memory and returns the part of the expected line after '#'. It
  // runs before the write, so the file on disk holds the damage.
  const auto edit = [&](const std::string& scene, const std::function<std::string(Json&)>& change) {
    const fs::path file = content / "scenes" / (scene + ".json");
    Json json = Read(file);
    expected.push_back(root + "scenes/" + scene + ".json#" + change(json));
    Write(file, json);
    damaged.insert(scene);
  };

  // With the leader gone there is no single object to point at, so the expected pointer is the
  // whole object list.
  edit("Level-1", [](Json& scene) {
    RemoveObjects(scene, "Leader");
    return "/objects: Level-1 has no player leader";
  });
  // The leader's list is dropped along with the rivals, so it does not go on naming objects that
  // are gone.
  edit("Level-2", [](Json& scene) {
    RemoveObjects(scene, "Rival");
    ForgetRivals(scene);
    return "/objects: Level-2 has no rival";
  });
  edit("Level-3", [](Json& scene) {
    const size_t building = IndexOf(scene, Named("Building 7"));
    // The walls are appended at the end, so the building's index still fits the expected pointer.
    WallIn(scene, building);
    return "/objects/" + std::to_string(building) +
           ": 'Building 7' cannot be reached from the player leader's start over the navigation mesh";
  });
  edit("Level-4", [](Json& scene) {
    const size_t building = IndexOf(scene, Named("Building 3"));
    scene["objects"][building]["transform"]["position"][0] = 40;  // beyond the field's edge
    return "/objects/" + std::to_string(building) + ": 'Building 3' cannot be reached";
  });
  // The reverse of Level-2: the rivals stay in the scene and only the leader's list is lost, so
  // the blame falls on a rival object.
  edit("Level-5", [](Json& scene) {
    ForgetRivals(scene);
    return "/objects/" + std::to_string(IndexOf(scene, Named("Rival Red"))) +
           ": the rival 'Rival Red' is not among the player leader's enemyAis";
  });

  // The damage is in a table that several scenes can share, yet the problem is expected at the
  // RunLevel component of each run that names it.
  DropTheFinish(content);
  for (const std::string& run : RunsOf(content, "LevelsData")) {
    expected.push_back(root + "scenes/" + run + ".json#" + RunLevelPointer(content, run) +
                       ": the run has no finish: the track stops at its finish piece, which the table "
                       "'LevelsData' gives no template");
    damaged.insert(run);
  }
  // Here the table still names its finish piece, but that prefab has lost its 'Finish Line' child,
  // so a different message is expected.
  Json twin = Read(content / "prefabs/Chunk-Finish-Twin.json");  // a finish without its steps
  Json& parts = twin["children"];
  parts.erase(std::remove_if(parts.begin(), parts.end(), Named("Finish Line")), parts.end());
  Write(content / "prefabs/Chunk-Finish-Twin.json", twin);
  for (const std::string& run : RunsOf(content, "LevelsData-Twin")) {
    expected.push_back(root + "scenes/" + run + ".json#" + RunLevelPointer(content, run) +
                       ": the run has no finish: 'Chunk-Finish-Twin', the finish piece of the table "
                       "'LevelsData-Twin', holds nothing the leader reaches");
    damaged.insert(run);
  }

  expected.push_back(root + "scenes/World-1.json#" + OrderAMissingScene(content) +
                     ": 'Level-99' is not a scene of the build list");
  damaged.insert("World-1");

  AppOptions options;
  options.contentDir = content.string();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CheckContent(options), 1);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // Expected lines are searched as substrings, so one may stop early, as the Level-4 line does
  // after "cannot be reached".
  for (const std::string& line : expected)
    EXPECT_NE(printed.find(line), std::string::npos) << line << "\nin:\n" << printed;
  // Nothing else is blamed: every problem is in a scene that was damaged.
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("content: ", 0) == 0) continue;
    // Cuts "…/scenes/Level-1.json#/objects…" down to "Level-1". A line without ".json#" is kept
    // whole up to here, so it fails the lookup unless its last path part is a damaged scene.
    const std::string scene = line.substr(0, line.find(".json#"));
    EXPECT_TRUE(damaged.count(scene.substr(scene.rfind('/') + 1))) << "a whole level was blamed: " << line;
  }
}

// Each case damages its own fresh copy in one way, so the first problem reported can only come
// from that damage.
TEST(LevelCheck, ALevelThatCannotStartInPlayStopsOnTheErrorScreen) {
  struct Case {
    const char* scene;
    int level;  // the stored level counter: the play order's place
    std::function<void(const fs::path&)> damage;
    const char* problem;
  };
  const Case cases[] = {
      {"Level-1", 0,
       [](const fs::path& content) {
         Json scene = Read(content / "scenes/Level-1.json");
         RemoveObjects(scene, "Leader");
         Write(content / "scenes/Level-1.json", scene);
       },
       "#/objects: Level-1 has no player leader"},
      {"Run-1", 2, DropTheFinish, ": the run has no finish"},
      {"World-1", 0, [](const fs::path& content) { OrderAMissingScene(content); },
       ": 'Level-99' is not a scene of the build list"},
  };
  for (const Case& c : cases) {
    const TempDir temp;
    const fs::path content = CopyOfContent(temp.path);
    c.damage(content);
    AppOptions options;
    options.headless = true;
    options.frames = 600;
    options.seed = 1;
    options.dataDir = (temp.path / "data").string();
    options.contentDir = content.string();
    // Declared before the app, so it captures from construction on and outlives the app.
    LogCapture log;
    App app(options);
    // The counter goes into this app's own store before Run, so that play heads for the damaged
    // scene.
    Preferences::StoreOf(app.engine()).SetInt("Level", c.level);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app.Run(), 1) << c.scene << " ran on";
    ::testing::internal::GetCapturedStdout();
    // Fatal checks here and on the problem list, because the lines after them dereference the
    // failure and take its first problem.
    ASSERT_TRUE(app.failure()) << c.scene;
    EXPECT_EQ(app.failure()->scene, c.scene);
    EXPECT_EQ(app.failure()->file, (content / "scenes" / (std::string(c.scene) + ".json")).generic_string());
    ASSERT_FALSE(app.failure()->problems.empty());
    EXPECT_NE(app.failure()->problems.front().find(c.problem), std::string::npos)
        << app.failure()->problems.front();
    EXPECT_TRUE(log.HasError(c.problem)) << c.scene;
  }
}

}  // namespace
}  // namespace vantle
