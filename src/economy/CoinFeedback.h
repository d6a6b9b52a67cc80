#pragma once
// CoinFeedback: pays coins with a flight. A burst credits all its coins to the wallet and
// writes the store at once; then coin sprites burst out of a start point, scatter and gather
// on the coin counter, which holds them back and climbs by one as each lands. The flight is
// only shown: a game stopped or killed while it flies has every coin. The sprites come from a
// pool made once from a template object of the scene.
//
// Positions of a flight are local positions (see InterfacePosition) among the pool entries,
// which share the template's parent.

#include <vector>

#include <glm/vec3.hpp>

#include "core/SceneSingleton.h"
#include "economy/CoinWidget.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Sequence.h"

namespace vantle {

class CoinFeedback : public SceneSingleton<CoinFeedback> {
 public:
  template <typename V>
  void Fields(V& v) {
    v("canvas", canvas);
    v("entryPrefab", entryPrefab);
    v("quantity", quantity);
    v("coinWidget", coinWidget);
    v("finalLocation", finalLocation);
    v("totalTime", totalTime);
    v("curve", curve);
    v("width", width);
  }

  // Makes the pool: `quantity` switched-off copies of entryPrefab beside it; then switches
  // entryPrefab off.
  void OnStart() override;
  // Coins still in the air show on the counter at once.
  void OnDestroy() override;

  // A burst of `quantity` coins from `position`: a world point when isWorldPosition, else a
  // local position as it comes.
  void EarnCoinFromPosition(int quantity, const glm::vec3& position, bool isWorldPosition);
  // A burst from a local position: credits max(0, quantity) coins and writes the store, then
  // flies as many as there are free pool entries; the rest show on the counter at once.
  void GetCoinFromPosition(int quantity, const glm::vec3& position);
  // A world point to canvas units from the canvas centre (z 0), as the main camera sees it.
  glm::vec3 ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition) const;

  // The pool, in creation order.
  const std::vector<Ref<Transform>>& Entries() const { return entries; }

  Ref<RectTransform> canvas;  // its size maps viewport points to canvas units
  Ref<Transform> entryPrefab;
  int quantity = 20;  // pool size: a victory's reward flies whole [1, 200]
  Ref<CoinWidget> coinWidget;
  Ref<Transform> finalLocation;
  float totalTime = 0.5f;  // seconds of game time of a burst's first coin [0.05, 10]
  // How the aim point slides from the scatter point (0) to the destination (1).
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  int width = 300;  // scatter radius, canvas units [0, 2000]

 private:
  // Flies one coin (a timed sequence) for show; the counter counts it as it arrives.
  void StartFeedback(Transform& entryTransform, const glm::vec3& position, const glm::vec3& finalPosition,
                     float totalTime);
  static Sequence Flight(Ref<CoinFeedback> self, Ref<Transform> entry, glm::vec3 position,
                         glm::vec3 finalPosition, float time);
  bool AnyFlying() const;
  // A coin is down (or its sprite gone): one more on the counter, or all of them after the last.
  void Arrived();

  std::vector<Ref<Transform>> entries;
};

}  // namespace vantle
