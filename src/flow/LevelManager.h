#pragma once
// LevelManager: the persistent level counter, the choice of the level scene for it, and the
// loading and unloading of level scenes on top of the world scene.

#include <string>
#include <vector>

#include "core/Manager.h"
#include "core/PersistentInt.h"
#include "core/SafeEvent.h"

namespace vantle {

class LevelManager : public Manager<LevelManager> {
 public:
  // The highest counter: the caption reads at most "LEVEL 9999", which fits its panel. A
  // stored counter outside 0..HighestLevel is brought into it (and logged); winning there
  // stays there.
  static constexpr int32_t HighestLevel = 9998;

  template <typename V>
  void Fields(V& v) {
    v("levels", levels);
  }

  // The counter, from 0.
  int32_t Level() { return persistentLevel.Value(); }
  // Hears of every scene loaded from now on. Called once, by the menu screen.
  void Init();
  // Loads the level scene of the counter (wrapping round the list) on top of the others; it
  // arrives at the start of the next frame.
  void CreateNewLevel();
  // Unloads the scene loaded last, unless it is the world scene this manager lives in.
  void DeleteOldLevel();
  void GoToLevel();
  void OnSceneLoaded(Scene scene, LoadSceneMode mode);
  // Advances and stores the counter (up to HighestLevel), then tells onIncreaseLevel.
  void NextLevel();
  // The level number the player sees: the counter plus one.
  std::string GetLevelText();
  void Restart() {}

  PersistentInt persistentLevel{"Level", 0, 0, HighestLevel};
  SafeEvent<> onIncreaseLevel;
  std::vector<std::string> levels;
  Scene currentScene;

 private:
  uint64_t subscription_ = 0;
};

}  // namespace vantle
