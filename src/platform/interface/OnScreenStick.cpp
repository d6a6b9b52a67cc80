/*
 * Steers by one pointer at a time: while none is held, each update looks for a fresh press off the
 * controls, and afterwards it follows that pointer until it lifts. Every change of position or
 * release ends in Feed, which keeps value() and the input system's stick in step.
 */
#include "platform/interface/OnScreenStick.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/interface/Input.h"
#include "platform/interface/Interface.h"
#include "platform/objects/Engine.h"

namespace vantle {

void OnScreenStick::OnUpdate() {
  InputSystem& input = Engine::Current().Service<InputSystem>();
  if (pointer_)
    Follow(input);
  else
    TryBegin(input);
}

void OnScreenStick::OnDisable() {
  // Release feeds the current engine's input, so without an engine only the pointer is dropped.
  if (pointer_ && Engine::CurrentOrNull()) Release();
  pointer_.reset();
}

void OnScreenStick::TryBegin(InputSystem& input) {
  const InterfaceSystem& interface = Engine::Current().Service<InterfaceSystem>();
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& touch = input.GetTouch(i);
    if (touch.phase == TouchPhase::Began && !interface.IsPointerOverControl(touch.id))
      return Begin(touch.id, touch.position);
  }
  // A press and release between two frames is a tap, not a steer.
  if (input.GetMouseButtonDown() && input.GetMouseButton() && !interface.IsPointerOverControl(-1))
    Begin(-1, input.mousePosition());
}

void OnScreenStick::Follow(InputSystem& input) {
  const int id = *pointer_;
  glm::vec2 position = input.mousePosition();
  bool held = input.GetMouseButton();
  bool pressedAgain = input.GetMouseButtonDown();
  if (id >= 0) {
    const Touch* touch = input.FindTouch(id);
    held = touch && touch->phase != TouchPhase::Ended;
    pressedAgain = touch && touch->phase == TouchPhase::Began;
    if (touch) position = touch->position;
  }
  // A press that began this frame on the followed id is a new one, so it must pass the control
  // test in TryBegin again.
  if (held && !pressedAgain) return MoveTo(position);
  // Lifted, or lifted and pressed again between two frames: that press may start it anew.
  Release();
  TryBegin(input);
}

void OnScreenStick::Begin(int pointer, glm::vec2 position) {
  pointer_ = pointer;
  center_ = position;
  MoveTo(position);
}

void OnScreenStick::MoveTo(glm::vec2 position) {
  // At least 1 pixel, so the divisions below never divide by zero.
  const float reach = std::max(radius, 1.0f);
  glm::vec2 offset = position - center_;
  const float length = glm::length(offset);
  if (length > reach) offset *= reach / length;
  knob_ = center_ + offset;
  // With radius 110, a pointer 220 pixels right of the center puts the knob at 110 and gives (1,
  // 0).
  const glm::vec2 value = offset / reach;
  Feed(glm::length(value) < std::clamp(deadZone, 0.0f, 1.0f) ? glm::vec2(0) : value);
}

void OnScreenStick::Release() {
  pointer_.reset();
  knob_ = center_;
  Feed(glm::vec2(0));
}

void OnScreenStick::Feed(glm::vec2 value) {
  value_ = value;
  Engine::Current().Service<InputSystem>().SetStick(value);
}

}  // namespace vantle
