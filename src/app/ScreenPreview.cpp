/*
 * Turns a screen name into the call that puts it up, once the flow controller has a current
 * screen. Whole screens go straight through UiWindow::Show; panels and popups go through helpers
 * that look up a live object and skip the popup when there is none. Two helpers first switch the
 * screen beneath, the others open over what is already shown.
 */
#include "app/ScreenPreview.h"

#include "flow/VantleController.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Log.h"
#include "services/AdManager.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/QuitPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/SettingsWidget.h"
#include "ui/UpgradePopup.h"
#include "ui/VictoryScreen.h"

namespace vantle {

// Kept in step by hand with the chain in PreviewScreen: a name added only here ends in its "No
// screen called" error.
const std::vector<std::string>& ScreenNames() {
  static const std::vector<std::string> names{"menu",          "ingame",        "victory",
                                              "failed",        "menu-settings", "ingame-settings",
                                              "victory-video", "menu-upgrades", "menu-quit"};
  return names;
}

namespace {

// The call is a toggle, so a panel already open is left alone rather than closed.
void OpenSettingsPanel() {
  if (SettingsWidget* widget = FindFirst<SettingsWidget>(); widget && !widget->open) widget->ToggleSettings();
}

void ShowSettingsOverPlay() {
  UiWindow::Show<InGameScreen>();
  if (SettingsPopup* popup = SettingsPopup::instance.Get()) popup->AddPopupToQueue();
}

// Outside editor mode the victory screen stays up without the popup, and PreviewScreen still
// returns true.
void ShowVideoOverVictory() {
  UiWindow::Show<VictoryScreen>();
  if (!Engine::Current().isEditor()) {
    Log::Error("The rewarded-video popup exists only in editor mode (--editor)");
    return;
  }
  AdManager* ads = AdManager::TryInstance();
  VictoryScreen* victory = VictoryScreen::instance.Get();
  if (!ads || !victory) return;
  ads->loadingRewardedVideo = 0;  // no waiting for the cool-down in a picture
  victory->TryGet80Coins();
}

void OpenUpgrades() {
  if (UpgradePopup* popup = UpgradePopup::TryInstance()) popup->ShowPlayerUpgrades();
}

void AskToQuit() {
  if (QuitPopup* popup = QuitPopup::instance.Get()) popup->Ask();
}

}  // namespace

bool PreviewScreen(const std::string& name) {
  const VantleController* controller = VantleController::Current();
  if (!controller || controller->currentScreen.IsEmpty()) return false;
  if (name == "menu") return true;  // already up
  if (name == "ingame")
    UiWindow::Show<InGameScreen>();
  else if (name == "victory")
    UiWindow::Show<VictoryScreen>();
  else if (name == "failed")
    UiWindow::Show<FailedScreen>();
  else if (name == "menu-settings")
    OpenSettingsPanel();
  else if (name == "ingame-settings")
    ShowSettingsOverPlay();
  else if (name == "victory-video")
    ShowVideoOverVictory();
  else if (name == "menu-upgrades")
    OpenUpgrades();
  else if (name == "menu-quit")
    AskToQuit();
  else
    Log::Error("No screen called '{}'", name);
  // Also reached when a helper found no popup, so a caller repeating until true stops after one
  // try.
  return true;
}

}  // namespace vantle
