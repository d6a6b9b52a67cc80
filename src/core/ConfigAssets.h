#pragma once
// The game's configuration assets, made with the scenes (content/assets) and only read.

#include <map>
#include <memory>
#include <string>

#include "core/Colors.h"
#include "platform/content/Asset.h"
#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Color.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Material.h"

namespace vantle {

class GameplayData : public Asset {
 public:
  // Files give each value within its range, the registration's (core/CoreTypes.cpp).
  float playerSpeed = 0;          // the human leader's agent speed, m/s, set every frame [0.5, 30]
  float enemyAiSpeed = 0;         // each computer leader's agent speed, m/s, set every frame [0.5, 30]
  float sellDelay = 0;            // seconds; a dispatch restarts the leader's timer at twice this [0.01, 5]
  float interactionDelay = 0;     // seconds [0, 10]
  AnimationCurve curve;           // height profile of a brick's flight over its progress 0..1
  float maxY = 0;                 // scene units the curve is scaled by [0, 20]
  float travelTime = 0;           // pace of a brick's flight, seconds [0.01, 10]
  float minDistanceToShowUI = 0;  // a HUD hint shows while the leader is closer than this, m [0, 100]
  float upgradeDelay = 0;         // seconds [0, 10]
  float unlockDelay = 0;          // seconds [0, 10]
  float moneyDelay = 0;           // seconds [0, 10]
  AnimationCurve unlockCurve;

  template <typename V>
  void Fields(V& v) {
    v("playerSpeed", playerSpeed);
    v("enemyAiSpeed", enemyAiSpeed);
    v("sellDelay", sellDelay);
    v("interactionDelay", interactionDelay);
    v("curve", curve);
    v("maxY", maxY);
    v("travelTime", travelTime);
    v("minDistanceToShowUI", minDistanceToShowUI);
    v("upgradeDelay", upgradeDelay);
    v("unlockDelay", unlockDelay);
    v("moneyDelay", moneyDelay);
    v("unlockCurve", unlockCurve);
  }
};

// Materials and text colours of every team colour.
class ColorConfiguration : public Asset {
 public:
  std::map<Colors, std::shared_ptr<Material>> ColorsConfig;       // soldiers' and leaders' bodies
  std::map<Colors, std::shared_ptr<Material>> ColorsConfigTent;   // a building's main material
  std::map<Colors, std::shared_ptr<Material>> StateColorsConfig;  // a building's state marker
  std::map<Colors, Color> TextConfig;                             // the burst where a soldier dies

  template <typename V>
  void Fields(V& v) {
    v("ColorsConfig", ColorsConfig);
    v("ColorsConfigTent", ColorsConfigTent);
    v("StateColorsConfig", StateColorsConfig);
    v("TextConfig", TextConfig);
  }
};

class PrefabData : public Asset {
 public:
  Ref<GameObject> revealFx;  // a particle effect template
  template <typename V>
  void Fields(V& v) {
    v("revealFx", revealFx);
  }
};

class SpriteData : public Asset {
 public:
  std::string cash, lemon, bottle;  // sprite ids
  template <typename V>
  void Fields(V& v) {
    v("cash", cash);
    v("lemon", lemon);
    v("bottle", bottle);
  }
};

class BackpackConfig : public Asset {
 public:
  int32_t capacity = 0;  // bricks [0, 1000]
  template <typename V>
  void Fields(V& v) {
    v("capacity", capacity);
  }
};

class GameData : public Asset {
 public:
  std::shared_ptr<GameplayData> gameplayData;
  std::shared_ptr<PrefabData> prefabData;
  std::shared_ptr<ColorConfiguration> colorConfiguration;
  std::shared_ptr<Asset> levelsData;                // the spline level builder's table, when there is one
  std::shared_ptr<ColorConfiguration> colorConfig;  // every colour lookup of the game goes here

  template <typename V>
  void Fields(V& v) {
    v("gameplayData", gameplayData);
    v("prefabData", prefabData);
    v("colorConfiguration", colorConfiguration);
    v("levelsData", levelsData);
    v("colorConfig", colorConfig);
  }
};

}  // namespace vantle
