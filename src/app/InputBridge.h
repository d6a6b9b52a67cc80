#pragma once
// InputBridge: turns SDL's events into the engine's input. The app hands it every event it
// polls (after Input::BeginFrame, before Engine::Frame); events it has no use for are ignored.
//
//   - keys: W A S D, the arrows, Space, Return (and keypad Enter), Escape (and a phone's back
//     key) to Input::OnKeyDown/OnKeyUp, every other key as Key::Other; repeats are dropped.
//     Keys go by their position on the keyboard (scancode), so WASD stays WASD on other
//     layouts; an event without a scancode goes by its key symbol.
//   - game controllers: opened as they are plugged in (SDL_CONTROLLERDEVICEADDED; SDL sends
//     one for each controller present when its subsystem starts) and closed as they go. The
//     left stick goes to Input::SetGamepadStick (-1..1, y up), buttons to
//     Input::OnGamepadButtonDown/Up as SDL_GameControllerButton values.
//   - the mouse (left button and motion) as pointer -1 and fingers as pointers 0.. to
//     Interface::HandlePointer, in screen pixels with the origin bottom-left. A finger takes
//     the smallest id no other held finger has (the first finger 0, a second one 1). The mouse
//     events SDL makes up from touches (and the touches it makes up from the mouse) are
//     dropped, so a tap counts once.
//   - losing focus lifts every held key, finger and the mouse button (away from every
//     control, so nothing is clicked) and centres the controller stick: their releases would
//     never arrive.
//
// Escape, a phone's back key and a controller's B or Back button mean "close the top popup,
// or go back": TakeEscape() tells the app once per press. A controller's Start means "pause":
// TakeStart() tells it once per press. All of them reach Input as Key::Escape too, for the
// popups and panels that close on it themselves.

#include <SDL.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/interface/Input.h"

namespace vantle {

class Engine;

class InputBridge {
 public:
  InputBridge() = default;
  InputBridge(const InputBridge&) = delete;
  InputBridge& operator=(const InputBridge&) = delete;

  void HandleSdlEvent(Engine& engine, const SDL_Event& event);
  // True when an escape press arrived since the last call.
  bool TakeEscape() { return std::exchange(escape_, false); }
  // True when a controller's Start press arrived since the last call.
  bool TakeStart() { return std::exchange(start_, false); }

 private:
  struct CloseController {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
  };
  using Controller = std::unique_ptr<SDL_GameController, CloseController>;
  struct Finger {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
  };

  void OnKey(Engine& engine, const SDL_KeyboardEvent& event);
  void OnMouse(Engine& engine, const SDL_Event& event);
  void OnFinger(Engine& engine, const SDL_TouchFingerEvent& event);
  void OnAxis(Engine& engine, const SDL_ControllerAxisEvent& event);
  void OnButton(Engine& engine, const SDL_ControllerButtonEvent& event);
  void ControllerAdded(int deviceIndex);
  void ControllerRemoved(Engine& engine, SDL_JoystickID instance);
  void ReleaseAll(Engine& engine);
  glm::vec2 MousePixels(Engine& engine, Uint32 windowId, int x, int y) const;

  std::vector<Controller> controllers_;
  std::vector<Finger> fingers_;
  std::vector<Key> keysHeld_;
  glm::vec2 gamepadStick_{0};
  bool mouseHeld_ = false;
  bool escape_ = false;
  bool start_ = false;
};

}  // namespace vantle
