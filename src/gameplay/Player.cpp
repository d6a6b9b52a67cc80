#include "gameplay/Player.h"

#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "core/DataManager.h"
#include "flow/VantleController.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/FirstMinimum.h"
#include "gameplay/Soldier.h"
#include "gameplay/TeamColors.h"
#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Transform.h"
#include "ui/InGameScreen.h"

namespace vantle {

// The label waits for the in-game screen. When play already runs as the leader starts (a
// level run by itself, or one loaded under the in-game screen), no show is coming, so it
// shows at once.
void Player::OnStart() {
  LoadData();
  LabelHolder().SetActive(VantleController::GameplayRunning());
  if (InGameScreen* screen = InGameScreen::instance.Get()) screen->onShow.Register(*this, &Player::ShowLabel);
  FindBuilding();
}

void Player::OnUpdate() {
  if (!VantleController::GameplayRunning()) return;
  static const std::string kVelocity = "Velocity";
  if (Animator* animation = Animation()) animation->SetFloat(kVelocity, glm::length(agent->velocity()));
  currentSellTimer -= Time::deltaTime();
  label->text = std::to_string(soldiers.size());
}

void Player::ShowLabel() { LabelHolder().SetActive(true); }

int Player::StartingArmy() const { return Building::StartingSoldiers; }

// A level without an army registry (a run level) has no buildings to start from.
void Player::FindBuilding() {
  AiManager* registry = AiManager::TryInstance();
  if (!registry) return;
  Building* start = registry->FindClosestBuilding(transform().position(), StartingBuildingHealth);
  if (start) start->SetBuildOwner(*this);
}

void Player::UpdateColor() {
  renderer->SetSharedMaterial(ColorEntry(TeamColors().ColorsConfig, currentColor));
}

void Player::TryToConquerBuilding(Building& building) {
  if (currentSellTimer > 0 || soldiers.empty() || building.currentColor != Colors::NEUTRAL) return;
  if (building.instantValue < 1) return;
  Soldier* runner = FindClosestSoldier(building.transform().position());
  if (!runner) return;
  RestartCoolDown();
  --building.instantValue;  // a reservation: the health drops when the runner arrives
  runner->EngageBuilding(building);
}

void Player::TryToConquerFight(Building& building) {
  if (currentSellTimer > 0) return;
  building.BlockBuilding();
  if (soldiers.empty()) return;
  if (building.currentColor == Colors::NEUTRAL || building.currentColor == currentColor) return;
  RestartCoolDown();
  auto& stationed = building.instantiatedPrefab;
  if (!stationed.empty()) {
    Soldier* attacker = FindClosestSoldier(building.transform().position());
    Soldier* defender = stationed.front().Get();
    if (attacker && defender) attacker->EngageFight(*defender);
    stationed.erase(stationed.begin());
    return;
  }
  if (building.instantValue < 1) return;
  // The earliest to join goes in, not the nearest.
  if (Soldier* runner = FirstSoldier()) runner->EngageBuilding(building);
  --building.instantValue;
}

Soldier* Player::FindClosestSoldier(const glm::vec3& position) const {
  return Nearest(soldiers, position, [](const Soldier&) { return true; });
}

void Player::Lose() {
  SetEnabled(false);
  // It stays where it lost, out of the crowd: kept in, an agent that never moves and is as
  // important as a leader boxes in a leader with its followers packed round it.
  if (NavMeshAgent* walker = agent.Get()) {
    walker->isStopped = true;
    walker->SetEnabled(false);
  }
  flag->gameObject().SetActive(true);
  LabelHolder().SetActive(false);
  transform().SetRotation(glm::quat(1, 0, 0, 0));
  if (Animator* animation = Animation()) animation->SetBool("Lose", true);
}

void Player::LoadData() {
  const DataManager& manager = DataManager::Instance();
  manager.GetGameData();  // MissingReferenceError when the scene gave none
  _data = manager._gameData;
}

const GameplayData& Player::Gameplay() const {
  if (!_data || !_data->gameplayData) throw MissingReferenceError("The leader has no GameplayData");
  return *_data->gameplayData;
}

// The label's parent, or the label's own object when it has none.
GameObject& Player::LabelHolder() const {
  Transform& labelTransform = label->transform();
  return labelTransform.parent() ? labelTransform.parent()->gameObject() : labelTransform.gameObject();
}

Soldier* Player::FirstSoldier() const {
  for (const Ref<Soldier>& entry : soldiers)
    if (Soldier* soldier = entry.Get()) return soldier;
  return nullptr;
}

void Player::RestartCoolDown() { currentSellTimer = 2 * Gameplay().sellDelay; }

Animator* Player::Animation() {
  Animator* found = animator.Get();
  if (!found && !_animatorReported) {
    Log::Error("Leader '{}' has no Animator; it plays on without animation", gameObject().name());
    _animatorReported = true;
  }
  return found;
}

}  // namespace vantle
