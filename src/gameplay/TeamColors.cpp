/*
 * Reads the colour configuration from the current game data on each call, keeps no copy, and
 * throws when none is set.
 */
#include "gameplay/TeamColors.h"

#include "core/DataManager.h"

namespace vantle {

const ColorConfiguration& TeamColors() {
  const GameData& data = DataManager::Instance().GetGameData();
  if (!data.colorConfig) throw MissingReferenceError("GameData has no colorConfig");
  return *data.colorConfig;
}

}  // namespace vantle
