/*
 * Builds an object around its Transform and passes state changes on to the current engine, which
 * runs the wake-ups and sequences. The setters store the new value before calling the engine and
 * do nothing when it is unchanged. Component's accessors go through gameObject_, so they need an
 * attached component.
 */
#include "platform/objects/GameObject.h"

#include "platform/objects/Engine.h"

namespace vantle {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform->created_ = true;  // a Transform has no entry points of its own
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A destroyed object only records the flag.
  if (!IsDestroyed()) Engine::Current().RefreshActivity(*this);
}

Scene GameObject::scene() const { return Scene(sceneId_); }

Component& GameObject::Attach(std::unique_ptr<Component> component, bool wantsUpdate) {
  Component& attached = *component;
  attached.gameObject_ = this;
  attached.wantsUpdate_ = wantsUpdate;
  // Stored before the engine is told, because OnCreate may run inside Attached and must already
  // find the component on its object. The reference taken above outlives the move.
  components_.push_back(std::move(component));
  if (!IsDestroyed()) Engine::Current().Attached(attached);
  return attached;
}

// ---- Component members that need the object ----

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Current().ComponentEnabledChanged(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
  return Engine::Current().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) { Engine::Current().StopSequence(id); }
void Component::StopAllSequences() { Engine::Current().StopAllSequences(*this); }

}  // namespace vantle
