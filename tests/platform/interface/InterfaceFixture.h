/*
 * Builds small interface scenes and records what clicking in them does. Constructing
 * InterfaceFixture registers the component types and sizes the screen, after which MakeCanvas
 * supplies the parent that Element, ImageAt and ButtonAt hang their objects on. Tap sends a press
 * and a release through Interface::HandlePointer, and listeners added by ButtonAt append to the
 * clicks journal. A ClickCounter whose journal points at the same list puts bound calls and
 * listeners in one order.
 */
#pragma once
// Helpers for the interface tests: a screen where canvas units are pixels, and builders for
// canvases, elements, images and buttons.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include "ObjectTree.h"
#include "Recorder.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Registration.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/Input.h"
#include "platform/interface/Interface.h"
#include "platform/interface/InterfaceRegistration.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"

namespace vantle::testing {

// A bound target that notes its calls.
class ClickCounter : public Component {
 public:
  void Count() {
    // Counting works without a journal; the pointer is optional and not owned.
    ++count;
    if (journal) journal->push_back("binding");
  }
  void Add(int amount) { added += amount; }
  void Fail() { throw std::runtime_error("bound call broke"); }
  template <typename V>
  void Fields(V&) {}

  int count = 0;
  int added = 0;
  Journal* journal = nullptr;
};

inline void RegisterTypes() {
  RegisterInterfaceTypes();
  Register<ClickCounter>("ClickCounter")
      .Operation("Count", &ClickCounter::Count)
      .Operation("Add", &ClickCounter::Add)
      .Operation("Fail", &ClickCounter::Fail);
}

inline std::string Show(const Rect& r) {
  return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ")-(" + std::to_string(r.max.x) +
         ", " + std::to_string(r.max.y) + ")";
}

inline ::testing::AssertionResult Near(const Rect& actual, const Rect& expected) {
  // The two corners are compared component by component, so a size error shows up as a wrong max.
  const glm::vec2 a[] = {actual.min, actual.max}, e[] = {expected.min, expected.max};
  for (int i = 0; i < 2; ++i)
    if (glm::any(glm::greaterThan(glm::abs(a[i] - e[i]), glm::vec2(1e-3f))))
      return ::testing::AssertionFailure() << Show(actual) << " instead of " << Show(expected);
  return ::testing::AssertionSuccess();
}

// An interface on a 1080x1920 screen, where a canvas at the default reference resolution
// has scale 1, so canvas units are pixels.
struct InterfaceFixture {
  // Members are destroyed in reverse order, so listeners held by the engine's objects can still
  // reach this list while the engine goes down.
  Journal clicks;  // outlives the engine
  Engine engine;

  InterfaceFixture() {
    RegisterTypes();
    engine.screen().width = 1080;
    engine.screen().height = 1920;
  }

  GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
    GameObject& object = CreateObject(name);
    object.AddComponent<Canvas>().sortOrder = sortOrder;
    return object;
  }
  GameObject& Element(GameObject& parent, const std::string& name, Rect rect) {
    // The qualifier is needed: a plain Element would find this member again and recurse without
    // end.
    return testing::Element(parent, name, rect);
  }
  GameObject& ImageAt(GameObject& parent, const std::string& name, Rect rect) {
    GameObject& object = Element(parent, name, rect);
    object.AddComponent<Image>();
    return object;
  }
  GameObject& ButtonAt(GameObject& parent, const std::string& name, Rect rect) {
    GameObject& object = Element(parent, name, rect);
    // The name is captured by value because the caller's string may be gone by the time of the
    // click; the captured this means the fixture must stay where it is.
    object.AddComponent<Button>().AddListener([this, name] { clicks.push_back(name); });
    return object;
  }
  GameObject* Named(const std::string& name) {
    // With duplicate names the first one in FindAll's order wins, and an unknown name gives null.
    for (Transform* at : engine.FindAll<Transform>())
      if (at->name() == name) return &at->gameObject();
    return nullptr;
  }
  void Tap(glm::vec2 down, glm::vec2 up, int pointer = -1) {
    Interface::HandlePointer(PointerPhase::Down, pointer, down);
    Interface::HandlePointer(PointerPhase::Up, pointer, up);
  }
};

inline Rect Box(float x, float y, float width, float height) { return {{x, y}, {x + width, y + height}}; }

}  // namespace vantle::testing
