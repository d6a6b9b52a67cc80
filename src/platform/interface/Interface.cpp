/*
 * Finds the topmost control under a point by walking the canvas trees, and turns a press and
 * release on the same button into a click. Each query walks the live objects again, so nothing
 * about the layout is cached. The state kept between events is pressed_, which ties a pointer id
 * to the button it went down on. HandlePointer updates Input before it looks for buttons.
 */
#include "platform/interface/Interface.h"

#include <algorithm>

#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/Input.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Engine.h"

namespace vantle {

namespace {

struct Hit {
  GameObject* object = nullptr;
  int sortOrder = 0;
  bool inside = false;  // inside the target's own rect, not only its touch margin
};

// Tests only enabled(), since Collect has already turned away inactive objects.
bool BlocksNoRays(const GameObject& object) {
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
    if (group->enabled() && !group->blocksRaycasts) return true;
  return false;
}

bool ReceivesRays(const GameObject& object) {
  for (const Image* image : object.GetComponents<Image>())
    if (image->raycastTarget && image->isActiveAndEnabled()) return true;
  for (const Button* button : object.GetComponents<Button>())
    if (button->isActiveAndEnabled()) return true;
  return false;
}

// Walks the subtree in drawing order; a later hit of at least the same order lies on top.
void Collect(GameObject& object, int sortOrder, glm::vec2 position, Hit& best) {
  // Returning here prunes the whole subtree, so children need not look up at their parents' groups
  // or active state.
  if (!object.activeInHierarchy() || BlocksNoRays(object)) return;
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    if (!canvas->enabled()) return;
    sortOrder = canvas->sortOrder;
  }
  if (ReceivesRays(object)) {
    if (const RectTransform* layout = object.GetComponent<RectTransform>()) {
      const bool inside = layout->screenRect().Contains(position);
      // Being inside counts before sortOrder: a hit inside a rect of order 0 beats a margin-only
      // hit of order 5. Among equals, >= lets the later visit win, which puts a child over its
      // parent.
      const bool beats =
          !best.object || (inside && !best.inside) || (inside == best.inside && sortOrder >= best.sortOrder);
      if ((inside || TouchRect(object).Contains(position)) && beats) best = {&object, sortOrder, inside};
    }
  }
  for (Transform* child : object.transform().children())
    Collect(child->gameObject(), sortOrder, position, best);
}

// Starts at the parent so that the object's own Canvas does not count. Nested canvases are reached
// through their outer canvas; walking them as roots too would bypass a disabled canvas or blocking
// group above them.
bool HasCanvasAbove(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  return parent && parent->gameObject().GetComponentInParent<Canvas>();
}

}  // namespace

Rect TouchRect(const GameObject& object) {
  const RectTransform* layout = object.GetComponent<RectTransform>();
  if (!layout) return {};
  const Rect rect = layout->screenRect();
  const std::vector<Button*> buttons = object.GetComponents<Button>();
  const bool button =
      std::any_of(buttons.begin(), buttons.end(), [](const Button* b) { return b->isActiveAndEnabled(); });
  if (!button) return rect;
  // At pixelScale 2 the side is 88 pixels, so a 60x120 button takes touches over 88x120 round the
  // same centre. A side already larger is never shrunk.
  const float side = kMinimumTouchPoints * std::max(Engine::Current().screen().pixelScale, 0.0f);
  const glm::vec2 half = glm::max(rect.size(), glm::vec2(side)) * 0.5f;
  return {rect.center() - half, rect.center() + half};
}

GameObject* InterfaceSystem::ControlAt(glm::vec2 position) const {
  Hit best;
  for (Canvas* canvas : engine_.FindAll<Canvas>())
    if (!HasCanvasAbove(canvas->gameObject()))
      Collect(canvas->gameObject(), canvas->sortOrder, position, best);
  return best.object;
}

bool InterfaceSystem::IsPointerOverControl(int pointerId) const {
  glm::vec2 position;
  // A pointer without a position is over nothing; `position` is read only after this succeeds.
  if (!engine_.Service<InputSystem>().PointerPosition(pointerId, position)) return false;
  return ControlAt(position) != nullptr;
}

Button* InterfaceSystem::HandlerAt(glm::vec2 position) const {
  GameObject* target = ControlAt(position);
  // A button that is enabled but not interactable still ends the climb, so its click does nothing
  // instead of passing to a button further up.
  for (const Transform* at = target ? &target->transform() : nullptr; at; at = at->parent())
    for (Button* button : at->gameObject().GetComponents<Button>())
      if (button->isActiveAndEnabled()) return button;
  return nullptr;
}

void InterfaceSystem::HandlePointer(PointerPhase phase, int id, glm::vec2 position) {
  InputSystem& input = engine_.Service<InputSystem>();
  const auto mine = [id](const auto& entry) { return entry.first == id; };
  switch (phase) {
    case PointerPhase::Down:
      input.OnPointerDown(id, position);
      // Dropping the old entry first keeps at most one per pointer, even when the new press finds
      // no button.
      pressed_.erase(std::remove_if(pressed_.begin(), pressed_.end(), mine), pressed_.end());
      if (Button* button = HandlerAt(position)) pressed_.emplace_back(id, Ref<Button>(button));
      break;
    case PointerPhase::Move:
      input.OnPointerMove(id, position);
      break;
    case PointerPhase::Up: {
      input.OnPointerUp(id, position);
      auto entry = std::find_if(pressed_.begin(), pressed_.end(), mine);
      if (entry == pressed_.end()) break;
      // Copied and erased before Click, because the listeners run game code and the press must
      // already be over by then.
      Ref<Button> pressed = entry->second;
      pressed_.erase(entry);
      Button* released = HandlerAt(position);
      // The null check keeps a release over empty space from matching a pressed button that no
      // longer exists.
      if (released && released == pressed.Get()) released->Click();
      break;
    }
  }
}

// ---- the facade ----

namespace {
InterfaceSystem& Now() { return Engine::Current().Service<InterfaceSystem>(); }
}  // namespace

void Interface::HandlePointer(PointerPhase phase, int id, glm::vec2 position) {
  Now().HandlePointer(phase, id, position);
}
bool Interface::IsPointerOverControl(int pointerId) { return Now().IsPointerOverControl(pointerId); }

}  // namespace vantle
