/*
 * Sorts each SDL event by type into one handler, which translates it and passes it on at once to
 * the engine's InputSystem (keys, stick, buttons) or InterfaceSystem (mouse and fingers). What is
 * down is remembered in keysHeld_, fingers_ and mouseHeld_, so that losing focus can send the
 * releases itself. Escape and Start presses are also latched in escape_ and start_ until the Take
 * calls read and clear them. Pointer positions use the engine's current screen size, with y turned
 * to point up.
 */
#include "app/InputBridge.h"

#include <algorithm>
#include <optional>

#include "platform/interface/Interface.h"
#include "platform/objects/Engine.h"

namespace vantle {

namespace {

// Where a pointer lifted on losing focus is said to be: off every control.
constexpr glm::vec2 kNowhere{-1e6f, -1e6f};

std::optional<Key> FromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

std::optional<Key> FromSymbol(SDL_Keycode symbol) {
  switch (symbol) {
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

// The symbol is consulted only when the scancode is unknown. On a French layout the key in the W
// position has the symbol z but scancode W, so it gives Key::W. A known scancode without an entry
// gives Key::Other, whatever its symbol.
Key KeyOf(const SDL_Keysym& keysym) {
  if (keysym.scancode == SDL_SCANCODE_UNKNOWN) return FromSymbol(keysym.sym).value_or(Key::Other);
  return FromScancode(keysym.scancode).value_or(Key::Other);
}

// The raw range is lopsided, -32768 to 32767: the lowest value divides to just under -1 and the
// clamp brings it back.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

void InputBridge::HandleSdlEvent(Engine& engine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return OnKey(engine, event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      return OnMouse(engine, event);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return OnFinger(engine, event.tfinger);
    case SDL_CONTROLLERAXISMOTION:
      return OnAxis(engine, event.caxis);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return OnButton(engine, event.cbutton);
    case SDL_CONTROLLERDEVICEADDED:
      return ControllerAdded(event.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED:
      return ControllerRemoved(engine, event.cdevice.which);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(engine);
      return;
    default:
      return;
  }
}

void InputBridge::OnKey(Engine& engine, const SDL_KeyboardEvent& event) {
  // A repeat let through would set escape_ again after TakeEscape had cleared it, so one long
  // press would count several times.
  if (event.repeat) return;
  InputSystem& input = engine.Service<InputSystem>();
  const Key key = KeyOf(event.keysym);
  const auto held = std::find(keysHeld_.begin(), keysHeld_.end(), key);
  if (event.type == SDL_KEYUP) {
    if (held != keysHeld_.end()) keysHeld_.erase(held);
    // Passed on even when the key is not in keysHeld_, as when ReleaseAll has already lifted it.
    input.OnKeyUp(key);
    return;
  }
  // Each Key is listed once, however many physical keys map to it, so ReleaseAll sends a single
  // release for it.
  if (held == keysHeld_.end()) keysHeld_.push_back(key);
  if (key == Key::Escape) escape_ = true;
  input.OnKeyDown(key);
}

void InputBridge::OnMouse(Engine& engine, const SDL_Event& event) {
  InterfaceSystem& interface = engine.Service<InterfaceSystem>();
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it
    interface.HandlePointer(PointerPhase::Move, -1,
                            MousePixels(engine, event.motion.windowID, event.motion.x, event.motion.y));
    return;
  }
  const SDL_MouseButtonEvent& button = event.button;
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // Kept for ReleaseAll, which sends the pointer's Up only if the button is still down.
  mouseHeld_ = down;
  interface.HandlePointer(down ? PointerPhase::Down : PointerPhase::Up, -1,
                          MousePixels(engine, button.windowID, button.x, button.y));
}

void InputBridge::OnFinger(Engine& engine, const SDL_TouchFingerEvent& event) {
  if (event.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse events carry it
  const Engine::Screen& screen = engine.screen();
  // SDL gives finger positions as fractions of the window with y down. On a 1920 by 1080 screen,
  // (0.25, 0.1) becomes (480, 972).
  const glm::vec2 position(event.x * static_cast<float>(screen.width),
                           (1 - event.y) * static_cast<float>(screen.height));
  // Matched by device and finger together, since finger ids from two touch devices may coincide.
  auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
    return f.device == event.touchId && f.finger == event.fingerId;
  });
  InterfaceSystem& interface = engine.Service<InterfaceSystem>();
  if (event.type == SDL_FINGERDOWN) {
    if (known == fingers_.end()) {  // else a lost lift: the finger starts over with its id
      // Counts up past the ids in use: with 0 and 2 held, the new finger gets 1.
      int id = 0;
      while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
      // insert returns an iterator to the new entry, so `known` is valid even if the vector has
      // moved its storage.
      known = fingers_.insert(fingers_.end(), {event.touchId, event.fingerId, id});
    }
    interface.HandlePointer(PointerPhase::Down, known->id, position);
    return;
  }
  if (known == fingers_.end()) return;  // went down before we were listening
  // Copied first, because erasing the entry invalidates `known`.
  const int id = known->id;
  if (event.type == SDL_FINGERUP) fingers_.erase(known);
  interface.HandlePointer(event.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, id, position);
}

void InputBridge::OnAxis(Engine& engine, const SDL_ControllerAxisEvent& event) {
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX)
    gamepadStick_.x = AxisValue(event.value);
  else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY)
    gamepadStick_.y = -AxisValue(event.value);  // SDL's y points down
  else
    return;
  // An event carries one axis, so the other keeps its last value in gamepadStick_ and both are
  // sent together. Other axes have returned by now.
  engine.Service<InputSystem>().SetGamepadStick(gamepadStick_);
}

void InputBridge::OnButton(Engine& engine, const SDL_ControllerButtonEvent& event) {
  InputSystem& input = engine.Service<InputSystem>();
  const bool back = event.button == SDL_CONTROLLER_BUTTON_B || event.button == SDL_CONTROLLER_BUTTON_BACK;
  const bool start = event.button == SDL_CONTROLLER_BUTTON_START;
  // The keyboard and the controller share Key::Escape: letting go of the button must not lift the
  // key while the keyboard still holds it.
  const bool keyboardEscape = std::find(keysHeld_.begin(), keysHeld_.end(), Key::Escape) != keysHeld_.end();
  if (event.type == SDL_CONTROLLERBUTTONUP) {
    if ((back || start) && !keyboardEscape) input.OnKeyUp(Key::Escape);
    return input.OnGamepadButtonUp(event.button);
  }
  // Or-ed in, so that another button pressed before the app asks does not wipe out a press it has
  // yet to take.
  escape_ |= back;
  start_ |= start;
  if (back || start) input.OnKeyDown(Key::Escape);  // popups close on the key
  input.OnGamepadButtonDown(event.button);
}

void InputBridge::ControllerAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // An added event names a device index, which can shift as devices come and go. The instance id
  // stays with the device and is what a removal names, so open controllers are compared by it.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A device announced twice is opened once.
  for (const Controller& open : controllers_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open.get())) == instance) return;
  if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
    controllers_.emplace_back(controller);
}

void InputBridge::ControllerRemoved(Engine& engine, SDL_JoystickID instance) {
  // Erasing the entry closes the controller through its deleter.
  std::erase_if(controllers_, [instance](const Controller& open) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open.get())) == instance;
  });
  // A stick pulled out while tilted sends no return to the centre. The value is shared, so it is
  // centred whichever controller left.
  gamepadStick_ = glm::vec2(0);
  engine.Service<InputSystem>().SetGamepadStick(gamepadStick_);
}

// Goes through the records of what is down and empties them, so a second loss of focus sends no
// further key or pointer releases. A finger still on the glass is ignored until it goes down
// again. Escape and Start presses not yet taken stay latched.
void InputBridge::ReleaseAll(Engine& engine) {
  InputSystem& input = engine.Service<InputSystem>();
  for (Key key : keysHeld_) input.OnKeyUp(key);
  keysHeld_.clear();
  InterfaceSystem& interface = engine.Service<InterfaceSystem>();
  for (const Finger& finger : fingers_) interface.HandlePointer(PointerPhase::Up, finger.id, kNowhere);
  fingers_.clear();
  if (mouseHeld_) interface.HandlePointer(PointerPhase::Up, -1, kNowhere);
  mouseHeld_ = false;
  gamepadStick_ = glm::vec2(0);
  input.SetGamepadStick(gamepadStick_);
}

// Scales window points to screen pixels and flips y. With a window of 800 by 600 points on a 1600
// by 1200 screen the scale is 2, so point (0, 0) becomes (1, 1199).
glm::vec2 InputBridge::MousePixels(Engine& engine, Uint32 windowId, int x, int y) const {
  const Engine::Screen& screen = engine.screen();
  glm::vec2 perPoint(1);  // high-DPI screens have more pixels than window points
  SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  int width = 0, height = 0;
  if (window) SDL_GetWindowSize(window, &width, &height);
  // Without a window, or with an empty one, the scale stays 1 and nothing is divided by zero.
  if (width > 0 && height > 0)
    perPoint = glm::vec2(static_cast<float>(screen.width) / static_cast<float>(width),
                         static_cast<float>(screen.height) / static_cast<float>(height));
  // The middle of the pixel under the pointer, counted from the bottom.
  return {(static_cast<float>(x) + 0.5f) * perPoint.x,
          static_cast<float>(screen.height) - (static_cast<float>(y) + 0.5f) * perPoint.y};
}

}  // namespace vantle
