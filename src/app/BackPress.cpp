#include "app/BackPress.h"

#include "flow/VantleController.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/PopupManager.h"
#include "ui/QuitPopup.h"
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

bool AskingToQuit() {
  const PopupManager* popups = PopupManager::instance.Get();
  const QuitPopup* question = QuitPopup::instance.Get();
  return question && popups && popups->IsShowing() && popups->currentPopup.Get() == question;
}

template <typename T>
bool Showing(const VantleController& controller) {
  return dynamic_cast<const T*>(controller.currentScreen.Get()) != nullptr;
}

}  // namespace

BackAction ChooseBackAction(bool start) {
  // Start, never a way out, closes the question as it closes any popup.
  if (AskingToQuit()) return start ? BackAction::None : BackAction::Quit;
  if (SomethingTakesIt()) return BackAction::None;
  const VantleController* controller = VantleController::Current();
  if (controller && Showing<InGameScreen>(*controller))
    return SettingsPopup::instance.Get() ? BackAction::Pause : BackAction::None;
  if (controller && (Showing<VictoryScreen>(*controller) || Showing<FailedScreen>(*controller)))
    return BackAction::None;
  if (start) return BackAction::None;
  if (controller && Showing<MenuScreen>(*controller) && QuitPopup::instance.Get())
    return BackAction::AskToQuit;
  return BackAction::Quit;
}

void PauseUnderSettings() {
  // Queued, not shown: the popup manager reads this frame's keys before it shows the queue,
  // so the press that opens the popup does not also close it.
  if (SettingsPopup* popup = SettingsPopup::instance.Get()) popup->AddPopupToQueue();
}

void AskBeforeQuitting() {
  if (QuitPopup* popup = QuitPopup::instance.Get()) popup->Ask();
}

bool QuitChosen() {
  const QuitPopup* popup = QuitPopup::instance.Get();
  return popup && popup->quitChosen;
}

}  // namespace vantle
