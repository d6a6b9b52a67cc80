#include "ui/MenuScreen.h"

#include <cmath>

#include "core/UIHelper.h"
#include "flow/VantleController.h"
#include "platform/interface/Input.h"
#include "platform/objects/Engine.h"
#include "ui/PopupManager.h"
#include "ui/SaveNote.h"
#include "ui/SettingsWidget.h"
#include "ui/UpgradePopup.h"

namespace vantle {

void MenuScreen::OnCreate() {
  instance = Ref<MenuScreen>(this);
  _levelManager = Ref<LevelManager>(&LevelManager::Instance());
  _levelManager->Init();
  _vantlePlayer = Ref<VantlePlayer>(&VantlePlayer::Instance());
}

void MenuScreen::Show() {
  UiWindow::Show();
  started_ = false;
  stickTaken_ = false;
  if (TextLabel* label = levelLabel.Get()) label->text = "LEVEL " + LevelManager::Instance().GetLevelText();
  SaveNote::Follow(saveWarning, saveWarningReason);
  _vantlePlayer->Reset();
  _levelManager->DeleteOldLevel();
  _levelManager->CreateNewLevel();
}

bool MenuScreen::AnythingOver() {
  return PopupManager::AnyUp() || UpgradePopup::AnyOpen() || SettingsWidget::AnyOpen();
}

void MenuScreen::OnUpdate() {
  UiWindow::OnUpdate();
  SaveNote::Follow(saveWarning, saveWarningReason);
  const bool pushed = std::abs(Input::GetAxis("Vertical")) > StickThreshold ||
                      std::abs(Input::GetAxis("Horizontal")) > StickThreshold;
  // A push that closed the upgrades must not throw the player into a level: it is let go
  // first. The menu updates before the panels under it (creation order), so on the frame a
  // push or Escape closes one it still sees it open.
  if (AnythingOver()) {
    stickTaken_ = pushed;
    return;
  }
  if (!pushed) stickTaken_ = false;
  if (Input::anyKeyDown() && !UIHelper::IsOverUI()) StartGame();
  if (pushed && !stickTaken_) StartGame();
}

void MenuScreen::StartGame() {
  if (started_) return;
  started_ = true;
  // Play started some other way (a bound StartGame) never runs under what was open.
  if (UpgradePopup* upgrades = UpgradePopup::TryInstance(); upgrades && upgrades->isOpen) upgrades->Hide();
  for (SettingsWidget* panel : Engine::Current().FindAll<SettingsWidget>())
    if (panel->open) panel->ToggleSettings();
  if (VantleController* controller = VantleController::Current()) controller->StartGame();
  _vantlePlayer->StartGame();
}

}  // namespace vantle
