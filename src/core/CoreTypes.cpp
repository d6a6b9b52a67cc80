#include "core/CoreTypes.h"

#include "core/ConfigAssets.h"
#include "core/DataManager.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterCoreTypes() {
  RegisterEnum<Colors>("Colors", {{"NEUTRAL", Colors::NEUTRAL},
                                  {"BLUE", Colors::BLUE},
                                  {"RED", Colors::RED},
                                  {"YELLOW", Colors::YELLOW},
                                  {"GREEN", Colors::GREEN}});
  Register<GameplayData>("GameplayData");
  Register<ColorConfiguration>("ColorConfiguration");
  Register<PrefabData>("PrefabData");
  Register<SpriteData>("SpriteData");
  Register<BackpackConfig>("BackpackConfig");
  Register<GameData>("GameData");
  Register<DataManager>("DataManager");
}

}  // namespace vantle
