#pragma once
// SceneManager: the scenes of the build, their loading and unloading, the active scene and
// the scene-loaded notification.
//
// Loads complete in request order at the start of a later frame (never inside the call):
// the scene's objects are built, and once activation is allowed the scene joins the loaded
// scenes, its objects run OnCreate/OnEnable, and the scene-loaded subscribers hear of it.
// A Single load then replaces every loaded scene except the one that keeps objects across
// loads. While activation is held back the load's progress holds at 0.9 and the loads
// requested after it wait behind it.

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Ref.h"
#include "platform/objects/Scene.h"

namespace vantle {

class Engine;
class Component;
class GameObject;

// Builds a scene's objects into the given (not yet loaded) scene.
using SceneBuilder = std::function<void(Scene)>;
using SceneLoadedHandler = std::function<void(Scene, LoadSceneMode)>;
// A scene of the build could not be built: its name and what its builder threw.
using SceneFailedHandler = std::function<void(const std::string&, const std::exception&)>;

// The caller's view of a load or unload in progress.
class AsyncOperation {
 public:
  AsyncOperation() = default;
  float progress() const;
  bool isDone() const;
  // The scene could not be loaded or unloaded (the reason was logged).
  bool failed() const;
  bool allowSceneActivation() const;
  void SetAllowSceneActivation(bool allow);
  Scene scene() const;

 private:
  friend class SceneManager;
  struct State {
    float progress = 0;
    bool done = false;
    bool failed = false;
    bool allowActivation = true;
    Scene scene;
  };
  std::shared_ptr<State> state_;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;

  // The build list: scenes that can be loaded, by name; index 0 is the first scene.
  // Defining a name again replaces its builder and keeps its index.
  void AddToBuild(const std::string& name, SceneBuilder builder);
  const std::vector<std::string>& buildList() const { return buildNames_; }
  int BuildIndexOf(const std::string& name) const;

  // An unknown name logs an error and gives a failed operation; nothing is loaded.
  AsyncOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  AsyncOperation LoadFirstScene();
  // The scene's objects count as destroyed at once; the scene leaves at the end of the frame.
  AsyncOperation UnloadSceneAsync(Scene scene);

  Scene GetActiveScene() const { return active_; }
  // New objects are created in the active scene. Only a loaded scene can be made active.
  bool SetActiveScene(Scene scene);
  // The loaded scenes in load order; the scene that keeps objects across loads is first.
  std::vector<Scene> LoadedScenes() const;
  Scene GetSceneByName(const std::string& name) const;
  Scene DontDestroyOnLoadScene() const { return keep_; }
  // Moves a root object (and its children) to another loaded scene.
  bool MoveGameObjectToScene(GameObject& object, Scene scene);

  // Subscribers bound to a component are skipped once it is destroyed, and dropped at the
  // next bound subscription or notification.
  uint64_t SubscribeSceneLoaded(Component& owner, SceneLoadedHandler handler);
  uint64_t SubscribeSceneLoaded(SceneLoadedHandler handler);
  // Told of every load whose builder failed, after the failure was logged; the app shows it.
  uint64_t SubscribeLoadFailed(SceneFailedHandler handler);
  void Unsubscribe(uint64_t subscription);
  // Subscribers listed, gone ones not yet dropped included.
  size_t subscriberCount() const { return subscribers_.size(); }

  // ---- engine side ----
  struct Record {
    std::string name;
    int buildIndex = -1;
    enum class State { Building, Loaded, Unloading, Gone } state = State::Building;
    bool live = false;  // objects in it take part in the frame
    std::vector<GameObject*> roots;
    uint64_t rootsAdded = 0;  // gives each root added its order
    uint64_t loadOrder = 0;   // its place among the loaded scenes: later loads are larger
  };
  Record* Find(Scene scene);
  const Record* Find(Scene scene) const;
  Scene CreateScene(const std::string& name, int buildIndex, bool live);
  // Puts a root object last among the scene's roots (nothing when the scene is unknown).
  void AddRoot(Scene scene, GameObject& object);
  // Takes away a scene that was built but never activated, and its objects, silently.
  void DiscardScene(Scene scene);
  Scene templateScene() const { return templates_; }
  Scene ActiveSceneForNewObjects();
  void AdvanceLoads();   // frame step 1
  void FinishUnloads();  // frame step 8, after destroyed objects are torn down
  void ForgetTornDownRoots();
  bool HasPendingWork() const { return !loads_.empty() || !unloads_.empty(); }

 private:
  struct PendingLoad {
    std::shared_ptr<AsyncOperation::State> op;
    std::string name;
    LoadSceneMode mode;
    uint64_t requestFrame;
    bool built = false;
  };
  struct Subscriber {
    uint64_t id;
    bool bound;
    Ref<Component> owner;
    SceneLoadedHandler handler;
  };

  friend class ComponentIndex;  // walks the loaded scenes' roots

  bool Build(PendingLoad& load);
  void Activate(PendingLoad& load);
  void BeginUnload(Scene scene, const std::shared_ptr<AsyncOperation::State>& op);
  void NotifyLoaded(Scene scene, LoadSceneMode mode);
  void NotifyFailed(const std::string& name, const std::exception& error);
  void DropGoneSubscribers();
  AsyncOperation Failed(const std::string& why);

  Engine& engine_;
  std::vector<std::string> buildNames_;
  std::vector<SceneBuilder> builders_;
  std::vector<Record> records_;  // index = scene id - 1; kept after unload for names
  std::vector<uint32_t> loadOrder_;
  uint64_t loadsJoined_ = 0;  // gives each scene joining loadOrder_ its loadOrder
  std::deque<PendingLoad> loads_;
  std::vector<std::pair<uint32_t, std::shared_ptr<AsyncOperation::State>>> unloads_;
  std::vector<Subscriber> subscribers_;
  std::vector<std::pair<uint64_t, SceneFailedHandler>> failedSubscribers_;
  int notifying_ = 0;  // notifications under way
  uint64_t nextSubscription_ = 1;
  Scene active_;
  Scene keep_;
  Scene templates_;
};

}  // namespace vantle
