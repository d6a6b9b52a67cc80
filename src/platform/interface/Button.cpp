/*
 * Carries out a click: gone listeners are dropped, the button and the CanvasGroups above it are
 * asked for leave, then copies of the bindings and listeners are called in turn.
 */
#include "platform/interface/Button.h"

#include <algorithm>

#include "platform/interface/CanvasGroup.h"
#include "platform/objects/Engine.h"

namespace vantle {

Button::Button(const Button& other)
    : Component(other), interactable(other.interactable), onClick(other.onClick) {}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  // Starts at the button's own object and climbs to the root; one enabled group that is not
  // interactable is enough to refuse.
  for (const Transform* at = &transform(); at; at = at->parent())
    for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  return true;
}

void Button::Click() {
  DropGone();
  if (!IsInteractable()) return;
  // Copies: a call may change the bindings or the listeners while they run.
  const std::vector<Binding> bindings = onClick;
  const std::vector<Listener> listeners = listeners_;
  for (const Binding& binding : bindings) binding.Invoke();
  // gone() is asked again because an earlier call in this same click may have destroyed the owner.
  for (const Listener& listener : listeners)
    if (!listener.gone()) Engine::Guard(*this, "onClick", listener.call);
}

void Button::AddListener(std::function<void()> listener) {
  DropGone();
  if (listener) listeners_.push_back({false, {}, std::move(listener)});
}

void Button::AddListener(Component& owner, std::function<void()> listener) {
  DropGone();
  if (listener) listeners_.push_back({true, Ref<Component>(owner), std::move(listener)});
}

// Click walks a copy, so this is safe at any time.
void Button::DropGone() {
  std::erase_if(listeners_, [](const Listener& listener) { return listener.gone(); });
}

}  // namespace vantle
