// ContentLibrary: configuration assets and the check of the whole content folder.
#include <algorithm>
#include <set>

#include "platform/content/ContentFile.h"
#include "platform/content/ContentLibrary.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Quoted.h"

namespace vantle {

namespace fs = std::filesystem;

// ReadAsset runs only for a name that assets_ does not hold yet. After that the stored entry
// answers, so a broken asset is not read again and keeps giving nullptr.
std::shared_ptr<Asset> ContentLibrary::LoadAsset(const std::string& name, const LoadContext& context,
                                                 const std::string& pointer) {
  return Cached(assets_, "asset", name, context, pointer,
                [&](std::vector<ContentProblem>& problems) { return ReadAsset(name, problems); });
}

// Problems gather in a local list because game code has no file to report them against. The
// details of a broken asset come with the request that reads it; later requests log only that it
// could not be loaded.
std::shared_ptr<Asset> ContentLibrary::LoggedAsset(const std::string& name) {
  std::vector<ContentProblem> problems;
  LoadContext context{this, "(game code)", &problems, nullptr};
  std::shared_ptr<Asset> asset = LoadAsset(name, context, "");
  for (const ContentProblem& problem : problems) Log::Error("{}", problem.ToString());
  return asset;
}

std::shared_ptr<Asset> ContentLibrary::ReadAsset(const std::string& name,
                                                 std::vector<ContentProblem>& problems) {
  // Starting as Broken lets each early return below leave the right state behind. The reference
  // stays valid when nested loads add entries, since std::map does not move its elements.
  AssetEntry& entry = assets_[name];
  entry.state = State::Broken;
  const std::string file = FileOf("assets", name);
  nlohmann::json json;
  if (!ReadJson(file, json, problems)) return nullptr;
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    problems.push_back({file, "", "expected an asset {\"type\": name, \"fields\": {...}}"});
    return nullptr;
  }
  const std::string type = json["type"].get<std::string>();
  const TypeEntry* registered = TypeRegistry::FindByName(type);
  if (!registered || registered->kind != TypeEntry::Kind::Asset) {
    problems.push_back({file, "/type", "unknown asset type " + Quoted(type)});
    return nullptr;
  }
  const size_t before = problems.size();
  LoadContext context{this, file, &problems, nullptr};
  ReportUnknownKeys(json, "", {"type", "fields"}, " of an asset", context);
  std::shared_ptr<Asset> asset = registered->create();
  asset->assetName_ = name;
  if (json.contains("fields")) {
    const nlohmann::json& fields = json["fields"];
    if (!fields.is_object()) {
      context.Problem("/fields", "expected an object of fields, found " + Shown(fields));
    } else {
      // A request for this same name while its fields are being read finds Loading, and Cached
      // reports a cycle with the chain taken from loading_. The state must therefore be set before
      // the reader runs, and the name popped after it.
      entry.state = State::Loading;
      loading_.push_back(name);
      // Asset has a virtual destructor, so typeid gives the registered type that was created, not
      // Asset itself.
      FieldReader reader(fields, "/fields", context, typeid(*asset));
      if (registered->readAsset) registered->readAsset(*asset, reader);
      reader.ReportUnknown(type);
      loading_.pop_back();
    }
  }
  // Any problem added since `before`, even an unknown key, refuses the whole asset. entry.asset
  // then stays empty, which is what Loaded() hands to later callers.
  if (problems.size() > before) {
    entry.state = State::Broken;
    return nullptr;
  }
  entry.state = State::Ready;
  entry.asset = asset;
  return asset;
}

// ---- the whole folder ----

std::vector<std::string> ContentLibrary::FilesIn(const std::string& folder, const std::string& extension,
                                                 std::vector<ContentProblem>& problems) const {
  std::vector<std::string> names;
  const fs::path path = root_ / folder;
  std::error_code error;
  fs::directory_iterator it(path, error);
  // Only the names are read here: asking an entry's kind could fail on a loop of links.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::path& item = it->path();
    if (item.extension() == extension) names.push_back(item.stem().string());
  }
  // A folder that does not exist counts as an empty one; other listing errors are reported, and
  // the names found before them are still returned.
  if (error && error != std::errc::no_such_file_or_directory)
    problems.push_back({path.generic_string(), "", "the folder cannot be listed: " + error.message()});
  // Directory order is unspecified; sorting keeps the reports in the same order from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

void ContentLibrary::CheckFileKinds(std::vector<ContentProblem>& problems) const {
  for (const ContentFileKind& kind : TypeRegistry::FileKinds()) {
    for (const std::string& name : FilesIn(kind.folder, kind.extension, problems)) {
      const std::string file = FileOf(kind.folder, name, kind.extension);
      std::string bytes;
      std::string problem;
      // A failed read leaves its own reason in `problem`; after a good read the verdict of the
      // kind's check replaces it, empty when the file is fine.
      if (ReadContentFile(file, bytes, problem)) problem = kind.check(bytes);
      if (!problem.empty()) problems.push_back({file, "", problem});
    }
  }
}

std::vector<ContentProblem> ContentLibrary::CheckAll() {
  std::vector<ContentProblem> problems;
  std::error_code error;
  if (!fs::is_directory(root_, error)) {
    problems.push_back({root_.generic_string(), "", "the content folder does not exist"});
    return problems;
  }
  // Clears checking_ on every way out of the function, an exception included.
  struct Checking {
    bool& flag;
    explicit Checking(bool& on) : flag(on) { flag = true; }
    ~Checking() { flag = false; }
  } checking(checking_);
  std::vector<std::string> names;
  std::vector<ContentProblem> build = ReadBuildList(names);
  problems.insert(problems.end(), build.begin(), build.end());
  // Goes by the scene files in the folder, not by the build list, so a scene that build.json
  // leaves out is checked too. Each is built into a scene of its own, which is discarded before
  // the next one.
  for (const std::string& name : FilesIn("scenes", ".json", problems)) {
    Scene scene = engine_.scenes().CreateScene(name, -1, false);
    std::vector<ContentProblem> found = BuildScene(name, scene);
    problems.insert(problems.end(), found.begin(), found.end());
    engine_.scenes().DiscardScene(scene);
  }
  // The empty file name marks notes about the requests made here, which the filter below
  // recognises by it. Problems inside a template or asset carry that file's own name.
  LoadContext context{this, "", &problems, nullptr};
  for (const std::string& name : FilesIn("prefabs", ".json", problems)) Template(name, context, "");
  for (const std::string& name : FilesIn("assets", ".json", problems)) LoadAsset(name, context, "");
  CheckFileKinds(problems);
  // A broken template or asset is named by every file that uses it: keep each line once,
  // and drop the "could not be loaded" notes of the checker's own requests.
  std::vector<ContentProblem> unique;
  std::set<std::string> seen;
  for (const ContentProblem& problem : problems) {
    if (problem.file.empty()) continue;
    if (seen.insert(problem.ToString()).second) unique.push_back(problem);
  }
  return unique;
}

}  // namespace vantle
