// Cost of loading content: a 2,000-object scene read from its file, built and activated, its
// text parsed alone, and copies of a loaded template. The content folder is written to a temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonText.h"
#include "platform/content/Registration.h"
#include "platform/objects/Engine.h"

namespace {

using namespace vantle;
using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kSquads = 500;  // plain roots with one child each: 1,000 objects
constexpr int kUnits = 500;   // template instances of two objects each: 1,000 objects
constexpr int kCopies = 2000;

class Marcher final : public Component {
 public:
  float speed = 1;
  std::string label;
  Ref<Transform> home;
  template <typename V>
  void Fields(V& v) {
    v("speed", speed);
    v("label", label);
    v("home", home);
  }
};

Json MarcherEntry(float speed, const std::string& label, Json home) {
  return {{"type", "Marcher"}, {"fields", {{"speed", speed}, {"label", label}, {"home", std::move(home)}}}};
}

// A unit: a root whose component points at its own child.
Json UnitTemplate() {
  return {{"name", "Unit"},
          {"tag", "Enemy"},
          {"components", Json::array({MarcherEntry(3, "unit", {{"object", "body"}})})},
          {"children",
           Json::array({{{"name", "Body"}, {"id", "body"}, {"transform", {{"position", {0, 1, 0}}}}}})}};
}

Json Squad(int i) {
  const std::string id = "squad-" + std::to_string(i);
  const std::string next = "squad-" + std::to_string((i + 1) % kSquads);
  Json flag = {{"name", "Flag"},
               {"transform", {{"position", {0, 2, 0}}}},
               {"components", Json::array({MarcherEntry(0.5f, "flag", {{"object", id}})})}};
  return {{"name", "Squad " + std::to_string(i)},
          {"id", id},
          {"transform", {{"position", {i % 50, 0, i / 50}}, {"rotation", {{"euler", {0, i % 360, 0}}}}}},
          {"components", Json::array({MarcherEntry(2, "squad", {{"object", next}, {"child", "Flag"}})})},
          {"children", Json::array({std::move(flag)})}};
}

Json Unit(int i) {
  Json unit = {{"template", "Unit"},
               {"id", "unit-" + std::to_string(i)},
               {"name", "Unit " + std::to_string(i)},
               {"transform", {{"position", {i % 25, 0, -1 - i / 25}}}}};
  if (i % 2 == 0) unit["overrides"] = Json::array({{{"component", "Marcher"}, {"fields", {{"speed", 4.5}}}}});
  return unit;
}

Json ArmyScene() {
  Json objects = Json::array();
  for (int i = 0; i < kSquads; ++i) objects.push_back(Squad(i));
  for (int i = 0; i < kUnits; ++i) objects.push_back(Unit(i));
  return {{"objects", std::move(objects)}};
}

void Write(const fs::path& file, const Json& json) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << json.dump(2);
}

// The benchmark's content folder, removed again when the benchmark ends.
class ContentFolder {
 public:
  ContentFolder() : root_(fs::temp_directory_path() / ("vantle-bench-content-" + std::to_string(getpid()))) {
    Register<Marcher>("Marcher");
    fs::remove_all(root_);
    Write(root_ / "build.json", {{"scenes", Json::array({"Army"})}});
    Write(root_ / "prefabs" / "Unit.json", UnitTemplate());
    Write(root_ / "scenes" / "Army.json", ArmyScene());
  }
  ~ContentFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

double MillisecondsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// Everything between starting the game's engine and the scene being live: the build list,
// the scene file, the template, and the frame that builds and activates the scene.
void BM_LoadArmyScene(benchmark::State& state) {
  const ContentFolder folder;
  double total = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    Engine engine;
    SetContent(engine, std::make_unique<ContentLibrary>(engine, folder.root()));
    if (!ContentOf(engine).RegisterBuild(engine.scenes()).empty()) {
      state.SkipWithError("bad build.json");
      break;
    }
    AsyncOperation load = engine.scenes().LoadSceneAsync("Army");
    engine.Frame(1.0 / 60);
    const double elapsed = MillisecondsSince(begin);
    if (!load.isDone() || load.failed() ||
        engine.scenes().GetActiveScene().GetRootGameObjects().size() !=
            static_cast<size_t>(kSquads + kUnits)) {
      state.SkipWithError("the scene did not load");
      break;
    }
    state.SetIterationTime(elapsed / 1000);
    total += elapsed;
  }
  state.counters["ms_per_load"] = total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * (2 * kSquads + 2 * kUnits));
}
BENCHMARK(BM_LoadArmyScene)->UseManualTime()->Unit(benchmark::kMillisecond);

// The parse alone of the same scene's text into a document, and the document freed again:
// the part of BM_LoadArmyScene that the JSON reader decides.
void BM_ParseArmyScene(benchmark::State& state) {
  const std::string text = ArmyScene().dump(2);
  for (auto _ : state) {
    Json document;
    JsonTextError error;
    if (!ParseJsonText(text, document, error)) {
      state.SkipWithError(error.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseArmyScene)->Unit(benchmark::kMillisecond);

// 2,000 copies of a loaded template into the live scene; the copies go between iterations.
void BM_InstantiateUnits(benchmark::State& state) {
  const ContentFolder folder;
  Engine engine;
  SetContent(engine, std::make_unique<ContentLibrary>(engine, folder.root()));
  const GameObject* unit = ContentOf(engine).Template("Unit");
  if (!unit) {
    state.SkipWithError("the template did not load");
    return;
  }
  std::vector<GameObject*> copies;
  copies.reserve(kCopies);
  double total = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i)
      copies.push_back(&engine.Instantiate(*unit, glm::vec3(i % 50, 0, i / 50), glm::quat(1, 0, 0, 0)));
    const double elapsed = MillisecondsSince(begin);
    state.SetIterationTime(elapsed / 1000);
    total += elapsed;
    for (GameObject* copy : copies) engine.Destroy(*copy);
    copies.clear();
    engine.Frame(1.0 / 60);
  }
  state.counters["ms_per_2000"] = total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_InstantiateUnits)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
