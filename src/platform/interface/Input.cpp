/*
 * Gathers keyboard, mouse, touch and gamepad events into one state that game code polls. The event
 * handlers change that state as events arrive, and BeginFrame clears what lasts a single frame, so
 * it has to run before a frame's events are delivered; run after them, it would wipe their down
 * marks before anyone reads them. Pointer id -1 is the mouse and other ids are touches. The static
 * Input functions pass each call on to the current engine's InputSystem.
 */
#include "platform/interface/Input.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "platform/objects/Engine.h"

namespace vantle {

namespace {

template <typename T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename T>
void Erase(std::vector<T>& list, const T& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

glm::vec2 ClampToUnitCircle(glm::vec2 value) {
  const float length = glm::length(value);
  // The test also spares a zero vector the division by its length.
  return length > 1 ? value / length : value;
}

}  // namespace

void InputSystem::BeginFrame() {
  downThisFrame_.clear();
  mouseDown_ = false;
  anyDown_ = false;
  // Ended touches go before the rest turn Stationary; the other way round they would lose the
  // Ended mark and stay listed for good.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                 touches_.end());
  for (Touch& touch : touches_) touch.phase = TouchPhase::Stationary;
}

void InputSystem::OnKeyDown(Key key) {
  // Without this test a held key's repeats would count as new presses in GetKeyDown.
  if (Contains(held_, key)) return;  // a repeat
  held_.push_back(key);
  downThisFrame_.push_back(key);
  anyDown_ = true;
}

// downThisFrame_ is left alone, so a key tapped within one frame still shows in GetKeyDown.
void InputSystem::OnKeyUp(Key key) { Erase(held_, key); }

void InputSystem::OnGamepadButtonDown(int button) {
  if (Contains(buttonsHeld_, button)) return;
  buttonsHeld_.push_back(button);
  anyDown_ = true;
}

void InputSystem::OnGamepadButtonUp(int button) { Erase(buttonsHeld_, button); }

void InputSystem::SetStick(glm::vec2 value) { stick_ = ClampToUnitCircle(value); }

void InputSystem::SetGamepadStick(glm::vec2 value) { gamepadStick_ = value; }

Touch* InputSystem::LiveTouch(int id) {
  for (Touch& touch : touches_)
    if (touch.id == id && touch.phase != TouchPhase::Ended) return &touch;
  return nullptr;
}

void InputSystem::OnPointerDown(int id, glm::vec2 position) {
  anyDown_ = true;
  if (id == -1) {
    mousePosition_ = position;
    mouseHeld_ = true;
    mouseDown_ = true;
    return;
  }
  if (Touch* touch = LiveTouch(id)) {  // a missed up: the finger starts over
    touch->position = position;
    touch->phase = TouchPhase::Began;
    return;
  }
  // An ended touch with the same id may still be listed until the next BeginFrame, so an id can
  // stand here twice; FindTouch then picks the live one.
  touches_.push_back({id, position, TouchPhase::Began});
}

void InputSystem::OnPointerMove(int id, glm::vec2 position) {
  if (id == -1) {
    mousePosition_ = position;
    return;
  }
  Touch* touch = LiveTouch(id);
  if (!touch) return;
  touch->position = position;
  // Began is kept until the next frame, so that a finger that lands and moves at once is still
  // seen to land.
  if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
}

void InputSystem::OnPointerUp(int id, glm::vec2 position) {
  if (id == -1) {
    mousePosition_ = position;
    mouseHeld_ = false;
    return;
  }
  Touch* touch = LiveTouch(id);
  if (!touch) return;
  touch->position = position;
  touch->phase = TouchPhase::Ended;
}

glm::vec2 InputSystem::KeyboardVector() const {
  auto axis = [this](Key positive, Key positiveAlt, Key negative, Key negativeAlt) {
    const bool plus = GetKey(positive) || GetKey(positiveAlt);
    const bool minus = GetKey(negative) || GetKey(negativeAlt);
    return static_cast<float>(plus) - static_cast<float>(minus);
  };
  // Opposite keys cancel to 0. W with D gives (1, 1), cut back to about (0.71, 0.71) so that a
  // diagonal is no longer than a straight move.
  const glm::vec2 keys(axis(Key::D, Key::Right, Key::A, Key::Left), axis(Key::W, Key::Up, Key::S, Key::Down));
  return ClampToUnitCircle(keys);
}

glm::vec2 InputSystem::GamepadVector() const {
  const float length = glm::length(gamepadStick_);
  // Capping at 0.99 keeps the divisor 1 - deadZone above zero.
  const float deadZone = std::clamp(gamepadDeadZone, 0.0f, 0.99f);
  if (length <= deadZone) return glm::vec2(0);
  // Rescaled so that the output grows from 0 at the edge of the dead zone: with a zone of 0.2, a
  // length of 0.6 gives 0.4 / 0.8 = 0.5.
  const float scaled = std::min(1.0f, (length - deadZone) / (1 - deadZone));
  return gamepadStick_ * (scaled / length);
}

glm::vec2 InputSystem::movement() const {
  glm::vec2 best = stick_;
  // The sources are not added: the longest vector wins, and on a tie the earlier one stays.
  for (glm::vec2 candidate : {KeyboardVector(), GamepadVector()})
    if (glm::length(candidate) > glm::length(best)) best = candidate;
  return ClampToUnitCircle(best);
}

float InputSystem::GetAxis(const std::string& name) {
  if (name == "Horizontal") return movement().x;
  if (name == "Vertical") return movement().y;
  // insert succeeds only the first time, so a name asked for every frame is logged once.
  if (unknownAxes_.insert(name).second) Log::Error("Input has no axis '{}' (Horizontal, Vertical)", name);
  return 0;
}

bool InputSystem::GetKey(Key key) const { return Contains(held_, key); }

bool InputSystem::GetKeyDown(Key key) const { return Contains(downThisFrame_, key); }

const Touch& InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + ") with " +
                            std::to_string(touchCount()) + " touches");
  return touches_[static_cast<size_t>(index)];
}

const Touch* InputSystem::FindTouch(int id) const {
  // The live touch first: an ended finger that went down again this frame is the new one.
  const Touch* found = nullptr;
  for (const Touch& touch : touches_)
    if (touch.id == id && (!found || touch.phase != TouchPhase::Ended)) found = &touch;
  return found;
}

bool InputSystem::PointerPosition(int id, glm::vec2& position) const {
  if (id == -1) {
    position = mousePosition_;
    return true;
  }
  const Touch* touch = FindTouch(id);
  // For an unknown id `position` keeps the caller's value.
  if (touch) position = touch->position;
  return touch != nullptr;
}

// ---- the facade ----

namespace {
InputSystem& Now() { return Engine::Current().Service<InputSystem>(); }
}  // namespace

void Input::BeginFrame() { Now().BeginFrame(); }
void Input::OnKeyDown(Key key) { Now().OnKeyDown(key); }
void Input::OnKeyUp(Key key) { Now().OnKeyUp(key); }
void Input::OnGamepadButtonDown(int button) { Now().OnGamepadButtonDown(button); }
void Input::OnGamepadButtonUp(int button) { Now().OnGamepadButtonUp(button); }
void Input::SetStick(glm::vec2 value) { Now().SetStick(value); }
void Input::SetGamepadStick(glm::vec2 value) { Now().SetGamepadStick(value); }
void Input::OnPointerDown(int id, glm::vec2 position) { Now().OnPointerDown(id, position); }
void Input::OnPointerMove(int id, glm::vec2 position) { Now().OnPointerMove(id, position); }
void Input::OnPointerUp(int id, glm::vec2 position) { Now().OnPointerUp(id, position); }

float Input::GetAxis(const std::string& name) { return Now().GetAxis(name); }
glm::vec2 Input::movement() { return Now().movement(); }
bool Input::GetKey(Key key) { return Now().GetKey(key); }
bool Input::GetKeyDown(Key key) { return Now().GetKeyDown(key); }
bool Input::anyKeyDown() { return Now().anyKeyDown(); }
glm::vec2 Input::mousePosition() { return Now().mousePosition(); }
bool Input::GetMouseButton() { return Now().GetMouseButton(); }
bool Input::GetMouseButtonDown() { return Now().GetMouseButtonDown(); }
int Input::touchCount() { return Now().touchCount(); }
// Returns a copy, which stays valid when later events change the touch list.
Touch Input::GetTouch(int index) { return Now().GetTouch(index); }

}  // namespace vantle
