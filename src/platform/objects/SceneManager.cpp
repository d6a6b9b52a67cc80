/*
 * Keeps each scene as a record in a growing list and moves it through building, loaded, unloading
 * and gone. A load request only joins a queue; AdvanceLoads builds the front one in a later frame
 * and, once activation is allowed, activates it and tells the subscribers. Unloading hands the
 * roots to the engine for destruction, and FinishUnloads closes the record afterwards. Scene
 * values carry just an id and look up their record through the current engine, while
 * AsyncOperation shares a state object that the manager writes progress into.
 */
#include "platform/objects/SceneManager.h"

#include <algorithm>

#include "platform/objects/Engine.h"

namespace vantle {

namespace {
constexpr float kHeldProgress = 0.9f;  // where a built scene waits for activation
}  // namespace

// ---- AsyncOperation ----

float AsyncOperation::progress() const { return state_ ? state_->progress : 0; }
bool AsyncOperation::isDone() const { return state_ && state_->done; }
// A default-made operation has no state, so it reads as failed but not done; a loop that polls
// isDone() alone would not end on it.
bool AsyncOperation::failed() const { return !state_ || state_->failed; }
bool AsyncOperation::allowSceneActivation() const { return state_ && state_->allowActivation; }
void AsyncOperation::SetAllowSceneActivation(bool allow) {
  if (state_) state_->allowActivation = allow;
}
Scene AsyncOperation::scene() const { return state_ ? state_->scene : Scene(); }

// ---- Scene ----

namespace {
// The pointer goes into the manager's vector of records, so it holds only until the next
// CreateScene, which may move them. Without an engine the result is null, and the Scene queries
// below then answer as for an unknown id.
const SceneManager::Record* RecordOf(uint32_t id) {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->scenes().Find(Scene(id)) : nullptr;
}
}  // namespace

bool Scene::IsValid() const { return RecordOf(id_) != nullptr; }
bool Scene::isLoaded() const {
  const auto* record = RecordOf(id_);
  return record && record->state == SceneManager::Record::State::Loaded;
}
std::string Scene::name() const {
  const auto* record = RecordOf(id_);
  return record ? record->name : std::string();
}
int Scene::buildIndex() const {
  const auto* record = RecordOf(id_);
  return record ? record->buildIndex : -1;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  const auto* record = RecordOf(id_);
  if (!record) return {};
  std::vector<GameObject*> roots;
  for (GameObject* root : record->roots)
    if (!root->IsDestroyed()) roots.push_back(root);
  return roots;
}

// ---- SceneManager ----

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  // Made first so that it gets id 1 and the first place in loadOrder_, which is why LoadedScenes
  // lists it first. The template scene is not live, so it starts in the Building state and does
  // not count as loaded.
  keep_ = CreateScene("DontDestroyOnLoad", -1, true);
  templates_ = CreateScene("Templates", -1, false);
  // Until the first load there is an empty scene to create objects in.
  active_ = CreateScene("Untitled", -1, true);
}

SceneManager::~SceneManager() = default;

Scene SceneManager::CreateScene(const std::string& name, int buildIndex, bool live) {
  Record record;
  record.name = name;
  record.buildIndex = buildIndex;
  record.live = live;
  record.state = live ? Record::State::Loaded : Record::State::Building;
  if (live) record.loadOrder = ++loadsJoined_;
  records_.push_back(std::move(record));
  // The id is the size after the push: the first record gets 1, which leaves 0 to mean no scene.
  const auto id = static_cast<uint32_t>(records_.size());
  if (live) loadOrder_.push_back(id);
  return Scene(id);
}

void SceneManager::AddRoot(Scene scene, GameObject& object) {
  Record* record = Find(scene);
  if (!record) return;
  record->roots.push_back(&object);
  // The counter does not go down when a root leaves: after three adds and one removal the next
  // root gets 4, so it still sorts after the others.
  object.order_ = ++record->rootsAdded;
}

SceneManager::Record* SceneManager::Find(Scene scene) {
  return scene.id() >= 1 && scene.id() <= records_.size() ? &records_[scene.id() - 1] : nullptr;
}

const SceneManager::Record* SceneManager::Find(Scene scene) const {
  return const_cast<SceneManager*>(this)->Find(scene);
}

void SceneManager::AddToBuild(const std::string& name, SceneBuilder builder) {
  const int index = BuildIndexOf(name);
  if (index >= 0) {
    builders_[static_cast<size_t>(index)] = std::move(builder);
    return;
  }
  buildNames_.push_back(name);
  builders_.push_back(std::move(builder));
}

int SceneManager::BuildIndexOf(const std::string& name) const {
  auto found = std::find(buildNames_.begin(), buildNames_.end(), name);
  return found == buildNames_.end() ? -1 : static_cast<int>(found - buildNames_.begin());
}

AsyncOperation SceneManager::Failed(const std::string& why) {
  Log::Error("{}", why);
  AsyncOperation operation;
  operation.state_ = std::make_shared<AsyncOperation::State>();
  operation.state_->done = true;
  operation.state_->failed = true;
  return operation;
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (BuildIndexOf(name) < 0)
    return Failed("Scene '" + name + "' cannot be loaded: it is not in the build list");
  AsyncOperation operation;
  operation.state_ = std::make_shared<AsyncOperation::State>();
  // The frame number keeps AdvanceLoads from starting the load before the count has moved on.
  // Repeated names are not merged: two requests make two scenes with their own ids.
  loads_.push_back({operation.state_, name, mode, engine_.clock().frameCount});
  return operation;
}

AsyncOperation SceneManager::LoadFirstScene() {
  if (buildNames_.empty()) return Failed("There is no scene in the build list to load");
  return LoadSceneAsync(buildNames_.front(), LoadSceneMode::Single);
}

std::vector<Scene> SceneManager::LoadedScenes() const {
  std::vector<Scene> scenes;
  // An unloading scene keeps its place in loadOrder_ until FinishUnloads, hence the state check.
  // The result is a copy, so Activate can start unloads while walking it.
  for (uint32_t id : loadOrder_)
    if (records_[id - 1].state == Record::State::Loaded) scenes.push_back(Scene(id));
  return scenes;
}

Scene SceneManager::GetSceneByName(const std::string& name) const {
  for (Scene scene : LoadedScenes())
    if (scene != keep_ && Find(scene)->name == name) return scene;
  return Scene();
}

Scene SceneManager::ActiveSceneForNewObjects() {
  // Everything was unloaded: new objects still need a live scene to go to.
  if (!active_.isLoaded()) active_ = CreateScene("Untitled", -1, true);
  return active_;
}

bool SceneManager::SetActiveScene(Scene scene) {
  if (!scene.isLoaded() || scene == keep_) {
    Log::Error("SetActiveScene: '{}' is not a loaded scene", scene.name());
    return false;
  }
  active_ = scene;
  return true;
}

bool SceneManager::MoveGameObjectToScene(GameObject& object, Scene scene) {
  Record* target = Find(scene);
  if (!target || target->state != Record::State::Loaded || object.transform().parent() ||
      object.IsDestroyed() || engine_.IsTemplate(object)) {
    Log::Error("MoveGameObjectToScene: '{}' must be a live root object and the scene loaded", object.name());
    return false;
  }
  // Taken off the old list first: when source and target are the same scene the object is still
  // listed once, moved to the last place.
  if (Record* source = Find(object.scene())) std::erase(source->roots, &object);
  engine_.SetSceneOfTree(object, scene.id());
  AddRoot(scene, object);
  return true;
}

// ---- loading ----

void SceneManager::AdvanceLoads() {
  const uint64_t frame = engine_.clock().frameCount;
  while (!loads_.empty()) {
    // Adding at the back of a deque leaves references to its elements valid, so this one survives
    // a builder that requests another load.
    PendingLoad& load = loads_.front();
    if (load.requestFrame >= frame) return;  // requested this frame: due next frame
    // A load held for activation comes past here each frame; the built flag keeps its builder from
    // running twice.
    if (!load.built && !Build(load)) {
      loads_.pop_front();
      continue;
    }
    if (!load.op->allowActivation) return;  // holds at 0.9, and every later load waits
    PendingLoad ready = std::move(load);
    loads_.pop_front();
    Activate(ready);
  }
}

bool SceneManager::Build(PendingLoad& load) {
  const int index = BuildIndexOf(load.name);
  Scene scene = CreateScene(load.name, index, false);
  load.op->scene = scene;
  load.built = true;
  try {
    builders_[static_cast<size_t>(index)](scene);
  } catch (const std::exception& error) {
    Log::Error("Scene '{}' could not be built: {}", load.name, error.what());
    DiscardScene(scene);
    load.op->done = true;
    load.op->failed = true;
    NotifyFailed(load.name, error);
    return false;
  }
  load.op->progress = kHeldProgress;
  return true;
}

void SceneManager::Activate(PendingLoad& load) {
  Scene scene = load.op->scene;
  if (load.mode == LoadSceneMode::Single) {
    // The new scene is still Building, so this list leaves it out. With scenes A and B loaded and
    // A active, unloading A makes B active, unloading B leaves none, and the new scene takes over
    // below.
    for (Scene loaded : LoadedScenes())
      if (loaded != keep_) BeginUnload(loaded, nullptr);
  }
  Record& record = *Find(scene);
  record.state = Record::State::Loaded;
  record.live = true;
  record.loadOrder = ++loadsJoined_;
  loadOrder_.push_back(scene.id());
  if (load.mode == LoadSceneMode::Single || !active_.isLoaded()) active_ = scene;
  // Copied because refreshing a root can run component code that adds roots or creates scenes,
  // which may move the records; `record` is not used after this. The check in the loop covers
  // roots destroyed by an earlier one's code.
  const std::vector<GameObject*> roots = record.roots;
  for (GameObject* root : roots)
    if (!root->IsDestroyed()) engine_.RefreshActivity(*root);
  load.op->progress = 1;
  load.op->done = true;
  NotifyLoaded(scene, load.mode);
  Log::Info("Scene '{}' loaded ({}){}", scene.name(),
            load.mode == LoadSceneMode::Single ? "single" : "additive", active_ == scene ? ", active" : "");
}

void SceneManager::NotifyLoaded(Scene scene, LoadSceneMode mode) {
  DropGoneSubscribers();
  // The raised depth stops DropGoneSubscribers from shifting entries under this walk; the
  // destructor lowers it again even when an exception leaves the function.
  ++notifying_;
  struct Done {
    int& depth;
    ~Done() { --depth; }
  } done{notifying_};
  // Read the length again each step: a handler may subscribe another.
  for (size_t i = 0; i < subscribers_.size(); ++i) {
    // A copy, since a handler that subscribes or unsubscribes can move or erase the entry whose
    // function is running.
    Subscriber subscriber = subscribers_[i];
    if (subscriber.bound) {
      Component* owner = subscriber.owner.Get();
      if (!owner) continue;
      Engine::Guard(*owner, "OnSceneLoaded", [&] { subscriber.handler(scene, mode); });
    } else {
      try {
        subscriber.handler(scene, mode);
      } catch (const std::exception& error) {
        Engine::ReportError("SceneManager", "OnSceneLoaded", error.what());
      }
    }
  }
}

// Not while the subscribers are being told: that walk goes by position.
void SceneManager::DropGoneSubscribers() {
  if (notifying_ > 0) return;
  std::erase_if(subscribers_, [](const Subscriber& s) { return s.bound && s.owner.IsEmpty(); });
}

uint64_t SceneManager::SubscribeSceneLoaded(Component& owner, SceneLoadedHandler handler) {
  DropGoneSubscribers();
  subscribers_.push_back({nextSubscription_, true, Ref<Component>(owner), std::move(handler)});
  // Bound, unbound and failure subscriptions draw from one counter, so an id matches at most one
  // entry across both lists and Unsubscribe need not be told its kind.
  return nextSubscription_++;
}

uint64_t SceneManager::SubscribeSceneLoaded(SceneLoadedHandler handler) {
  subscribers_.push_back({nextSubscription_, false, Ref<Component>(), std::move(handler)});
  return nextSubscription_++;
}

uint64_t SceneManager::SubscribeLoadFailed(SceneFailedHandler handler) {
  failedSubscribers_.emplace_back(nextSubscription_, std::move(handler));
  return nextSubscription_++;
}

void SceneManager::NotifyFailed(const std::string& name, const std::exception& error) {
  const auto subscribers = failedSubscribers_;  // a handler may subscribe or unsubscribe
  for (const auto& [id, handler] : subscribers) {
    try {
      handler(name, error);
    } catch (const std::exception& thrown) {
      Engine::ReportError("SceneManager", "OnLoadFailed", thrown.what());
    }
  }
}

void SceneManager::Unsubscribe(uint64_t subscription) {
  std::erase_if(subscribers_, [&](const Subscriber& s) { return s.id == subscription; });
  std::erase_if(failedSubscribers_, [&](const auto& entry) { return entry.first == subscription; });
}

// Reads a flag on each root, so it must run while the torn-down objects still exist in memory;
// afterwards the lists hold no pointer to them.
void SceneManager::ForgetTornDownRoots() {
  for (Record& record : records_)
    std::erase_if(record.roots, [](const GameObject* root) { return root->torndown_; });
}

// ---- unloading ----

void SceneManager::DiscardScene(Scene scene) {
  Record* record = Find(scene);
  if (!record || record->state != Record::State::Building) return;
  // Destroy only queues the object; the roots stay as they are until FreeTornDown.
  for (GameObject* root : record->roots) engine_.Destroy(*root);
  record->state = Record::State::Unloading;
  unloads_.emplace_back(scene.id(), nullptr);
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene scene) {
  if (!scene.isLoaded() || scene == keep_)
    return Failed("UnloadSceneAsync: scene '" + scene.name() + "' is not loaded");
  AsyncOperation operation;
  operation.state_ = std::make_shared<AsyncOperation::State>();
  operation.state_->scene = scene;
  BeginUnload(scene, operation.state_);
  return operation;
}

void SceneManager::BeginUnload(Scene scene, const std::shared_ptr<AsyncOperation::State>& op) {
  Record& record = *Find(scene);
  record.state = Record::State::Unloading;
  for (GameObject* root : record.roots) engine_.Destroy(*root);
  unloads_.emplace_back(scene.id(), op);
  if (active_ == scene) {
    std::vector<Scene> loaded = LoadedScenes();
    auto next = std::find_if(loaded.begin(), loaded.end(), [&](Scene s) { return s != keep_; });
    // The earliest-loaded remaining scene takes over; with none left the active scene is empty
    // until a load or ActiveSceneForNewObjects fills it.
    active_ = next != loaded.end() ? *next : Scene();
  }
}

void SceneManager::FinishUnloads() {
  for (auto& [id, op] : unloads_) {
    Record& record = records_[id - 1];
    // Objects made in the scene after the unload began go with it.
    for (GameObject* root : record.roots) engine_.Destroy(*root);
    record.state = Record::State::Gone;
    record.live = false;
    std::erase(loadOrder_, id);
    // Empty for scenes replaced by a Single load and for discarded ones.
    if (op) {
      op->progress = 1;
      op->done = true;
    }
  }
  unloads_.clear();
}

}  // namespace vantle
