/*
 * Switches its object on or off by the type of the current screen. OnStart registers for later
 * screen changes and then applies the present screen by hand, because a screen shown before the
 * registration would otherwise go unnoticed.
 */
#include "ui/InGameUIChecker.h"

#include "flow/VantleController.h"
#include "platform/objects/GameObject.h"
#include "ui/InGameScreen.h"

namespace vantle {

void InGameUIChecker::OnStart() {
  VantleController* controller = VantleController::Current();
  if (!controller) return;  // a level on its own: the object keeps its configured state
  controller->onScreenLoaded.Register(*this, &InGameUIChecker::CheckUI);
  CheckUI(controller->currentScreen.Get());
}

void InGameUIChecker::OnDestroy() {
  if (VantleController* controller = VantleController::Current())
    controller->onScreenLoaded.Unregister(*this, &InGameUIChecker::CheckUI);
}

void InGameUIChecker::CheckUI(UiWindow* obj) {
  // The cast also gives null for a null `obj`, so having no current screen switches the object
  // off.
  gameObject().SetActive(dynamic_cast<InGameScreen*>(obj) != nullptr);
}

}  // namespace vantle
