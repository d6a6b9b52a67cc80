#pragma once
// VantleController: the game-flow controller of the world scene. It holds the screens under
// its hierarchy, knows which one shows, and runs the transitions between the menu, play,
// victory and failure. Gameplay asks GameplayRunning() instead of reading the game state.

#include <vector>

#include "core/SafeEvent.h"
#include "platform/objects/Ref.h"
#include "ui/UiWindow.h"

namespace vantle {

class VantleController : public Component {
 public:
  static constexpr int TargetFrameRate = 60;

  template <typename V>
  void Fields(V& v) {
    v("victoryScreenDelay", victoryScreenDelay);
  }

  void OnCreate() override;
  void OnStart() override;  // shows the menu, sets the frame rate

  void StartGame();  // menu -> in-game: screen, state, analytics start
  // The last rival is beaten: tells onLevelWon, then Victory after victoryScreenDelay
  // seconds of game time (at once without a delay), unless play has ended meanwhile.
  void WinLevel();
  void Victory();         // in-game -> victory: state, completion, next level, haptic, screen
  void Fail();            // in-game -> failure: state, analytics fail, haptic, screen
  void LoadMenuWindow();  // victory -> menu
  void Get200Money();

  // True while play runs: the current screen is the in-game screen (none shown yet is not
  // play), or there is no controller at all (a level scene run by itself).
  static bool GameplayRunning();
  // The live controller, or nullptr (none yet, or its world scene is gone).
  static VantleController* Current() { return instance.Get(); }

  static inline Ref<VantleController> instance;
  Ref<UiWindow> currentScreen;            // the window shown last
  std::vector<Ref<UiWindow>> allScreens;  // every window under the root, inactive ones too
  SafeEvent<UiWindow*> onScreenLoaded;    // each window Show<T> shows, before it becomes current
  SafeEvent<> onLevelWon;                 // the last rival is beaten; the victory screen follows
  float victoryScreenDelay = 0;           // seconds of game time between the two, for the feedback

  void ShowVictory();  // the delayed end of WinLevel (an operation, for Invoke)

 private:
  bool _winPending = false;
};

}  // namespace vantle
