#pragma once
// DataManager: hands out the game's configuration (placed in the world scene with its
// GameData; one made by a lookup has none, and every reader then fails).

#include <memory>

#include "core/ConfigAssets.h"
#include "core/Manager.h"

namespace vantle {

class DataManager : public Manager<DataManager> {
 public:
  // The configured GameData; MissingReferenceError when the scene gave none.
  const GameData& GetGameData() const {
    if (!_gameData) throw MissingReferenceError("DataManager has no GameData");
    return *_gameData;
  }

  template <typename V>
  void Fields(V& v) {
    v("_gameData", _gameData);
  }

  std::shared_ptr<GameData> _gameData;
};

}  // namespace vantle
