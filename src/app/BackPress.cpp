#include "app/BackPress.h"

#include "flow/VantleController.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/PopupManager.h"
#include "ui/SettingsPopup.h"
#include "ui/SettingsWidget.h"
#include "ui/UpgradePopup.h"
#include "ui/VictoryScreen.h"

namespace vantle {

namespace {

bool SomethingTakesIt() {
  const PopupManager* popups = PopupManager::instance.Get();
  return (popups && popups->IsShowing()) || SettingsWidget::AnyOpen() || UpgradePopup::AnyOpen();
}

template <typename T>
bool Showing(const VantleController& controller) {
  return dynamic_cast<const T*>(controller.currentScreen.Get()) != nullptr;
}

}  // namespace

BackAction ChooseBackAction(bool start) {
  if (SomethingTakesIt()) return BackAction::None;
  const VantleController* controller = VantleController::Current();
  if (controller && Showing<InGameScreen>(*controller))
    return SettingsPopup::instance.Get() ? BackAction::Pause : BackAction::None;
  if (controller && (Showing<VictoryScreen>(*controller) || Showing<FailedScreen>(*controller)))
    return BackAction::None;
  return start ? BackAction::None : BackAction::Quit;
}

void PauseUnderSettings() {
  // Queued, not shown: the popup manager reads this frame's keys before it shows the queue,
  // so the press that opens the popup does not also close it.
  if (SettingsPopup* popup = SettingsPopup::instance.Get()) popup->AddPopupToQueue();
}

}  // namespace vantle
