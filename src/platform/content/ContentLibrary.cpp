/*
 * Finds, reads and builds the JSON content under one root folder: the build list, scenes and
 * templates. RegisterBuild checks build.json at once but leaves each scene file to be read when
 * its scene loads, through BuildScene and BuildSceneFromText. Templates go through Cached, which
 * calls LoadTemplate once per name and keeps the outcome, good or bad, in templates_. Scenes and
 * templates share the same two steps of an ObjectBuilder: build the objects, then read their
 * fields, and destroy what was built if a problem turned up. Failures travel as lists of
 * ContentProblem until a caller logs, returns or throws them.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>

#include "platform/content/ContentFile.h"
#include "platform/content/JsonText.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Quoted.h"

namespace vantle {

namespace fs = std::filesystem;

ContentLibrary::ContentLibrary(Engine& engine, fs::path root) : engine_(engine), root_(std::move(root)) {}
ContentLibrary::~ContentLibrary() = default;

// Without slashes, a leading dot or "..", a valid name cannot lead out of its folder: "Level 1.b"
// passes, while "../x", "a/b" and ".x" fail. The length limit is 100 bytes, and the empty name is
// refused before name[0] is looked at.
bool ContentLibrary::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.' || name.find("..") != std::string::npos)
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // isalnum is undefined for negative values, which a plain char above 127 can be; hence the
    // cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-' || c == '.';
  });
}

std::string ContentLibrary::FileOf(const std::string& folder, const std::string& name,
                                   const std::string& extension) const {
  // generic_string writes forward slashes on every platform, so problems name a file the same way
  // everywhere.
  return (root_ / folder / (name + extension)).generic_string();
}

bool ContentLibrary::ParseJson(const std::string& text, const std::string& file, nlohmann::json& out,
                               std::vector<ContentProblem>& problems) const {
  JsonTextError error;
  if (ParseJsonText(text, out, error)) return true;
  problems.push_back({file, error.pointer, error.message});
  return false;
}

bool ContentLibrary::ReadText(const std::string& file, std::string& out,
                              std::vector<ContentProblem>& problems) {
  std::string problem;
  if (ReadContentFile(file, out, problem)) return true;
  problems.push_back({file, "", problem});
  return false;
}

bool ContentLibrary::ReadJson(const std::string& file, nlohmann::json& out,
                              std::vector<ContentProblem>& problems) const {
  std::string text;
  // Parsing is skipped when the read fails, so a failure adds one problem, not two.
  return ReadText(file, text, problems) && ParseJson(text, file, out, problems);
}

bool ContentLibrary::CheckName(const std::string& name, const char* what, const LoadContext& context,
                               const std::string& pointer) const {
  if (IsValidName(name)) return true;
  context.Problem(pointer, Quoted(name) + " is not a valid " + what +
                               " name (letters, digits, space, '_', '-' and '.' only)");
  return false;
}

// Builds the text of a cycle from the point where it closes: with loading_ holding S, A, B and the
// name A again, the result is "A -> B -> A". S is left out because it only leads to the cycle.
std::string ContentLibrary::Chain(const std::string& name) const {
  std::string chain;
  auto from = std::find(loading_.begin(), loading_.end(), name);
  for (auto it = from; it != loading_.end(); ++it) chain += *it + " -> ";
  return chain + name;
}

// ---- scenes ----

std::vector<ContentProblem> ContentLibrary::ReadBuildList(std::vector<std::string>& names) const {
  std::vector<ContentProblem> problems;
  const std::string file = (root_ / "build.json").generic_string();
  nlohmann::json build;
  if (!ReadJson(file, build, problems)) return problems;
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
    problems.push_back({file, "", "expected {\"scenes\": [names of scenes in build order]}"});
    return problems;
  }
  const nlohmann::json& list = build["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string pointer = "/scenes/" + std::to_string(i);
    if (!list[i].is_string() || !IsValidName(list[i].get<std::string>())) {
      problems.push_back({file, pointer, "expected a scene name, found " + Shown(list[i])});
      continue;
    }
    const std::string name = list[i].get<std::string>();
    const std::string scene = FileOf("scenes", name);
    // Only accepted names are compared, so an unusable entry listed twice gets its own reason both
    // times. A usable one is kept once and the repeat is reported.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      problems.push_back({file, pointer, "the scene " + Shown(list[i]) + " is listed twice"});
    } else if (const std::string unusable = FileProblem(scene); !unusable.empty()) {
      // Only the file's status has been looked at; what the scene holds is first read when it
      // loads.
      problems.push_back({file, pointer, "no scene file " + scene + " (" + unusable + ")"});
    } else {
      names.push_back(name);
    }
  }
  ReportUnknownKeys(build, "", {"scenes"}, "", LoadContext{nullptr, file, &problems, nullptr});
  // Said only when nothing else is wrong, as with an empty list; otherwise the problems above
  // already explain why no name is left.
  if (names.empty() && problems.empty())
    problems.push_back({file, "/scenes", "the build needs at least one scene"});
  return problems;
}

// The base class is initialised before the members, so its message uses the file and the count
// before either argument is moved from.
ContentError::ContentError(std::string file, std::vector<ContentProblem> problems)
    : std::runtime_error(std::to_string(problems.size()) + " problem(s) in " + file),
      file_(std::move(file)),
      problems_(std::move(problems)) {}

std::vector<ContentProblem> ContentLibrary::RegisterBuild(SceneManager& scenes, SceneCheck check) {
  std::vector<std::string> names;
  std::vector<ContentProblem> problems = ReadBuildList(names);
  // One bad entry keeps the whole list out, though `names` may already hold good ones.
  if (!problems.empty()) return problems;
  for (const std::string& name : names) {
    // The loader keeps its own copies of the name and the check, since `names` ends with this
    // call. It holds `this` as a plain pointer, so the library must outlive every load the scene
    // manager may start.
    scenes.AddToBuild(name, [this, name, check](Scene target) {
      const std::string file = FileOf("scenes", name);
      std::vector<ContentProblem> found = BuildScene(name, target);
      // The check sees only a scene that was built without problems; what it returns fails the
      // load just as a broken file does.
      if (found.empty() && check) found = check(name, target, file);
      if (found.empty()) return;
      for (const ContentProblem& problem : found) Log::Error("{}", problem.ToString());
      throw ContentError(file, std::move(found));
    });
  }
  return problems;
}

std::vector<ContentProblem> ContentLibrary::BuildScene(const std::string& name, Scene target) {
  std::vector<ContentProblem> problems;
  const std::string file = FileOf("scenes", name);
  if (!IsValidName(name)) {
    problems.push_back({file, "", Quoted(name) + " is not a valid scene name"});
    return problems;
  }
  std::string text;
  if (!ReadText(file, text, problems)) return problems;
  return BuildSceneFromText(text, file, target);
}

// `file` only labels the problems; nothing is read from it here.
std::vector<ContentProblem> ContentLibrary::BuildSceneFromText(const std::string& text,
                                                               const std::string& file, Scene target) {
  std::vector<ContentProblem> problems;
  nlohmann::json scene;
  if (!ParseJson(text, file, scene, problems)) return problems;
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    problems.push_back({file, "", "expected a scene {\"objects\": [...]}"});
    return problems;
  }
  ReportUnknownKeys(scene, "", {"objects"}, "", LoadContext{nullptr, file, &problems, nullptr});
  ObjectBuilder builder(*this, file, problems, target);
  const nlohmann::json& objects = scene["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    builder.Build(objects[i], "/objects/" + std::to_string(i), nullptr);
  // Fields are read in a second pass, when the objects of the whole scene have been built.
  builder.ReadFields();
  // A single problem, even an unknown key at the top, discards every root, so the target is not
  // left with half a scene.
  if (!problems.empty())
    for (GameObject* root : builder.roots()) engine_.Destroy(*root);
  return problems;
}

// ---- templates ----

GameObject* ContentLibrary::Template(const std::string& name, const LoadContext& context,
                                     const std::string& pointer) {
  return Cached(templates_, "template", name, context, pointer,
                [&](std::vector<ContentProblem>& problems) { return LoadTemplate(name, problems); });
}

GameObject* ContentLibrary::Template(const std::string& name) {
  std::vector<ContentProblem> problems;
  LoadContext context{this, "(game code)", &problems, nullptr};
  GameObject* root = Template(name, context, "");
  for (const ContentProblem& problem : problems) Log::Error("{}", problem.ToString());
  return root;
}

GameObject* ContentLibrary::LoadTemplate(const std::string& name, std::vector<ContentProblem>& problems) {
  // Creates the entry in the Loading state, so a request for this name from within its own load is
  // seen as a cycle. Every way out below must set Ready or Broken, or later requests would report
  // a cycle that is not there.
  TemplateEntry& entry = templates_[name];
  const std::string file = FileOf("prefabs", name);
  nlohmann::json node;
  if (!ReadJson(file, node, problems)) {
    entry.state = State::Broken;
    return nullptr;
  }
  loading_.push_back(name);
  // Templates are built into the engine's template scene, apart from the scenes being loaded.
  ObjectBuilder builder(*this, file, problems, engine_.scenes().templateScene());
  GameObject* root = builder.Build(node, "", nullptr);
  builder.ReadFields();
  loading_.pop_back();
  // The roots are destroyed even when the top object was built, and Broken keeps later requests
  // from trying the file again.
  if (!root || !problems.empty()) {
    for (GameObject* built : builder.roots()) engine_.Destroy(*built);
    entry.state = State::Broken;
    return nullptr;
  }
  entry.state = State::Ready;
  entry.root = *root;
  return root;
}

namespace {
struct ContentSlot : EngineService {
  explicit ContentSlot(Engine&) {}
  std::unique_ptr<ContentLibrary> library;
};
}  // namespace

void SetContent(Engine& engine, std::unique_ptr<ContentLibrary> library) {
  // Setting a second library destroys the first, so references from ContentOf and loaders
  // registered by RegisterBuild must no longer be in use.
  engine.Service<ContentSlot>().library = std::move(library);
}

ContentLibrary& ContentOf(Engine& engine) {
  // Looks the slot up without going through SetContent's Service call; a slot holding a null
  // library counts as none set.
  ContentSlot* slot = engine.FindService<ContentSlot>();
  if (!slot || !slot->library) throw std::logic_error("No content folder was set");
  return *slot->library;
}

}  // namespace vantle
