#include "economy/InterfacePosition.h"

#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Engine.h"

namespace vantle::InterfacePosition {

namespace {

const RectTransform* LayoutOf(const Transform& element) {
  const GameObject& object = element.gameObject();
  if (object.GetComponent<Canvas>()) return nullptr;
  return object.GetComponent<RectTransform>();
}

// The pivot of an object that lays out children, in canvas units.
glm::vec2 PivotPoint(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->rect().center();
  const RectTransform& layout = *object.GetComponent<RectTransform>();
  const Rect rect = layout.canvasRect();
  return rect.min + rect.size() * layout.pivot;
}

// Where an element's local position is measured from: its layout parent's pivot, else the
// screen's centre (the space outside every canvas).
glm::vec2 Origin(const Transform& element) {
  for (const Transform* at = element.parent(); at; at = at->parent()) {
    const GameObject& object = at->gameObject();
    if (object.GetComponent<Canvas>() || object.GetComponent<RectTransform>()) return PivotPoint(object);
  }
  const Engine::Screen& screen = Engine::Current().screen();
  return glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) * 0.5f;
}

}  // namespace

glm::vec3 LocalPosition(const Transform& element) {
  if (!LayoutOf(element)) return element.localPosition();
  const glm::vec2 offset = PivotPoint(element.gameObject()) - Origin(element);
  return {offset.x, offset.y, 0};
}

void SetLocalPosition(Transform& element, const glm::vec3& position) {
  if (!LayoutOf(element)) {
    element.SetLocalPosition(position);
    return;
  }
  // The pivot moves with anchoredPosition one for one.
  auto& layout = *element.gameObject().GetComponent<RectTransform>();
  const glm::vec3 now = LocalPosition(element);
  layout.anchoredPosition += glm::vec2(position.x - now.x, position.y - now.y);
}

glm::vec3 LocalPositionAt(const Transform& target, const Transform& mover) {
  if (LayoutOf(target) && LayoutOf(mover)) {
    const glm::vec2 offset = PivotPoint(target.gameObject()) - Origin(mover);
    return {offset.x, offset.y, 0};
  }
  const Transform* parent = mover.parent();
  return parent ? parent->InverseTransformPoint(target.position()) : target.position();
}

}  // namespace vantle::InterfacePosition
