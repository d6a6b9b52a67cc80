/*
 * Registers the team colours, the configuration assets and DataManager by name, with bounds for
 * numeric fields. The ranges repeat those noted beside the fields in ConfigAssets.h, so the two
 * must change together.
 */
#include "core/CoreTypes.h"

#include "core/ConfigAssets.h"
#include "core/DataManager.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterCoreTypes() {
  // The same spellings are returned by ColorName; a new colour needs an entry in both.
  RegisterEnum<Colors>("Colors", {{"NEUTRAL", Colors::NEUTRAL},
                                  {"BLUE", Colors::BLUE},
                                  {"RED", Colors::RED},
                                  {"YELLOW", Colors::YELLOW},
                                  {"GREEN", Colors::GREEN}});
  // sellDelay and travelTime start at 0.01 instead of 0, so a value within range is never zero.
  Register<GameplayData>("GameplayData")
      .Range("playerSpeed", 0.5, 30)
      .Range("enemyAiSpeed", 0.5, 30)
      .Range("sellDelay", 0.01, 5)
      .Range("interactionDelay", 0, 10)
      .Range("maxY", 0, 20)
      .Range("travelTime", 0.01, 10)
      .Range("minDistanceToShowUI", 0, 100)
      .Range("upgradeDelay", 0, 10)
      .Range("unlockDelay", 0, 10)
      .Range("moneyDelay", 0, 10);
  Register<ColorConfiguration>("ColorConfiguration");
  Register<PrefabData>("PrefabData");
  Register<SpriteData>("SpriteData");
  Register<BackpackConfig>("BackpackConfig").Range("capacity", 0, 1000);
  Register<GameData>("GameData");
  Register<DataManager>("DataManager");
}

}  // namespace vantle
