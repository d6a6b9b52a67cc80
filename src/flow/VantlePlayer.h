#pragma once
// VantlePlayer: the human player as a participant, alive or dead, with the death and reset
// notifications that scene behaviours listen to.

#include <cstdint>

#include "core/Manager.h"
#include "core/SafeEvent.h"

namespace vantle {

class VantlePlayer : public Manager<VantlePlayer> {
 public:
  enum class PlayerState : int32_t { Alive = 0, Dead = 1 };

  template <typename V>
  void Fields(V&) {}

  void Init() { currentPlayerState = PlayerState::Alive; }
  // A fresh attempt: tells onReset, then Alive.
  void Reset();
  void StartGame() { currentPlayerState = PlayerState::Alive; }
  // Fails the game (which shows the failure screen), then Dead, then tells onDie.
  void Die();
  void Revive() { Init(); }
  void Victory() {}
  void StopGame() {}

  PlayerState currentPlayerState = PlayerState::Alive;
  SafeEvent<> onDie;
  SafeEvent<> onReset;
};

}  // namespace vantle
