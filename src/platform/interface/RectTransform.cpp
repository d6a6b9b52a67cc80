#include "platform/interface/RectTransform.h"

#include <glm/common.hpp>

#include "platform/interface/Canvas.h"
#include "platform/objects/Engine.h"

namespace vantle {

namespace {

// A rect in some layout space and that space's pixels per unit.
struct Space {
  Rect rect;
  float scale = 1;
};

Space ScreenSpace() { return {{glm::vec2(0), Engine::Current().screen().size()}, 1}; }

Space SpaceOf(const GameObject& object);

// The layout space that `object`'s own rect is laid out in.
Space SpaceAbove(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  return parent ? SpaceOf(parent->gameObject()) : ScreenSpace();
}

// The rect `object` offers its children.
Space SpaceOf(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    // Canvas::rect() and scaleFactor() in one go, so the scale is worked out once.
    const glm::vec2 pixels = Engine::Current().screen().size();
    const float scale = canvas->ScaleFactorFor(pixels);
    return {{glm::vec2(0), pixels / scale}, scale};
  }
  if (const RectTransform* layout = object.GetComponent<RectTransform>()) {
    Space above = SpaceAbove(object);
    if (layout->insideSafeArea) {
      const Engine::Screen::Insets& insets = Engine::Current().screen().safeInsets;
      above.rect.min += glm::vec2(insets.left, insets.bottom) / above.scale;
      above.rect.max -= glm::vec2(insets.right, insets.top) / above.scale;
      above.rect.max = glm::max(above.rect.max, above.rect.min);
    }
    return {layout->RectIn(above.rect), above.scale};
  }
  return SpaceAbove(object);
}

}  // namespace

Rect RectTransform::RectIn(const Rect& parent) const {
  const glm::vec2 boxMin = parent.min + parent.size() * anchorMin;
  const glm::vec2 boxMax = parent.min + parent.size() * anchorMax;
  const glm::vec2 size = (boxMax - boxMin) + sizeDelta;
  const glm::vec2 reference = boxMin + (boxMax - boxMin) * pivot;
  const glm::vec2 min = reference + anchoredPosition - size * pivot;
  return {min, min + size};
}

Rect RectTransform::canvasRect() const { return SpaceOf(gameObject()).rect; }

Rect RectTransform::screenRect() const {
  const Space space = SpaceOf(gameObject());
  return space.rect.Scaled(space.scale);
}

}  // namespace vantle
