// Engine: creating, copying and destroying objects.
#include <algorithm>

#include "platform/objects/Engine.h"
#include "platform/objects/RefRemapper.h"

namespace vantle {

// Creates, copies and destroys objects, with objects_ as the owner of all that pass through here.
// A copy is first built in the template scene, where nothing wakes; its references are then
// redirected and the finished tree moves to its destination before RefreshActivity may run
// callbacks. Destruction has three steps: Destroy kills the handles and queues the object,
// TearDownDestroyed runs the callbacks, and FreeTornDown releases the memory. Raw pointers in the
// queues and lists therefore stay valid until that last step.
GameObject& Engine::Own(std::unique_ptr<GameObject> object, Scene scene) {
  GameObject& owned = *object;
  objects_.push_back(std::move(object));
  owned.sceneId_ = scene.id();
  scenes_->AddRoot(scene, owned);
  // IsTemplate reads sceneId_, so the scene must be assigned before this test. Templates stay out
  // of index_.
  if (!IsTemplate(owned)) index_.Add(owned.transform());
  return owned;
}

GameObject& Engine::CreateObject(std::string name) {
  return CreateObject(std::move(name), scenes_->ActiveSceneForNewObjects());
}

GameObject& Engine::CreateObject(std::string name, Scene scene) {
  GameObject& object = Own(std::make_unique<GameObject>(std::move(name)), scene);
  RefreshActivity(object);
  return object;
}

GameObject& Engine::CreateTemplate(std::string name) {
  return Own(std::make_unique<GameObject>(std::move(name)), scenes_->templateScene());
}

bool Engine::IsTemplate(const GameObject& object) const {
  return object.sceneId_ == scenes_->templateScene().id();
}

// Copies one object and recurses into its live children, recording each source and copy pair in
// `remap`. References inside the copies still point at the source tree when this returns; CopyTree
// redirects them.
GameObject& Engine::CloneTree(const GameObject& source, ObjectRemap& remap) {
  GameObject& copy = CreateTemplate(source.name_);
  copy.tag_ = source.tag_;
  copy.layer_ = source.layer_;
  copy.activeSelf_ = source.activeSelf_;
  Transform& transform = copy.transform();
  transform.localPosition_ = source.transform_->localPosition_;
  transform.localRotation_ = source.transform_->localRotation_;
  transform.localScale_ = source.transform_->localScale_;
  remap.Add(source, copy);
  // The Transform needs its own entry because the component loop below skips it.
  remap.Add(*source.transform_, transform);

  for (const auto& component : source.components_) {
    if (component.get() == source.transform_ || component->IsDestroyed()) continue;
    // The result is null when the component has no clone function or its type is not copy
    // constructible.
    std::unique_ptr<Component> cloned = component->clone_ ? component->clone_(*component) : nullptr;
    if (!cloned) {
      Log::Error("Instantiate: {} on '{}' cannot be copied and was left out",
                 TypeRegistry::NameOf(*component), source.name_);
      continue;
    }
    // Carried over so that the copy can itself be instantiated later.
    cloned->clone_ = component->clone_;
    cloned->wantsUpdate_ = component->wantsUpdate_;
    cloned->gameObject_ = &copy;
    remap.Add(*component, *cloned);
    copy.components_.push_back(std::move(cloned));
  }
  for (Transform* child : source.transform_->children()) {
    if (child->gameObject().IsDestroyed()) continue;
    GameObject& childCopy = CloneTree(child->gameObject(), remap);
    auto& roots = scenes_->Find(scenes_->templateScene())->roots;
    // CreateTemplate registered the child as a scene root; it leaves that list before it gains a
    // parent, or it would be listed in both places.
    std::erase(roots, &childCopy);
    childCopy.transform().Link(&transform);
  }
  return copy;
}

GameObject& Engine::CopyTree(const GameObject& source, Scene scene, Transform* parent) {
  ObjectRemap remap;
  GameObject& copy = CloneTree(source, remap);
  std::vector<Component*> copied;
  // Inactive objects must be included: the copies are not yet active in hierarchy, so passing
  // false would collect nothing.
  copy.CollectInChildren(copied, true);
  // Runs only after the whole tree is cloned, because a component on the parent may refer to one
  // on a child that is copied later.
  for (Component* component : copied) {
    if (const TypeEntry* entry = TypeRegistry::Find(typeid(*component)); entry && entry->remapComponent) {
      RefRemapper remapper(remap);
      entry->remapComponent(*component, remapper);
    }
    Guard(*component, "RemapReferences", [&] { component->RemapReferences(remap); });
  }
  std::erase(scenes_->Find(scenes_->templateScene())->roots, &copy);
  // A live parent overrides the requested scene. A destroyed parent is ignored and the copy
  // becomes a root of `scene`.
  if (parent && !parent->gameObject().IsDestroyed()) {
    scene = Scene(parent->gameObject().sceneId_);
    copy.transform().Link(parent);
  }
  SetSceneOfTree(copy, scene.id());
  if (!copy.transform().parent()) scenes_->AddRoot(scene, copy);
  // Own skipped the index while the tree was a template, so every component is added now, unless
  // the parent is itself in the template scene.
  if (!IsTemplate(copy)) IndexTree(copy);
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& source, Transform* parent) {
  GameObject& copy = CopyTree(source, scenes_->ActiveSceneForNewObjects(), parent);
  copy.name_ += "(Clone)";
  // Comes last, so callbacks see the final name and the remapped references.
  RefreshActivity(copy);
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& source, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  // Placed while still asleep, so that OnCreate sees where it stands.
  GameObject& copy = CopyTree(source, scenes_->ActiveSceneForNewObjects(), parent);
  copy.name_ += "(Clone)";
  copy.transform().SetPositionAndRotation(position, rotation);
  RefreshActivity(copy);
  return copy;
}

void Engine::SetSceneOfTree(GameObject& object, uint32_t sceneId) {
  object.sceneId_ = sceneId;
  for (Transform* child : object.transform().children()) SetSceneOfTree(child->gameObject(), sceneId);
}

void Engine::IndexTree(GameObject& object) {
  for (auto& component : object.components_) index_.Add(*component);
  for (Transform* child : object.transform().children()) IndexTree(child->gameObject());
}

// Expects the transform to be linked to its new parent already. A null `oldParent` means the
// object was a root; an object that loses its parent becomes a root of the scene it was in.
void Engine::Reparented(GameObject& object, Transform* oldParent) {
  Transform* parent = object.transform().parent();
  const uint32_t oldScene = object.sceneId_;
  if (!oldParent) std::erase(scenes_->Find(Scene(oldScene))->roots, &object);
  if (parent) {
    SetSceneOfTree(object, parent->gameObject().sceneId_);
  } else {
    scenes_->AddRoot(Scene(object.sceneId_), object);
  }
  RefreshActivity(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    Log::Error("DontDestroyOnLoad only works for root objects ('{}' has a parent)", object.name_);
    return;
  }
  scenes_->MoveGameObjectToScene(object, scenes_->DontDestroyOnLoadScene());
}

// ---- destruction ----

void Engine::ReleaseTree(GameObject& object) {
  for (auto& component : object.components_) component->ReleaseHandle();
  object.ReleaseHandle();
  for (Transform* child : object.transform().children())
    if (!child->gameObject().IsDestroyed()) ReleaseTree(child->gameObject());
}

void Engine::Destroy(GameObject& object) {
  if (object.IsDestroyed()) return;
  ReleaseTree(object);
  destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  // The object keeps a raw pointer to its Transform and dereferences it unchecked, so the
  // Transform lives as long as the object.
  if (&component == &component.gameObject().transform()) {
    Log::Error("Destroy: the Transform of '{}' cannot be removed; destroy the object instead",
               component.gameObject().name_);
    return;
  }
  if (component.IsDestroyed()) return;
  component.ReleaseHandle();
  componentDestroyQueue_.push_back(&component);
}

void Engine::TearDown(Component& component) {
  index_.Remove(component);
  if (component.wantsSequences_) StopAllSequences(component);
  // A released component still returns its old handle value, so its pending invokes can be matched
  // although the handle is dead.
  std::erase_if(invokes_,
                [&](const InvokeEntry& entry) { return entry.target.handle() == component.handle(); });
  if (component.enableNotified_) {
    // Cleared before the callback, so a nested teardown cannot send OnDisable twice.
    component.enableNotified_ = false;
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
  }
  if (component.created_) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
}

void Engine::TearDown(GameObject& object) {
  if (object.torndown_) return;
  object.torndown_ = true;
  anyTornDown_ = true;
  object.activeInHierarchy_ = false;
  // Indexed, with the size read again each round, because a callback may append components and
  // invalidate iterators.
  for (size_t i = 0; i < object.components_.size(); ++i) TearDown(*object.components_[i]);
  // A copy, since callbacks may change the child list during the walk.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) {
    // A child attached after Destroy released the tree still has live handles; they die here
    // before its callbacks run.
    ReleaseTree(child->gameObject());
    TearDown(child->gameObject());
  }
}

void Engine::TearDownDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> components;
    // Swapping leaves the member queue empty for callbacks to fill, while this loop walks a list
    // that cannot change.
    components.swap(componentDestroyQueue_);
    for (Component* component : components) {
      GameObject& owner = component->gameObject();
      if (owner.torndown_) continue;
      TearDown(*component);
      auto found = std::find_if(owner.components_.begin(), owner.components_.end(),
                                [&](const auto& held) { return held.get() == component; });
      if (found != owner.components_.end()) {
        // The memory moves to graveyard_ instead of being freed, as updating_ and pendingStart_
        // may still point to it.
        graveyard_.push_back(std::move(*found));
        owner.components_.erase(found);
      }
      anyTornDown_ = true;
    }
    std::vector<GameObject*> objects;
    objects.swap(destroyQueue_);
    for (GameObject* object : objects) {
      if (object->torndown_) continue;
      TearDown(*object);
      // Scene roots are swept once in FreeTornDown; a live parent lets go of the child now.
      Transform& transform = object->transform();
      if (Transform* parent = transform.parent(); parent && !parent->gameObject().torndown_)
        transform.Unlink();
    }
  }
}

void Engine::FreeTornDown() {
  if (!anyTornDown_) return;
  anyTornDown_ = false;
  auto gone = [](Component* component) { return component->IsDestroyed(); };
  // These lists hold raw pointers and the test reads the component, so they are swept before
  // graveyard_ and objects_ free anything.
  std::erase_if(updating_, gone);
  std::erase_if(pendingStart_, gone);
  graveyard_.clear();
  scenes_->ForgetTornDownRoots();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& object) { return object->torndown_; });
}

}  // namespace vantle
