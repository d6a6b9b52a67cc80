/*
 * Looks up its three collaborators once, at creation, and relays requests to those that still
 * exist. The controller is the gate: without it, Victory and Restart return before touching the
 * player or the level.
 */
#include "flow/GameManager.h"

#include "flow/LevelManager.h"
#include "flow/VantleController.h"
#include "flow/VantlePlayer.h"

namespace vantle {

void GameManager::OnCreate() {
  Manager<GameManager>::OnCreate();
  _vantleController = FindFirst<VantleController>();
  if (_vantleController.IsEmpty()) currentGameState = GameState::INGAME;
  _vantlePlayer = Ref<VantlePlayer>(&VantlePlayer::Instance());
  _levelManager = Ref<LevelManager>(&LevelManager::Instance());
}

void GameManager::Victory() {
  VantleController* controller = _vantleController.Get();
  if (!controller) return;
  controller->Victory();
  if (VantlePlayer* player = _vantlePlayer.Get()) player->Victory();
}

void GameManager::Fail() {
  if (VantleController* controller = _vantleController.Get()) controller->Fail();
}

void GameManager::Restart() {
  if (_vantleController.IsEmpty()) return;
  if (VantlePlayer* player = _vantlePlayer.Get()) player->Reset();
  if (LevelManager* levels = _levelManager.Get()) {
    // Unloading comes first, while the level manager's currentScene still names the old level.
    levels->DeleteOldLevel();
    levels->CreateNewLevel();
  }
}

}  // namespace vantle
