#include "gameplay/EnemyAI.h"

#include <stdexcept>
#include <string>

#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"

namespace vantle {

void EnemyAI::OnCreate() {
  LoadData();
  AiManager::Instance().enemyAis.emplace_back(*this);
  onGetSoldier.Register(*this, &EnemyAI::Decide);
  UpdateColor();
}

void EnemyAI::OnStart() {
  Player::OnStart();
  AiManager::Instance().gamestarted = true;
  // The base step has already run Player::FindBuilding, which claims a building; this call is the
  // class's own version and picks a walking target.
  FindBuilding();
}

// The state is read once: a decision taken while going for a building shows from the next
// frame on.
void EnemyAI::OnUpdate() {
  Player::OnUpdate();
  agent->speed = Gameplay().enemyAiSpeed * speedFactor;
  switch (currentState) {
    case EnemyState::FIND_BUILDINGS:
      CheckBuilding();
      FindBuilding();
      if (const Building* target = currentBuilding.Get())
        agent->SetDestination(target->transform().position());
      return;
    case EnemyState::FIND_SOLDIERS:
      FindSoldiers();
      if (const Player* hunted = HuntedLeader())
        agent->SetDestination(hunted->transform().position());
      else if (const Soldier* target = currentTargetSoldier.Get())
        agent->SetDestination(target->transform().position());
      return;
  }
  throw std::out_of_range("Enemy state " + std::to_string(static_cast<int32_t>(currentState)) +
                          " is not an EnemyState");
}

void EnemyAI::Decide() {
  const AiManager& registry = AiManager::Instance();
  const glm::vec3 position = transform().position();
  Building* found = registry.FindClosestBuilding(position, ArmySize());
  if (!found && ArmySize() > 0 && registry.Stalemate())
    found = registry.FindClosestBuildingEnemy(position, ArmySize(), currentColor);
  currentBuilding = Ref<Building>(found);
  currentState = found ? EnemyState::FIND_BUILDINGS : EnemyState::FIND_SOLDIERS;
}

void EnemyAI::FindSoldiers() {
  if (currentTargetSoldier && !TargetSoldierTaken()) return;
  currentTargetSoldier = Ref<Soldier>(AiManager::Instance().FindClosestSoldier(*this));
  // Nothing to gather: a rival at its limit would wait for ever (in a stalled level Decide
  // turns it on enemy buildings).
  if (!currentTargetSoldier) Decide();
}

void EnemyAI::FindBuilding() {
  const AiManager& registry = AiManager::Instance();
  const glm::vec3 position = transform().position();
  // The soldier target is not cleared on leaving the gathering state, so one that has since joined
  // a leader makes every call here pick the building anew.
  if (!currentBuilding || TargetSoldierTaken())
    currentBuilding = Ref<Building>(registry.FindClosestBuilding(position, ArmySize()));
  if (!currentBuilding)
    currentBuilding = Ref<Building>(registry.FindClosestBuildingEnemy(position, ArmySize(), currentColor));
}

// Each test reads the target afresh, after the decision of the test before it.
void EnemyAI::CheckBuilding() {
  // With an army of 8, a target with 8 stationed soldiers passes and one with 9 triggers a new
  // decision; the health test below has the same limit.
  if (const Building* target = currentBuilding.Get(); target && target->StationedCount() > ArmySize())
    Decide();
  if (const Building* target = currentBuilding.Get(); target && target->currentHealth > ArmySize()) Decide();
  if (!currentBuilding) Decide();
}

// The level has stalled and every building is its own: only the human leader's army is left
// to beat, and the fights its range starts are the only way the level can end.
const Player* EnemyAI::HuntedLeader() const {
  const MyPlayer* human = MyPlayer::instance.Get();
  const AiManager& registry = AiManager::Instance();
  if (!registry.Stalemate() || !human || !human->enabled() || human->currentColor == currentColor ||
      human->ArmySize() == 0 || soldiers.empty())
    return nullptr;
  for (const Ref<Building>& entry : registry.buildings)
    if (const Building* b = entry.Get(); b && b->currentColor != currentColor) return nullptr;
  return human;
}

// The gathering target has joined a leader since it was chosen.
bool EnemyAI::TargetSoldierTaken() const {
  const Soldier* target = currentTargetSoldier.Get();
  return target && target->currentColor != Colors::NEUTRAL;
}

}  // namespace vantle
