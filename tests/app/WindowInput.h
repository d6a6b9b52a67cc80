#pragma once
// Input for a game run in the offscreen window, through SDL's event queue as a player's would
// come: frames until something holds, key presses, mouse taps on controls.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "flow/VantleController.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Clock.h"

namespace vantle::testing {

// Runs frames until `done` holds or `seconds` of real time pass; whether it came.
template <typename Done>
bool RunUntil(App& app, Done done, double seconds = 10) {
  const double until = Time::realtimeSinceStartup() + seconds;
  while (!done() && Time::realtimeSinceStartup() < until) app.RunFrame();
  return done();
}

inline void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A press and release of `key`, queued for the next frame.
inline void QueueKey(SDL_Scancode scancode, SDL_Keycode key) {
  for (const bool down : {true, false}) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
    Push(event);
  }
}

// A mouse press and release on the centre of the control at `path` under the screens' root,
// queued for the next frame.
inline void QueueTap(App& app, const std::string& path) {
  Transform* control = VantleController::Current()->transform().Find(path);
  ASSERT_NE(control, nullptr) << path;
  const glm::vec2 at = control->gameObject().GetComponent<RectTransform>()->screenRect().center();
  const int height = app.engine().screen().height;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(at.x);
    event.button.y = height - static_cast<int>(at.y);  // SDL counts from the top
    Push(event);
  }
}

// The tap, then one frame; whether the app goes on.
inline bool Tap(App& app, const std::string& path) {
  QueueTap(app, path);
  return app.RunFrame();
}

}  // namespace vantle::testing
