#pragma once
// Input: the player's keys, sticks, mouse and touches as the app reports them, read by game
// code through the namespace Input (on the current engine, like Time).
//
// Frame edges: the app calls Input::BeginFrame() before each Engine::Frame (tests do the
// same). It clears the "went down this frame" flags and moves touch phases on, so a press
// reported between two frames reads as down during exactly the next frame.
//
// Pointer events reach it through Interface::HandlePointer, which records them here and
// then dispatches clicks to buttons; the other events the app reports here directly.
//
// Coordinates: pointer positions are screen pixels with the origin at the bottom-left corner
// and y up, the convention of RectTransform::screenRect(). The app flips SDL's y.
//
// Axes ("Horizontal" = x, "Vertical" = y, each -1..1) come from three sources:
//   - the on-screen stick (SetStick), clamped to the unit circle;
//   - the keyboard: D/Right minus A/Left, W/Up minus S/Down, a diagonal normalised to length 1;
//   - the gamepad's left stick (SetGamepadStick), with a radial dead zone; beyond it the
//     magnitude is rescaled so that it rises from 0 at the dead zone's edge to 1.
// The source whose vector is longest wins as a whole (its x and y together; on a tie the
// on-screen stick, then the keyboard), so two sources never add up to a faster move.
// Values are raw: no smoothing.

#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/objects/EngineService.h"

namespace vantle {

// The keys the game reads. The app maps every other key to Other, which still counts for
// anyKeyDown().
enum class Key { W, A, S, D, Up, Down, Left, Right, Space, Return, Escape, Other };

enum class TouchPhase {
  Began,       // went down since the last BeginFrame
  Moved,       // moved since the last BeginFrame
  Stationary,  // held without moving since the last BeginFrame
  Ended,       // lifted since the last BeginFrame; gone after the next one
};

struct Touch {
  int id = 0;             // the app's id of the finger, 0.. (stable while it is held)
  glm::vec2 position{0};  // screen pixels, origin bottom-left, y up
  TouchPhase phase = TouchPhase::Began;
};

// The engine's input state. Game code reads it through the namespace Input.
class InputSystem : public EngineService {
 public:
  explicit InputSystem(Engine&) {}

  void BeginFrame();

  // ---- fed by the app ----
  // Key repeats (a down for a key already held) are ignored.
  void OnKeyDown(Key key);
  void OnKeyUp(Key key);
  void OnGamepadButtonDown(int button);
  void OnGamepadButtonUp(int button);
  void SetStick(glm::vec2 value);
  void SetGamepadStick(glm::vec2 value);
  // Pointer id -1 is the mouse (its left button), 0.. a touch.
  void OnPointerDown(int id, glm::vec2 position);
  void OnPointerMove(int id, glm::vec2 position);
  void OnPointerUp(int id, glm::vec2 position);

  // ---- read by the game ----
  // -1..1; an unknown name is logged (once per name) and gives 0.
  float GetAxis(const std::string& name);
  // Both axes as one vector of length at most 1.
  glm::vec2 movement() const;
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  // A key, a gamepad button, the mouse button or a touch went down this frame.
  bool anyKeyDown() const { return anyDown_; }
  glm::vec2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton() const { return mouseHeld_; }
  bool GetMouseButtonDown() const { return mouseDown_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at `index` (0..touchCount()-1, in the order they went down); throws
  // std::out_of_range otherwise.
  const Touch& GetTouch(int index) const;
  // The touch with the app's id `id`, or nullptr when that finger is not down.
  const Touch* FindTouch(int id) const;
  // The last position of pointer `id` (-1 the mouse); false for a touch that is not down.
  bool PointerPosition(int id, glm::vec2& position) const;

  // Gamepad stick magnitudes below this (0..1) read as 0.
  float gamepadDeadZone = 0.2f;

 private:
  glm::vec2 KeyboardVector() const;
  glm::vec2 GamepadVector() const;
  Touch* LiveTouch(int id);

  std::vector<Key> held_;
  std::vector<Key> downThisFrame_;
  std::vector<int> buttonsHeld_;
  glm::vec2 stick_{0};
  glm::vec2 gamepadStick_{0};
  glm::vec2 mousePosition_{0};
  bool mouseHeld_ = false;
  bool mouseDown_ = false;
  bool anyDown_ = false;
  std::vector<Touch> touches_;
  std::set<std::string> unknownAxes_;  // already logged
};

// Reads and feeds of the current engine's input.
namespace Input {
void BeginFrame();
void OnKeyDown(Key key);
void OnKeyUp(Key key);
void OnGamepadButtonDown(int button);
void OnGamepadButtonUp(int button);
void SetStick(glm::vec2 value);
void SetGamepadStick(glm::vec2 value);
void OnPointerDown(int id, glm::vec2 position);
void OnPointerMove(int id, glm::vec2 position);
void OnPointerUp(int id, glm::vec2 position);

float GetAxis(const std::string& name);
glm::vec2 movement();
bool GetKey(Key key);
bool GetKeyDown(Key key);
bool anyKeyDown();
glm::vec2 mousePosition();
bool GetMouseButton();
bool GetMouseButtonDown();
int touchCount();
Touch GetTouch(int index);
}  // namespace Input

}  // namespace vantle
