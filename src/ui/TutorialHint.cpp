/*
 * Decides each frame whether the hand is shown, from a stored flag and the level counter. The
 * controller's screen event sets the flag when an in-game screen loads, and from then on Pending
 * stays false.
 */
#include "ui/TutorialHint.h"

#include "effects/MotionSettings.h"
#include "flow/LevelManager.h"
#include "flow/VantleController.h"
#include "ui/InGameScreen.h"

namespace vantle {

namespace {
constexpr double kFigureCentre = 1.5707963267948966;  // pi / 2: where the figure crosses its origin
}  // namespace

void TutorialHint::OnCreate() {
  if (VantleController* controller = VantleController::Current())
    controller->onScreenLoaded.Register(*this, &TutorialHint::OnScreenLoaded);
}

void TutorialHint::OnScreenLoaded(UiWindow* window) {
  // The event comes for whichever window was shown; only an in-game screen means that a level has
  // started.
  if (!dynamic_cast<InGameScreen*>(window)) return;
  tutorialDone.SetValue(1);
  if (TutorialMovement* movement = hand.Get())
    movement->gameObject().SetActive(false);  // not while the menu fades
}

bool TutorialHint::Pending() { return tutorialDone.Value() == 0 && LevelManager::Instance().Level() == 0; }

void TutorialHint::OnUpdate() {
  TutorialMovement& movement = *hand;
  const bool show = Pending();
  // Compared first, so SetActive runs only on a change.
  if (movement.gameObject().activeSelf() != show) movement.gameObject().SetActive(show);
  if (!show) return;
  const bool still = MotionSettings::Reduced();
  movement.SetEnabled(!still);
  if (still) movement.ShowAt(kFigureCentre);
}

}  // namespace vantle
