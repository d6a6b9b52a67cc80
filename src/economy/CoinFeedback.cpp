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
  const int count = std::clamp(quantity, 0, static_cast<int>(entries.size()));
  for (int i = 0; i < count; ++i) {
    Transform* entry = FreeEntry();
    if (!entry) continue;  // the pool is busy: this coin is lost
    const glm::vec3 destination = InterfacePosition::LocalPositionAt(*finalLocation, *entry);
    StartFeedback(*entry, position, destination, totalTime + static_cast<float>(i) * 0.01f);
  }
  Preferences::Save();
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
    if (!self || !entry) co_return;
  }
  self->Land(*entry);
}

Transform* CoinFeedback::FreeEntry() const {
  for (const Ref<Transform>& entry : entries)
    if (Transform* free = entry.Get(); free && !free->gameObject().activeSelf()) return free;
  return nullptr;
}

bool CoinFeedback::AnyFlying() const {
  return std::any_of(entries.begin(), entries.end(), [](const Ref<Transform>& entry) {
    const Transform* live = entry.Get();
    return live && live->gameObject().activeSelf();
  });
}

void CoinFeedback::Land(Transform& entry) {
  CoinManager::Instance().EarnCoins(1);
  if (CoinWidget* widget = coinWidget.Get()) widget->UpdateWidget();
  entry.gameObject().SetActive(false);
  // The burst's own write happened before any of its coins was credited; the last landing
  // makes the credited coins durable too.
  if (!AnyFlying()) Preferences::Save();
}

}  // namespace vantle
