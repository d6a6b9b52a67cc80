#pragma once
// Component: the base of every game class. The engine calls its entry points; each call runs
// inside the callback boundary, so an escaping exception is logged and the frame goes on.
//
// Entry points, in the order an object meets them:
//   OnCreate   once, when the object is first active in hierarchy (also for a disabled
//              component); inside the activating call, before it returns
//   OnEnable   each time the component becomes enabled on an object active in hierarchy
//   OnStart    once, at the start of the first frame in which it is active and enabled
//   OnUpdate   every frame while active and enabled (not before OnStart)
//   OnTriggerEnter / OnTriggerStay   in physics steps, while active and enabled
//   OnDisable  when it stops being active and enabled, and before OnDestroy
//   OnDestroy  at the end of the frame in which it (or its object) was destroyed, if OnCreate ran

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Handle.h"
#include "platform/objects/Sequence.h"

namespace vantle {

class GameObject;
class Transform;
class Collider;
class ObjectRemap;

class Component : public Object {
 public:
  Component() = default;
  // Copies serve Instantiate: only the component's own fields and its enabled flag carry over.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // After Instantiate copied a tree: points Refs that named objects of the source tree at
  // their copies. Types without such Refs need not override it.
  virtual void RemapReferences(const ObjectRemap&) {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return enableNotified_ && !IsDestroyed(); }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Per-frame sequences owned by this component. Starting one on a component that is not
  // active and enabled logs an error and starts nothing (returns 0).
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

 private:
  friend class Engine;
  friend class GameObject;
  friend class ComponentIndex;

  static constexpr uint32_t kNotIndexed = UINT32_MAX;

  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

  GameObject* gameObject_ = nullptr;
  CloneFn clone_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;         // OnCreate ran
  bool started_ = false;         // OnStart ran
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
  bool wantsUpdate_ = false;     // the type overrides OnUpdate
  bool wantsSequences_ = false;  // it has started sequences at some time

  // Its place in the engine's ComponentIndex: bucket and position in it.
  uint32_t indexBucket_ = kNotIndexed;
  uint32_t indexSlot_ = 0;
};

}  // namespace vantle
