/*
 * Moves the game between menu, play, victory and failure, each step pairing the shared game state
 * with the screen it shows. Play is judged by the screen and not by that state, so showing another
 * window is enough to end it. A win may wait for a delay, and the pending flag then blocks a
 * second win or a failure until the delayed call has run.
 */
#include "flow/VantleController.h"

#include "economy/CoinManager.h"
#include "economy/LevelReward.h"
#include "effects/VibrationManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "services/AnalyticsManager.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle {

void VantleController::OnCreate() {
  instance = Ref<VantleController>(this);
  allScreens.clear();
  for (UiWindow* window : transform().root().gameObject().GetComponentsInChildren<UiWindow>(true))
    allScreens.emplace_back(window);
}

void VantleController::OnStart() {
  UiWindow::Show<MenuScreen>();
  Application::SetTargetFrameRate(TargetFrameRate);
}

void VantleController::StartGame() {
  if (LevelReward* reward = LevelReward::TryInstance()) reward->Reset();  // a fresh attempt
  UiWindow::Show<InGameScreen>();
  GameManager::Instance().currentGameState = GameState::INGAME;
  AnalyticsManager::Instance().RegisterStart(LevelManager::Instance().Level());
}

void VantleController::WinLevel() {
  // A repeated call during the delay would tell onLevelWon again and schedule a second victory.
  if (_winPending) return;
  onLevelWon.Call();
  if (victoryScreenDelay <= 0) {
    Victory();
    return;
  }
  _winPending = true;
  // The method is named by a string here, so renaming ShowVictory has to reach this call too.
  Invoke(*this, "ShowVictory", victoryScreenDelay);
}

void VantleController::ShowVictory() {
  // Cleared even when the victory is dropped, or the next attempt could neither be won nor lost.
  _winPending = false;
  if (GameplayRunning()) Victory();  // a level left meanwhile (a retry, the menu) is not won
}

void VantleController::Victory() {
  GameManager::Instance().currentGameState = GameState::VICTORY;
  LevelManager& levels = LevelManager::Instance();
  AnalyticsManager::Instance().RegisterCompletion(levels.Level());  // before the counter moves on
  levels.NextLevel();
  VibrationManager::Instance().Victory();
  UiWindow::Show<VictoryScreen>();
}

void VantleController::Fail() {
  if (_winPending) return;  // the level is already won; only the screen is still to come
  GameManager::Instance().currentGameState = GameState::FAILED;
  AnalyticsManager::Instance().RegisterFail(LevelManager::Instance().Level());
  VibrationManager::Instance().Fail();
  UiWindow::Show<FailedScreen>();
}

void VantleController::LoadMenuWindow() {
  GameManager::Instance().currentGameState = GameState::MENU;
  UiWindow::Show<MenuScreen>();
}

void VantleController::Get200Money() { CoinManager::Instance().EarnCoins(200); }

bool VantleController::GameplayRunning() {
  const VantleController* controller = Current();
  if (!controller) return true;
  const UiWindow* screen = controller->currentScreen.Get();
  // The first test matters when no screen is shown and no InGameScreen exists: two null pointers
  // would compare equal and count as play.
  return screen && screen == InGameScreen::instance.Get();  // no screen shown yet is not play
}

}  // namespace vantle
