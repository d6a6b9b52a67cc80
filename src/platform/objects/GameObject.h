#pragma once
// GameObject: a named node of a scene carrying a Transform and components. Objects are
// created and destroyed through the engine (CreateObject, Instantiate, Destroy); the engine
// owns them, everything else refers to them with Ref<GameObject>.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"

namespace vantle {

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Itself and every parent active, in a loaded scene, and not destroyed.
  bool activeInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }
  // Activating runs OnCreate (first time) and OnEnable of the components inside this call.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene scene() const;

  // Attaches a new T. On an object active in hierarchy its OnCreate and OnEnable run inside
  // this call.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // This object first, then its parents, whatever their activity.
  template <typename T>
  T* GetComponentInParent() const;
  // This object and its descendants, depth first; inactive ones only when asked.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class SceneManager;
  friend class Transform;
  friend class ComponentIndex;

  template <typename T>
  static std::unique_ptr<Component> CloneAs(const Component& source);
  Component& Attach(std::unique_ptr<Component> component, bool wantsUpdate);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // activeSelf of itself and all parents, in a live scene
  bool torndown_ = false;           // destruction finished; waiting to be freed
  uint32_t sceneId_ = 0;
  // Its place among its siblings, or among its scene's roots: one later in the list has a
  // larger value (both lists only append and erase).
  uint64_t order_ = 0;
  uint64_t lookupMark_ = 0;  // ComponentIndex's note of whether a lookup reaches it
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <typename T>
std::unique_ptr<Component> GameObject::CloneAs(const Component& source) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(source));
  } else {
    return nullptr;
  }
}

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->clone_ = &CloneAs<T>;
  constexpr bool overridesUpdate = !std::is_same_v<decltype(&T::OnUpdate), decltype(&Component::OnUpdate)>;
  return static_cast<T&>(Attach(std::move(component), overridesUpdate));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (component->IsDestroyed()) continue;
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& component : components_) {
    if (component->IsDestroyed()) continue;
    if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
  }
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* at = transform_; at; at = at->parent()) {
    if (at->gameObject().IsDestroyed()) continue;
    if (T* found = at->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (IsDestroyed() || (!includeInactive && !activeInHierarchy())) return;
  for (const auto& component : components_) {
    if (component->IsDestroyed()) continue;
    if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
  }
  for (Transform* child : transform_->children()) child->gameObject().CollectInChildren(out, includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace vantle
