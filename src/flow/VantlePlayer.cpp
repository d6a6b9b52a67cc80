/*
 * Orders its notifications so that onReset listeners still see the old state and onDie listeners
 * already see Dead.
 */
#include "flow/VantlePlayer.h"

#include "flow/GameManager.h"

namespace vantle {

void VantlePlayer::Reset() {
  onReset.Call();
  Init();
}

void VantlePlayer::Die() {
  GameManager::Instance().Fail();
  currentPlayerState = PlayerState::Dead;
  onDie.Call();
}

}  // namespace vantle
