#pragma once
// OnScreenStick: a floating thumb stick for touch screens. It appears where a press begins
// that is not over a control (Interface::IsPointerOverControl), follows that one pointer
// (other fingers are ignored until it lifts), and feeds Input::SetStick with the knob's
// offset from the press point divided by `radius`: the knob stays inside its ring, a
// deflection below `deadZone` reads as 0, and lifting resets the stick to 0.
//
// Where its pointer comes from: each OnUpdate it reads Input (the touches that began since
// the last Input::BeginFrame, the mouse button, the followed pointer's position), which the
// app feeds through Interface::HandlePointer. So it needs no hook of its own, and a component
// that reads the axes in an OnUpdate that runs before the stick's sees the previous frame's
// value.
//
// It may sit on a canvas (drawn with that canvas's order, faded by its canvas groups) or on
// an object of its own (drawn over every canvas). The interface renderer draws it while it
// is held, from visible(), center(), knob() and radius.

#include <glm/vec2.hpp>
#include <optional>

#include "platform/objects/Component.h"

namespace vantle {

class InputSystem;

class OnScreenStick : public Component {
 public:
  OnScreenStick() = default;
  // Copies the configuration; a copy is never held.
  OnScreenStick(const OnScreenStick& other)
      : Component(other), radius(other.radius), deadZone(other.deadZone) {}

  template <typename V>
  void Fields(V& v) {
    v("radius", radius);
    v("deadZone", deadZone);
  }

  void OnUpdate() override;
  void OnDisable() override;

  // Held: a pointer is steering it.
  bool visible() const { return pointer_.has_value(); }
  // Where the press began, screen pixels (origin bottom-left, y up); valid while visible.
  glm::vec2 center() const { return center_; }
  // The knob's position, screen pixels, at most `radius` from center(); valid while visible.
  glm::vec2 knob() const { return knob_; }
  // What it last gave Input::SetStick.
  glm::vec2 value() const { return value_; }

  float radius = 110;     // pixels from the centre to the ring, where the value reaches 1 (> 0)
  float deadZone = 0.1f;  // 0..1 of the radius that reads as no deflection

 private:
  void TryBegin(InputSystem& input);
  void Follow(InputSystem& input);
  void Begin(int pointer, glm::vec2 position);
  void MoveTo(glm::vec2 position);
  void Release();
  void Feed(glm::vec2 value);

  std::optional<int> pointer_;  // -1 the mouse, 0.. a touch
  glm::vec2 center_{0};
  glm::vec2 knob_{0};
  glm::vec2 value_{0};
};

}  // namespace vantle
