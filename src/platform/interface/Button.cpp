#include "platform/interface/Button.h"

#include "platform/interface/CanvasGroup.h"
#include "platform/objects/Engine.h"

namespace vantle {

Button::Button(const Button& other)
    : Component(other), interactable(other.interactable), onClick(other.onClick) {}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (const Transform* at = &transform(); at; at = at->parent())
    for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  return true;
}

void Button::Click() {
  if (!IsInteractable()) return;
  // Copies: a call may change the bindings or the listeners while they run.
  const std::vector<Binding> bindings = onClick;
  const std::vector<std::function<void()>> listeners = listeners_;
  for (const Binding& binding : bindings) binding.Invoke();
  for (const auto& listener : listeners) Engine::Guard(*this, "onClick", listener);
}

void Button::AddListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

}  // namespace vantle
