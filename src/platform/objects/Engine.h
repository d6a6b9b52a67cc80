#pragma once
// Engine: owns the objects, the scenes, the clock, the sequences and the services of one
// running game, and runs the frame. One engine is current at a time; the free functions
// below (CreateObject, Destroy, FindFirst, ...) act on it.
//
// Engine::Frame(realDeltaSeconds) runs, in order:
//   1. scene loads that became due complete; background loads advance
//   2. OnStart of every active, enabled component not yet started
//   3. fixed steps: while fixedDeltaTime of scaled time is owed, the physics step handlers
//   4. OnUpdate of every active, enabled component, in creation order
//   5. per-frame sequences whose wait is over resume
//   6. timed sequences whose wait is over resume
//   7. invoked operations whose delay has run out are called
//   8. destroyed objects are torn down (OnDisable, OnDestroy); scene unloads take effect
//   9. the frame renderer draws, when there is one

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/objects/Clock.h"
#include "platform/objects/ComponentIndex.h"
#include "platform/objects/EngineService.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/ObjectRemap.h"
#include "platform/objects/RandomGenerator.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Sequence.h"
#include "platform/objects/TypeRegistry.h"

namespace vantle {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; throws std::logic_error when there is none.
  static Engine& Current();
  static Engine* CurrentOrNull() { return current_; }

  void Frame(double realDeltaSeconds);

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  SceneManager& scenes() { return *scenes_; }
  RandomGenerator& random() { return random_; }

  // ---- objects ----
  GameObject& CreateObject(std::string name);  // in the active scene
  GameObject& CreateObject(std::string name, Scene scene);
  // An object outside every loaded scene: never updated nor found, only copied.
  GameObject& CreateTemplate(std::string name);
  bool IsTemplate(const GameObject& object) const;
  // Copies `source` and its children. The copy's placement is the given world position and
  // rotation, under `parent` when one is given; it joins the parent's scene or the active
  // scene. An inactive source gives inactive copies, whose OnCreate waits for activation.
  GameObject& Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // Same, keeping the source's local placement.
  GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
  // The copy without the wake-up: it joins `scene` (or the parent's), keeps the source's
  // local placement and sleeps until RefreshActivity. The content loader builds with it.
  GameObject& CopyTree(const GameObject& source, Scene scene, Transform* parent);
  // Deferred to the end of the frame; the object and its children count as absent at once.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DontDestroyOnLoad(GameObject& object);

  // Components on objects active in hierarchy in the loaded scenes, in hierarchy order (see
  // docs/engine.md). Each costs about as much as the components of the types that are a T.
  template <typename T>
  T* FindFirst() const;
  template <typename T>
  std::vector<T*> FindAll() const;

  // ---- sequences and delayed calls ----
  SequenceId StartSequence(Component& owner, Sequence sequence);
  SequenceId StartTimedSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences(Component& owner);
  size_t RunningSequenceCount() const;
  // Calls the registered operation `operation` of `target` after `seconds` of scaled time
  // (at the earliest in the next frame). False, with a logged error, when the type has no
  // such operation.
  bool Invoke(Component& target, const std::string& operation, float seconds);
  void CancelInvoke(Component& target, const std::string& operation = "");
  bool IsInvoking(const Component& target, const std::string& operation = "") const;

  // ---- service slots ----
  // The engine's T, made on first use as T(Engine&).
  template <typename T>
  T& Service() {
    static_assert(std::is_base_of_v<EngineService, T>);
    if (EngineService* found = FindServiceOf(typeid(T))) return static_cast<T&>(*found);
    services_.emplace_back(&typeid(T), std::make_unique<T>(*this));
    return static_cast<T&>(*services_.back().second);
  }
  // The engine's T if one was made, else nullptr.
  template <typename T>
  T* FindService() {
    return static_cast<T*>(FindServiceOf(typeid(T)));
  }

  // The size of the game's view in pixels (the window, or the offscreen target).
  struct Screen {
    // Pixels kept clear of the interface at each edge (a phone's notch, rounded corners or
    // system bars), >= 0; all 0 on a desktop window.
    struct Insets {
      float left = 0, right = 0, top = 0, bottom = 0;
      friend bool operator==(const Insets&, const Insets&) = default;
    };

    int width = 540;
    int height = 960;
    float pixelScale = 1;  // pixels per device point (a browser's devicePixelRatio), > 0
    Insets safeInsets;
    glm::vec2 size() const { return {float(width), float(height)}; }
  };
  Screen& screen() { return screen_; }

  // Editor mode (vantle --editor): stand-ins take the place of services that need a device
  // or a network, so they can be tried at a desk. Off unless the app sets it.
  bool isEditor() const { return editor_; }
  void SetEditor(bool editor) { editor_ = editor; }

  // ---- hooks for services ----
  using Hook = std::function<void()>;
  // `name` labels the handler's failures in the log.
  uint64_t AddFixedStepHandler(Hook handler, std::string name = "FixedStep");
  void RemoveFixedStepHandler(uint64_t id);
  void SetFrameRenderer(Hook renderer) { renderer_ = std::move(renderer); }

  // ---- the callback boundary ----
  // Runs `call` for `target`'s entry point; an escaping exception is logged with the
  // component type and entry point. True when the call finished normally.
  template <typename F>
  static bool Guard(const Component& target, const char* entryPoint, F&& call) {
    try {
      call();
      return true;
    } catch (const std::exception& error) {
      ReportError(TypeRegistry::NameOf(target), entryPoint, error.what());
    } catch (...) {
      ReportError(TypeRegistry::NameOf(target), entryPoint, "unknown exception");
    }
    return false;
  }
  static void ReportError(const std::string& typeName, const char* entryPoint, const char* what);

  // ---- used by GameObject, Component and Transform ----
  void Attached(Component& component);
  void RefreshActivity(GameObject& object);
  void ComponentEnabledChanged(Component& component);
  void Reparented(GameObject& object, Transform* oldParent);
  GameObject& Own(std::unique_ptr<GameObject> object, Scene scene);

 private:
  struct SequenceEntry {
    SequenceId id;
    Sequence::Handle handle;
    Component* owner;  // nullptr for timed sequences
    Handle ownerHandle;
    bool stopped = false;
    bool running = false;
  };
  struct InvokeEntry {
    Ref<Component> target;
    std::string operation;
    const OperationInfo* call;
    double due;
    uint64_t frame;
  };

  void RunStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RunSequences(std::vector<SequenceEntry>& list);
  void RunInvokes();
  void TearDownDestroyed();
  void FreeTornDown();
  void Shutdown();

  void Awaken(GameObject& object);
  void Quiesce(GameObject& object);
  void TearDown(GameObject& object);
  void TearDown(Component& component);
  void ReleaseTree(GameObject& object);
  void SetSceneOfTree(GameObject& object, uint32_t sceneId);
  void IndexTree(GameObject& object);
  bool IsDue(const SequenceWait& wait) const;
  SequenceId Launch(std::vector<SequenceEntry>& list, Sequence sequence, Component* owner);
  void Resume(std::vector<SequenceEntry>& list, size_t index);
  void Finish(SequenceEntry& entry);
  GameObject& CloneTree(const GameObject& source, ObjectRemap& remap);

  static inline Engine* current_ = nullptr;

  Clock clock_;
  double fixedAccumulator_ = 0;
  bool inFixedStep_ = false;
  RandomGenerator random_;
  std::unique_ptr<SceneManager> scenes_;
  // Services are looked up many times a frame (the main camera alone some dozens): the
  // type's own record is compared first, its name (which may cost a string compare) only
  // when the records differ.
  EngineService* FindServiceOf(const std::type_info& type) {
    for (auto& [key, service] : services_)
      if (key == &type) return service.get();
    for (auto& [key, service] : services_)
      if (*key == type) return service.get();
    return nullptr;
  }
  std::vector<std::pair<const std::type_info*, std::unique_ptr<EngineService>>> services_;
  Screen screen_;
  bool editor_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  ComponentIndex index_;                  // the components of every non-template object not yet torn down
  std::vector<Component*> updating_;      // created components that override OnUpdate
  std::vector<Component*> pendingStart_;  // created, not yet started
  bool startsDue_ = false;                // one of them may be active and enabled now
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<Component>> graveyard_;
  bool anyTornDown_ = false;

  std::vector<SequenceEntry> frameSequences_;
  std::vector<SequenceEntry> timedSequences_;
  SequenceId nextSequence_ = 1;
  std::vector<InvokeEntry> invokes_;

  struct FixedStepHandler {
    uint64_t id;
    Hook call;
    std::string name;
  };
  std::vector<FixedStepHandler> fixedStepHandlers_;
  uint64_t nextHook_ = 1;
  Hook renderer_;

  friend class SceneManager;
};

// ---- free functions on the current engine ----
inline Engine& CurrentEngine() { return Engine::Current(); }
inline SceneManager& Scenes() { return Engine::Current().scenes(); }
inline GameObject& CreateObject(std::string name) { return Engine::Current().CreateObject(std::move(name)); }
inline void Destroy(GameObject& object) { Engine::Current().Destroy(object); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }
inline GameObject& Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr) {
  return Engine::Current().Instantiate(source, position, rotation, parent);
}
inline bool Invoke(Component& target, const std::string& operation, float seconds) {
  return Engine::Current().Invoke(target, operation, seconds);
}
template <typename T>
T* FindFirst() {
  return Engine::Current().FindFirst<T>();
}

// ---- templates ----

namespace detail {
// A component the index found to be a T: a plain cast where the language has one.
template <typename T>
T* AsFound(Component* component) {
  if constexpr (requires(Component * base) { static_cast<T*>(base); })
    return static_cast<T*>(component);
  else
    return dynamic_cast<T*>(component);
}
}  // namespace detail

template <typename T>
T* Engine::FindFirst() const {
  Component* found = index_.First(index_.QueryOf<T>(), *scenes_);
  return found ? detail::AsFound<T>(found) : nullptr;
}

template <typename T>
std::vector<T*> Engine::FindAll() const {
  const std::vector<Component*>& found = index_.All(index_.QueryOf<T>(), *scenes_);
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* component : found) out.push_back(detail::AsFound<T>(component));
  return out;
}

}  // namespace vantle
