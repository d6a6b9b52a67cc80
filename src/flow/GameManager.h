#pragma once
// GameManager: the published game state, and the victory, failure and restart requests of
// scene objects, forwarded to the game-flow controller. Without one (a level scene run by
// itself) the state is INGAME and the requests are ignored.

#include "core/Manager.h"
#include "flow/GameState.h"
#include "platform/objects/Ref.h"

namespace vantle {

class LevelManager;
class VantleController;
class VantlePlayer;

class GameManager : public Manager<GameManager> {
 public:
  template <typename V>
  void Fields(V&) {}

  void OnCreate() override;

  void Victory();
  void Fail();
  // The same level again: the player reset, the level scene unloaded and loaded anew. The
  // state and the screen stay as they are.
  void Restart();

  GameState currentGameState = GameState::MENU;

 private:
  Ref<VantleController> _vantleController;  // found at creation; a destroyed one counts as none
  Ref<VantlePlayer> _vantlePlayer;
  Ref<LevelManager> _levelManager;
};

}  // namespace vantle
