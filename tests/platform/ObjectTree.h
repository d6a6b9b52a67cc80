#pragma once
// Objects hung under a parent, and interface elements laid out in it, for test scenes.

#include <string>

#include <glm/vec2.hpp>

#include "platform/interface/RectTransform.h"
#include "platform/objects/Engine.h"

namespace vantle::testing {

inline GameObject& Child(const std::string& name, GameObject& parent) {
  GameObject& object = CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  return object;
}

inline RectTransform& Layout(GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                             glm::vec2 size) {
  auto& layout = object.AddComponent<RectTransform>();
  layout.anchorMin = layout.anchorMax = anchor;
  layout.pivot = pivot;
  layout.anchoredPosition = position;
  layout.sizeDelta = size;
  return layout;
}

// An element placed by its bottom-left corner in its parent's rect.
inline GameObject& Element(GameObject& parent, const std::string& name, Rect rect) {
  GameObject& object = Child(name, parent);
  Layout(object, glm::vec2(0), glm::vec2(0), rect.min, rect.size());
  return object;
}

}  // namespace vantle::testing
