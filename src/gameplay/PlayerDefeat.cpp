#include "gameplay/PlayerDefeat.h"

#include <algorithm>

#include "flow/VantleController.h"
#include "flow/VantlePlayer.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "ui/InGameScreen.h"

namespace vantle {

namespace {

template <typename T>
bool AnyOfColor(const std::vector<Ref<T>>& list, Colors color) {
  return std::any_of(list.begin(), list.end(), [color](const Ref<T>& entry) {
    const T* item = entry.Get();
    return item && item->currentColor == color;
  });
}

}  // namespace

bool PlayerDefeat::HasAnythingLeft(const Player& leader) {
  if (!leader.soldiers.empty()) return true;
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return true;  // no army to judge by
  return AnyOfColor(registry->soldiers, leader.currentColor) ||
         AnyOfColor(registry->buildings, leader.currentColor);
}

void PlayerDefeat::OnUpdate() {
  const VantleController* controller = VantleController::Current();
  if (!controller || controller->currentScreen.IsEmpty() ||
      controller->currentScreen.Get() != InGameScreen::instance.Get())
    return;
  Player* leader = MyPlayer::instance.Get();
  if (!leader) return;
  if (HasAnythingLeft(*leader)) {
    _watched = Ref<Player>(leader);
    return;
  }
  if (_watched.Get() != leader) return;
  _watched = Ref<Player>();
  VantlePlayer::Instance().Die();
}

}  // namespace vantle
