#include "gameplay/AiManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "flow/VantleController.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/FirstMinimum.h"
#include "gameplay/Soldier.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Transform.h"

namespace vantle {

namespace {

// Removes the first entry naming `object`, matched by handle so that an object already
// destroyed (whose Ref reads empty, like every other dead one) is still told apart.
template <typename T>
void RemoveFirst(std::vector<Ref<T>>& list, const T& object) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const Ref<T>& entry) { return entry.handle() == object.handle(); });
  if (found != list.end()) list.erase(found);
}

// Where a soldier stands. Soldiers stand at the root of their scene, where the local position
// is the world position: read directly, it spares the world matrix and the cache lines it
// takes, which a scan over thousands of soldiers, made by every leader each frame, waits on.
glm::vec3 Placement(const Soldier& soldier) {
  const Transform& at = soldier.transform();
  return at.parent() ? at.position() : at.localPosition();
}

}  // namespace

void AiManager::AddBuilding(Building& b) { buildings.emplace_back(b); }
void AiManager::RemoveBuilding(Building& b) { RemoveFirst(buildings, b); }
void AiManager::AddSoldier(Soldier& s) { soldiers.emplace_back(s); }
void AiManager::RemoveSoldier(Soldier& s) { RemoveFirst(soldiers, s); }

Soldier* AiManager::FindClosestSoldier(const Player& player) const {
  const Building* own = FirstMinimum(
      buildings,
      [&](const Building& b) {
        return b.currentColor == player.currentColor && !b.instantiatedPrefab.empty();
      },
      [](const Building& b) { return static_cast<float>(b.StationedCount()); });
  if (own) return own->instantiatedPrefab.front().Get();
  const glm::vec3 from = player.transform().position();
  return FirstMinimum(
      soldiers, [](const Soldier& s) { return s.currentColor == Colors::NEUTRAL; },
      [&](const Soldier& s) {
        const glm::vec3 offset = Placement(s) - from;
        return glm::dot(offset, offset);
      });
}

Building* AiManager::FindClosestBuilding(const glm::vec3& position, int32_t currentSoldierCount) const {
  return Nearest(buildings, position, [&](const Building& b) {
    return b.currentColor == Colors::NEUTRAL && b.currentHealth <= currentSoldierCount;
  });
}

Building* AiManager::FindClosestBuildingEnemy(const glm::vec3& position, int32_t currentSoldierCount,
                                              Colors c) const {
  // This counts soldiers of every colour, so one NEUTRAL soldier is enough for the search to go
  // on.
  if (soldiers.empty()) return nullptr;
  return Nearest(buildings, position, [&](const Building& b) {
    return b.currentColor != c && b.StationedCount() <= currentSoldierCount;
  });
}

// Adds up the places, then takes one away per soldier and stops early at the limit. With 2
// buildings at 10 each, 19 soldiers leave 1 place and give true, while the 20th brings it to 0 and
// gives false. A colour without buildings has no room, even with no soldiers.
bool AiManager::HasRoomFor(Colors c) const {
  int64_t room = 0;
  for (const Ref<Building>& entry : buildings)
    if (const Building* building = entry.Get(); building && building->currentColor == c)
      room += soldiersPerBuilding;
  for (const Ref<Soldier>& entry : soldiers)
    if (const Soldier* soldier = entry.Get(); soldier && soldier->currentColor == c && --room <= 0)
      return false;
  return room > 0;
}

void AiManager::NoteProgress() { _lastProgress = Time::time(); }

void AiManager::OnUpdate() {
  if (!VantleController::GameplayRunning()) {
    NoteProgress();  // the menu's wait is no stalemate
    return;
  }
  if (Time::time() - _lastProgress > StalemateSeconds) _stalemate = true;
  if (gamestarted) CheckWin();
}

bool AiManager::IsBeaten(const EnemyAI& leader) const {
  // Soldiers waiting in a building need no check of their own, because the building itself keeps
  // its owner in play.
  return leader.soldiers.empty() && !AnyOfColor(buildings, leader.currentColor);
}

void AiManager::CheckWin() {
  std::erase_if(enemyAis, [](const Ref<EnemyAI>& entry) { return entry.IsEmpty(); });  // gone with no fight
  for (auto entry = enemyAis.begin(); entry != enemyAis.end(); ++entry) {
    EnemyAI& leader = **entry;
    if (!IsBeaten(leader)) continue;
    enemyAis.erase(entry);  // before Lose, whatever Lose leads to
    NoteProgress();
    leader.Lose();
    break;
  }
  if (!enemyAis.empty() || _victoryDeclared) return;
  if (VantleController* controller = VantleController::Current()) {
    _victoryDeclared = true;
    controller->WinLevel();
  }
}

}  // namespace vantle
