#pragma once
// ContentLibrary: the game's content folder. It puts the scenes of build.json in the build
// list, builds scene files into scenes being loaded, and loads object templates and
// configuration assets once, sharing them. Every problem names its file and JSON pointer
// (docs/content.md has the formats).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/FieldReader.h"
#include "platform/objects/Scene.h"

namespace vantle {

class Engine;
class SceneManager;

// A content file could not be used; its problems were logged and are kept here for whoever
// shows them (the app's error screen).
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::vector<ContentProblem> problems);

  const std::string& file() const { return file_; }
  const std::vector<ContentProblem>& problems() const { return problems_; }

 private:
  std::string file_;
  std::vector<ContentProblem> problems_;
};

class ContentLibrary {
 public:
  ContentLibrary(Engine& engine, std::filesystem::path root);
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // The problems of a scene built cleanly from `file`, before it wakes.
  using SceneCheck = std::function<std::vector<ContentProblem>(const std::string& name, Scene built,
                                                               const std::string& file)>;
  // Reads build.json and adds its scenes, in order, to the build list; loading one of them
  // then builds its file, and `check` (when given) may fail the load as a broken file would.
  // Problems are returned (and nothing is added) when build.json is bad.
  std::vector<ContentProblem> RegisterBuild(SceneManager& scenes, SceneCheck check = {});

  // Builds a scene file's objects into `target`, a scene not yet activated. With problems the
  // objects built are discarded again: the caller fails the load.
  std::vector<ContentProblem> BuildScene(const std::string& name, Scene target);
  std::vector<ContentProblem> BuildSceneFromText(const std::string& text, const std::string& file,
                                                 Scene target);

  // The root of a loaded template, loading it on first use; nullptr when it is missing or
  // broken, with the problem added to `context` at `pointer`.
  GameObject* Template(const std::string& name, const LoadContext& context, const std::string& pointer);
  // Same for game code: problems go to the log.
  GameObject* Template(const std::string& name);

  std::shared_ptr<Asset> LoadAsset(const std::string& name, const LoadContext& context,
                                   const std::string& pointer);
  template <typename T>
  std::shared_ptr<T> GetAsset(const std::string& name) {
    return std::dynamic_pointer_cast<T>(LoggedAsset(name));
  }

  // Loads and checks every file under the content folder, the non-JSON kinds registered with
  // RegisterContentFiles included; the problems of all of them.
  std::vector<ContentProblem> CheckAll();
  // True inside CheckAll, which also checks what a run forgives (file names in fields).
  bool checking() const { return checking_; }

  // A name that may become a file name: letters, digits, space, "_", "-" and "." (no path).
  static bool IsValidName(const std::string& name);

 private:
  enum class State { Loading, Ready, Broken };
  struct TemplateEntry {
    State state = State::Loading;
    Ref<GameObject> root;
    GameObject* Loaded() const { return state == State::Ready ? root.Get() : nullptr; }
  };
  struct AssetEntry {
    State state = State::Loading;
    std::shared_ptr<Asset> asset;  // set once it is ready
    std::shared_ptr<Asset> Loaded() const { return asset; }
  };

  // The template or asset `name` (`what` says which) from `cache`, loaded by `load` on first
  // use. A bad name, a cycle or a failed load is reported at `pointer` and gives nullptr.
  template <typename Entry, typename Load>
  auto Cached(std::map<std::string, Entry>& cache, const char* what, const std::string& name,
              const LoadContext& context, const std::string& pointer, Load load);

  std::vector<ContentProblem> ReadBuildList(std::vector<std::string>& names) const;
  std::string FileOf(const std::string& folder, const std::string& name,
                     const std::string& extension = ".json") const;
  static bool ReadText(const std::string& file, std::string& out, std::vector<ContentProblem>& problems);
  // Reads and parses a file; false with a problem when it is missing or not JSON.
  bool ReadJson(const std::string& file, nlohmann::json& out, std::vector<ContentProblem>& problems) const;
  bool ParseJson(const std::string& text, const std::string& file, nlohmann::json& out,
                 std::vector<ContentProblem>& problems) const;
  bool CheckName(const std::string& name, const char* what, const LoadContext& context,
                 const std::string& pointer) const;
  // `problems` comes in empty; any problem found leaves the template broken.
  GameObject* LoadTemplate(const std::string& name, std::vector<ContentProblem>& problems);
  std::shared_ptr<Asset> ReadAsset(const std::string& name, std::vector<ContentProblem>& problems);
  std::shared_ptr<Asset> LoggedAsset(const std::string& name);
  std::string Chain(const std::string& name) const;
  // The names (without `extension`) of the entries of a content folder, whatever their kind,
  // so that a directory or a pipe named like a content file is reported when it is read.
  std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension,
                                   std::vector<ContentProblem>& problems) const;
  void CheckFileKinds(std::vector<ContentProblem>& problems) const;

  Engine& engine_;
  std::filesystem::path root_;
  std::map<std::string, TemplateEntry> templates_;
  std::map<std::string, AssetEntry> assets_;
  std::vector<std::string> loading_;  // templates and assets being loaded, outermost first
  bool checking_ = false;
};

// The engine's content library, set by the app or by a test that reads files. It lives in one
// of the engine's service slots, so it goes with the engine after every object.
void SetContent(Engine& engine, std::unique_ptr<ContentLibrary> library);
// Throws std::logic_error when none was set.
ContentLibrary& ContentOf(Engine& engine);

template <typename Entry, typename Load>
auto ContentLibrary::Cached(std::map<std::string, Entry>& cache, const char* what, const std::string& name,
                            const LoadContext& context, const std::string& pointer, Load load) {
  std::invoke_result_t<Load&, std::vector<ContentProblem>&> result = nullptr;
  if (!CheckName(name, what, context, pointer)) return result;
  auto found = cache.find(name);
  if (found == cache.end()) {
    std::vector<ContentProblem> problems;
    result = load(problems);
    if (context.problems) context.problems->insert(context.problems->end(), problems.begin(), problems.end());
  } else if (found->second.state == State::Loading) {
    context.Problem(pointer, std::string(what) + " cycle: " + Chain(name));
    return result;
  } else {
    result = found->second.Loaded();
  }
  if (!result) context.Problem(pointer, std::string(what) + " '" + name + "' could not be loaded");
  return result;
}

}  // namespace vantle
