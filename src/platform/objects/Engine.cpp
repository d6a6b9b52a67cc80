/*
 * Runs one game's life: Frame advances the clock and then calls components in a fixed order, and
 * the destructor winds everything down. A component comes in through Attached or RefreshActivity;
 * Awaken gives it OnCreate and OnEnable and queues it in pendingStart_, and RunStarts later marks
 * it started, which RunUpdates requires before it calls OnUpdate. Each flag is set before the
 * callback it stands for, so a callback that switches objects on or off can re-enter this code
 * without repeating a call, and a callback that throws is not tried again.
 */
#include "platform/objects/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace vantle {

Engine::Engine() {
  if (current_) throw std::logic_error("Only one engine can run at a time");
  current_ = this;
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Must come first: the last OnDisable and OnDestroy calls run in here and may still use the
  // services, the scenes and Engine::Current().
  Shutdown();
  while (!services_.empty()) services_.pop_back();  // newest first: later ones may use earlier ones
  scenes_.reset();
  current_ = nullptr;
}

Engine& Engine::Current() {
  if (!current_) throw std::logic_error("No engine is running");
  return *current_;
}

void Engine::ReportError(const std::string& typeName, const char* entryPoint, const char* what) {
  Log::Error("Exception in {}.{}: {}", typeName, entryPoint, what);
}

void Engine::Frame(double realDeltaSeconds) {
  const double real = std::max(0.0, realDeltaSeconds);
  clock_.frameCount++;
  clock_.realtimeSinceStartup += real;
  // With maximumDeltaTime at 0.1 and timeScale at 0.5, a hitch of 0.4 s adds 0.4 to
  // realtimeSinceStartup, 0.1 to unscaledTime and 0.05 to time.
  clock_.unscaledDeltaTime = static_cast<float>(std::min(real, static_cast<double>(clock_.maximumDeltaTime)));
  clock_.unscaledTime += clock_.unscaledDeltaTime;
  clock_.deltaTime = clock_.unscaledDeltaTime * std::max(0.0f, clock_.timeScale);
  clock_.time += clock_.deltaTime;

  scenes_->AdvanceLoads();
  RunStarts();
  RunFixedSteps();
  RunUpdates();
  RunSequences(frameSequences_);
  RunSequences(timedSequences_);
  RunInvokes();
  TearDownDestroyed();
  scenes_->FinishUnloads();
  TearDownDestroyed();  // whatever the unloads left behind
  FreeTornDown();
  if (renderer_) renderer_();
}

void Engine::RunStarts() {
  // Pooled objects wait switched off for a long time; look again only once something may
  // have become active and enabled, or a component was created.
  if (!startsDue_) return;
  // Cleared before the loop, so an OnStart that creates or enables something sets it again and the
  // next frame looks once more.
  startsDue_ = false;
  // The length is read again on every step: a component made inside OnStart starts too.
  size_t kept = 0;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* component = pendingStart_[i];
    if (component->IsDestroyed()) continue;
    if (!component->isActiveAndEnabled()) {
      // Packs the waiting components to the front in their old order; kept never exceeds i, so no
      // unread entry is overwritten. Destroyed and started ones drop out.
      pendingStart_[kept++] = component;
      continue;
    }
    component->started_ = true;
    Guard(*component, "OnStart", [&] { component->OnStart(); });
  }
  pendingStart_.resize(kept);
}

void Engine::RunFixedSteps() {
  // The floor keeps the loop below finite when fixedDeltaTime is zero or negative.
  const double step = std::max(clock_.fixedDeltaTime, 1e-4f);
  fixedAccumulator_ += clock_.deltaTime;
  // A step owed to within rounding counts as owed, so 50 frames of 0.02 s make 50 steps.
  while (fixedAccumulator_ + 1e-9 >= step) {
    // With a step of 0.02 and 0.05 s owed, two steps run and 0.01 stays for later frames.
    fixedAccumulator_ -= step;
    const float frameDelta = clock_.deltaTime;
    // Handlers read the step length as deltaTime; the frame's own value returns after each step.
    clock_.deltaTime = static_cast<float>(step);
    inFixedStep_ = true;
    for (size_t i = 0; i < fixedStepHandlers_.size(); ++i) {
      const FixedStepHandler handler = fixedStepHandlers_[i];  // a handler may remove itself
      try {
        handler.call();
      } catch (const std::exception& error) {
        ReportError(handler.name, "FixedStep", error.what());
      }
    }
    inFixedStep_ = false;
    clock_.deltaTime = frameDelta;
  }
}

void Engine::RunUpdates() {
  const size_t count = updating_.size();  // components made during updates start next frame
  for (size_t i = 0; i < count; ++i) {
    Component* component = updating_[i];
    if (!component->started_ || !component->isActiveAndEnabled()) continue;
    Guard(*component, "OnUpdate", [component] { component->OnUpdate(); });
  }
}

uint64_t Engine::AddFixedStepHandler(Hook handler, std::string name) {
  fixedStepHandlers_.push_back({nextHook_, std::move(handler), std::move(name)});
  return nextHook_++;
}

void Engine::RemoveFixedStepHandler(uint64_t id) {
  std::erase_if(fixedStepHandlers_, [id](const FixedStepHandler& entry) { return entry.id == id; });
}

// ---- activity ----

void Engine::Attached(Component& component) {
  GameObject& object = component.gameObject();
  // Indexed before Awaken, so that a lookup made inside OnCreate can already find the component.
  if (!IsTemplate(object)) index_.Add(component);
  if (!object.activeInHierarchy()) return;  // waits for the object's activation
  Awaken(object);
}

void Engine::RefreshActivity(GameObject& object) {
  const Transform* parent = object.transform().parent();
  const SceneManager::Record* scene = scenes_->Find(Scene(object.sceneId_));
  // A root has no parent to ask, so its scene's live flag decides; without a scene record it is
  // inactive.
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : (scene && scene->live);
  const bool active = parentActive && object.activeSelf_ && !object.IsDestroyed();
  if (active == object.activeInHierarchy_) return;
  // Stored before the callbacks run and the children are visited, since they derive their own
  // state from it.
  object.activeInHierarchy_ = active;
  if (active)
    Awaken(object);
  else
    Quiesce(object);
  // Callbacks may rearrange the children; walk a copy and let each child look again.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) {
    if (child->parent() == &object.transform()) RefreshActivity(child->gameObject());
  }
}

void Engine::Awaken(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy()) return;  // a callback switched it off again
    Component* component = object.components_[i].get();
    if (component->IsDestroyed()) continue;
    if (!component->created_) {
      component->created_ = true;
      if (component->wantsUpdate_) updating_.push_back(component);
      pendingStart_.push_back(component);
      startsDue_ = true;
      Guard(*component, "OnCreate", [component] { component->OnCreate(); });
    }
    // Everything is asked again because OnCreate may have switched the object off, disabled or
    // destroyed the component, or already caused its OnEnable through ComponentEnabledChanged.
    if (object.activeInHierarchy() && component->enabled_ && !component->enableNotified_ &&
        !component->IsDestroyed()) {
      component->enableNotified_ = true;
      startsDue_ = true;
      Guard(*component, "OnEnable", [component] { component->OnEnable(); });
    }
  }
}

void Engine::Quiesce(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* component = object.components_[i].get();
    if (!component->enableNotified_) continue;
    component->enableNotified_ = false;
    Guard(*component, "OnDisable", [component] { component->OnDisable(); });
  }
}

void Engine::ComponentEnabledChanged(Component& component) {
  // A component not yet created, or on an inactive object, needs nothing now: Awaken reads
  // enabled_ when the object becomes active.
  if (!component.created_ || component.IsDestroyed() || !component.gameObject().activeInHierarchy()) return;
  if (component.enabled_ && !component.enableNotified_) {
    component.enableNotified_ = true;
    startsDue_ = true;
    Guard(component, "OnEnable", [&] { component.OnEnable(); });
  } else if (!component.enabled_ && component.enableNotified_) {
    component.enableNotified_ = false;
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
  }
}

// ---- shutdown ----

void Engine::Shutdown() {
  // Every object goes as if destroyed in a last frame, so OnDisable/OnDestroy still run.
  for (auto& object : objects_)
    if (!object->transform().parent() && !object->IsDestroyed()) Destroy(*object);
  TearDownDestroyed();
  for (auto* list : {&frameSequences_, &timedSequences_})
    for (SequenceEntry& entry : *list)
      if (entry.handle) entry.handle.destroy();
  frameSequences_.clear();
  timedSequences_.clear();
  invokes_.clear();
  updating_.clear();
  pendingStart_.clear();
  // Clear writes to the components it still holds, so it must run before graveyard_ and objects_
  // free them.
  index_.Clear();
  graveyard_.clear();
  objects_.clear();
}

}  // namespace vantle
