#include "economy/CoinFeedback.h"

#include <algorithm>

#include <glm/common.hpp>

#include "core/UIHelper.h"
#include "economy/CoinManager.h"
#include "economy/InterfacePosition.h"
#include "platform/objects/Random.h"
#include "platform/store/Preferences.h"

namespace vantle {

void CoinFeedback::OnStart() {
  entries.clear();  // a copy of a started feedback makes its own pool
  Transform& prefab = *entryPrefab;
  for (int i = 0; i < quantity; ++i) {
    GameObject& copy = Engine::Current().Instantiate(prefab.gameObject(), prefab.parent());
    copy.SetActive(false);
    entries.emplace_back(copy.transform());
  }
  prefab.gameObject().SetActive(false);
}

void CoinFeedback::EarnCoinFromPosition(int quantity, const glm::vec3& position, bool isWorldPosition) {
  GetCoinFromPosition(quantity, isWorldPosition ? ConvertWorldPositionToUIPosition(position) : position);
}

void CoinFeedback::GetCoinFromPosition(int quantity, const glm::vec3& position) {
  const int coins = std::max(0, quantity);
  struct Coin {
    Transform* entry;
    glm::vec3 destination;
  };
  std::vector<Coin> flights;
  for (const Ref<Transform>& entry : entries) {
    if (static_cast<int>(flights.size()) == coins) break;
    if (Transform* free = entry.Get(); free && !free->gameObject().activeSelf())
      flights.push_back({free, InterfacePosition::LocalPositionAt(*finalLocation, *free)});
  }
  // The counter holds the flying coins back before the credit reaches it, so it climbs with
  // the landings instead of jumping ahead. Coins without a free entry show at once.
  if (CoinWidget* widget = coinWidget.Get()) widget->HoldBack(static_cast<int>(flights.size()));
  // The whole burst is credited and written now, in one write with whatever else is pending
  // (the level just won): a game stopped or killed while the coins fly keeps all of them.
  CoinManager::Instance().EarnCoins(coins);
  Preferences::Save();
  for (size_t i = 0; i < flights.size(); ++i)
    StartFeedback(*flights[i].entry, position, flights[i].destination,
                  totalTime + static_cast<float>(i) * 0.01f);
}

void CoinFeedback::StartFeedback(Transform& entryTransform, const glm::vec3& position,
                                 const glm::vec3& finalPosition, float totalTime) {
  StartTimedSequence(
      Flight(Ref<CoinFeedback>(this), Ref<Transform>(entryTransform), position, finalPosition, totalTime));
}

glm::vec3 CoinFeedback::ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition) const {
  return UIHelper::ConvertWorldPositionToUIPosition(worldPosition, canvas->canvasRect().size());
}

Sequence CoinFeedback::Flight(Ref<CoinFeedback> self, Ref<Transform> entry, glm::vec3 position,
                              glm::vec3 finalPosition, float time) {
  entry->gameObject().SetActive(true);
  InterfacePosition::SetLocalPosition(*entry, position);
  float t = 0;
  glm::vec3 scatter = position + Random::insideUnitSphere() * static_cast<float>(self->width);
  scatter.z = 0;
  while (t < 1) {
    // The aim slides from the scatter point to the counter while the coin closes an ever
    // larger share of its distance to the aim: the coins spread out, then gather.
    const float along = std::clamp(self->curve.Evaluate(t), 0.0f, 1.0f);
    const glm::vec3 aim = glm::mix(scatter, finalPosition, along);
    // A pass without game time (the game paused) leaves the coin where it is.
    if (Time::deltaTime() > 0) {
      const glm::vec3 at = InterfacePosition::LocalPosition(*entry);
      InterfacePosition::SetLocalPosition(*entry, glm::mix(at, aim, std::clamp(t, 0.0f, 1.0f)));
    }
    t += time > 0 ? Time::deltaTime() / time : 1;
    co_await WaitMs(1);
    if (!self) co_return;  // the effect is gone: its OnDestroy showed the counter whole
    if (!entry) {
      self->Arrived();  // a sprite gone mid-air still counts on the counter
      co_return;
    }
  }
  entry->gameObject().SetActive(false);
  self->Arrived();
}

bool CoinFeedback::AnyFlying() const {
  return std::any_of(entries.begin(), entries.end(), [](const Ref<Transform>& entry) {
    const Transform* live = entry.Get();
    return live && live->gameObject().activeSelf();
  });
}

void CoinFeedback::Arrived() {
  CoinWidget* widget = coinWidget.Get();
  if (!widget) return;
  // With the last coin down nothing is held back, whatever happened on the way.
  if (AnyFlying())
    widget->Land();
  else
    widget->ShowTotal();
}

void CoinFeedback::OnDestroy() {
  if (CoinWidget* widget = coinWidget.Get()) widget->ShowTotal();
}

}  // namespace vantle
