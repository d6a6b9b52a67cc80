#pragma once
// Interface: which control the pointer is over, and clicks.
//
// A ray target is an object active in hierarchy with a RectTransform and an active, enabled
// Image with raycastTarget or an active, enabled Button, inside an enabled Canvas, with no
// enabled CanvasGroup with blocksRaycasts false on it or above it. Where targets overlap the
// topmost wins: the canvas with the higher sortOrder, within one canvas the one drawn later
// (a later sibling's subtree over an earlier one's, a child over its parent); between
// canvases of equal order the one found later (scene load order, roots in order). A nested
// canvas starts its own sortOrder.
//
// Clicks: the app hands every pointer event to Interface::HandlePointer, which records it in
// Input and then dispatches it. A press goes to the button that handles the topmost target
// under the pointer (the first active, enabled Button on the target or its parents); a
// release of the same pointer on a target handled by that same button clicks it
// (Button::Click, which checks interactable). Dragging out and back in still clicks; a press
// on a control above a button (an Image over it) never reaches the button.
//
// Touch area: a finger is wider than a small button, so a Button's target reaches at least
// kMinimumTouchPoints device points (Screen::pixelScale pixels each) round its rect's centre.
// A target hit inside its own rect wins over one hit only in that margin, so neighbours
// drawn closer than the margin still get their own taps.

#include <glm/vec2.hpp>
#include <utility>
#include <vector>

#include "platform/interface/Button.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/EngineService.h"
#include "platform/objects/GameObject.h"

namespace vantle {

enum class PointerPhase { Down, Move, Up };

constexpr float kMinimumTouchPoints = 44;

// Where `object` takes the pointer, in screen pixels: its RectTransform's screen rect, grown
// round its centre to the touch area when it has an active, enabled Button.
Rect TouchRect(const GameObject& object);

class InterfaceSystem : public EngineService {
 public:
  explicit InterfaceSystem(Engine& engine) : engine_(engine) {}

  // Records the event in Input (pointer id -1 the mouse, 0.. a touch; screen pixels,
  // origin bottom-left, y up), then presses or clicks buttons as described above.
  void HandlePointer(PointerPhase phase, int id, glm::vec2 position);
  // The topmost ray target at `position` in screen pixels, or nullptr.
  GameObject* ControlAt(glm::vec2 position) const;
  // Pointer `pointerId` (-1 the mouse, 0.. a touch that is down or ended this frame) lies on
  // a ray target.
  bool IsPointerOverControl(int pointerId = -1) const;

 private:
  Button* HandlerAt(glm::vec2 position) const;

  Engine& engine_;
  std::vector<std::pair<int, Ref<Button>>> pressed_;  // pointer id, the button it went down on
};

// The current engine's interface.
namespace Interface {
void HandlePointer(PointerPhase phase, int id, glm::vec2 position);
bool IsPointerOverControl(int pointerId = -1);
}  // namespace Interface

}  // namespace vantle
