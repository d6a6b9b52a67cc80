/*
 * Watches the human leader once it has been seen holding something, and reports its death on the
 * first frame of running play that finds its army, the registry's soldiers and the buildings all
 * without its colour.
 */
#include "gameplay/PlayerDefeat.h"

#include "flow/VantleController.h"
#include "flow/VantlePlayer.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/FirstMinimum.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"

namespace vantle {

bool PlayerDefeat::HasAnythingLeft(const Player& leader) {
  if (!leader.soldiers.empty()) return true;
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return true;  // no army to judge by
  return AnyOfColor(registry->soldiers, leader.currentColor) ||
         AnyOfColor(registry->buildings, leader.currentColor);
}

void PlayerDefeat::OnUpdate() {
  // Without a game flow there is no failure to show.
  if (!VantleController::Current() || !VantleController::GameplayRunning()) return;
  Player* leader = MyPlayer::instance.Get();
  if (!leader) return;
  if (HasAnythingLeft(*leader)) {
    _watched = Ref<Player>(leader);
    return;
  }
  if (_watched.Get() != leader) return;
  // Cleared before the call, so later empty frames stop at the check above until the leader holds
  // something again.
  _watched = Ref<Player>();
  VantlePlayer::Instance().Die();
}

}  // namespace vantle
