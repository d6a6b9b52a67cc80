#pragma once
// LevelStarter: loads the level scene of the stored counter when the world scene starts.
// It stands in for the menu screen, which does the same each time it shows, until the
// screens exist.

#include "flow/LevelManager.h"

namespace vantle {

class LevelStarter : public Component {
 public:
  void OnStart() override {
    LevelManager& levels = LevelManager::Instance();
    levels.Init();
    levels.DeleteOldLevel();
    levels.CreateNewLevel();
  }
};

}  // namespace vantle
