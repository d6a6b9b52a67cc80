#include "ui/MenuScreen.h"

#include <cmath>

#include "core/UIHelper.h"
#include "flow/VantleController.h"
#include "platform/interface/Input.h"
#include "platform/store/Preferences.h"
#include "ui/PopupManager.h"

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
  if (TextLabel* label = levelLabel.Get()) label->text = "LEVEL " + LevelManager::Instance().GetLevelText();
  const std::string warning = SaveWarningText(Preferences::Access());
  if (TextLabel* reason = saveWarningReason.Get()) reason->text = warning;
  if (GameObject* shown = saveWarning.Get()) shown->SetActive(!warning.empty());
  _vantlePlayer->Reset();
  _levelManager->DeleteOldLevel();
  _levelManager->CreateNewLevel();
}

std::string MenuScreen::SaveWarningText(StoreAccess access) {
  switch (access) {
    case StoreAccess::kSaving:
      return "";
    case StoreAccess::kReadOnly:
      return "THE SAVE IS READ-ONLY";
    case StoreAccess::kHeldByAnother:
      return "ANOTHER COPY OF THE GAME HOLDS THE SAVE";
    case StoreAccess::kUnavailable:
      return "THE SAVE FOLDER CANNOT BE USED";
  }
  return "";
}

void MenuScreen::OnUpdate() {
  UiWindow::OnUpdate();
  if (PopupManager::AnyUp()) return;  // a popup over the menu (the quit question) takes them
  if (Input::anyKeyDown() && !UIHelper::IsOverUI()) StartGame();
  if (std::abs(Input::GetAxis("Vertical")) > StickThreshold) StartGame();
  if (std::abs(Input::GetAxis("Horizontal")) > StickThreshold) StartGame();
}

void MenuScreen::StartGame() {
  if (started_) return;
  started_ = true;
  if (VantleController* controller = VantleController::Current()) controller->StartGame();
  _vantlePlayer->StartGame();
}

}  // namespace vantle
