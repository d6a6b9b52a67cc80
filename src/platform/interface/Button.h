#pragma once
// Button: a control that runs its calls when clicked. A press and a release inside its
// RectTransform's rect click it (Interface::HandlePointer); a Button catches the pointer
// like an Image with raycastTarget.
//
// Its calls are the configured onClick bindings (from the scene file; copies keep them, with
// targets in the copied tree pointed at their copies) and the runtime listeners added by
// game code, which copies do not take over. A listener bound to a component is skipped once
// that component is gone and dropped at the next AddListener or Click, so a world-scene
// button that the objects of many levels listened to holds only the live ones.

#include <functional>
#include <vector>

#include "platform/objects/Binding.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Button : public Component {
 public:
  Button() = default;
  // Copies the configuration; the runtime listeners stay with the original.
  Button(const Button& other);

  template <typename V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("onClick", onClick);
  }

  // Nothing when not interactable (IsInteractable()). Otherwise the bindings in order, then
  // the listeners in the order they were added; each inside the callback boundary, so a
  // throwing one is logged and the next still runs.
  void Click();
  // `interactable`, and every enabled CanvasGroup on this object and its parents interactable.
  bool IsInteractable() const;

  void AddListener(std::function<void()> listener);
  // A listener that lives as long as `owner`.
  void AddListener(Component& owner, std::function<void()> listener);
  // Removes the runtime listeners only; the configured bindings stay.
  void RemoveAllListeners() { listeners_.clear(); }
  // Runtime listeners listed, gone ones not yet dropped included.
  size_t listenerCount() const { return listeners_.size(); }

  bool interactable = true;      // false: clicks do nothing
  std::vector<Binding> onClick;  // configured calls, run before the listeners

 private:
  struct Listener {
    bool bound = false;
    Ref<Component> owner;  // when bound
    std::function<void()> call;
    bool gone() const { return bound && owner.IsEmpty(); }
  };
  void DropGone();

  std::vector<Listener> listeners_;
};

}  // namespace vantle
