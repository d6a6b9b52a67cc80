#include "gameplay/Building.h"

#include <string>

#include <algorithm>

#include <glm/geometric.hpp>

#include "economy/PlayerUpgrades.h"
#include "gameplay/AiManager.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Player.h"
#include "gameplay/Soldier.h"
#include "gameplay/TeamColors.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Physics.h"

namespace vantle {

void Building::OnCreate() {
  AiManager::Instance().AddBuilding(*this);
  instantValue = currentHealth;
  UpdateColor();
}

// Colliders join the physics world as their objects wake, so at creation the marker below
// (woken after the building, or later in the level) is not there yet; before the first
// frame every collider of the level is.
void Building::OnStart() {
  playerProductionFactor_ = std::max(0.1f, PlayerUpgrades::ValueOr(ProductionUpgrade, 1));
  FindStateMarker();
  UpdateColor();
}

void Building::FindStateMarker() {
  const glm::vec3 origin = transform().position() + glm::vec3(0, MarkerSearchHeight, 0);
  const auto hit = Physics::Raycast(origin, glm::vec3(0, -1, 0), 2 * MarkerSearchHeight, stateLayer);
  if (!hit) return;
  if (Renderer* marker = hit->collider->GetComponent<Renderer>()) state = Ref<Renderer>(marker);
}

void Building::UpdateColor() {
  const ColorConfiguration& colors = TeamColors();
  if (Renderer* body = renderer.Get())
    body->SetSharedMaterial(ColorEntry(colors.ColorsConfigTent, currentColor));
  if (Renderer* marker = state.Get())
    marker->SetSharedMaterial(ColorEntry(colors.StateColorsConfig, currentColor));
}

// The wait runs down while NEUTRAL too, so a building just taken produces on its next frame;
// it stands still while every position is taken. A colour at its limit of soldiers produces
// again as soon as it has room.
void Building::OnUpdate() {
  if (HasFreePosition()) {
    _counter -= Time::deltaTime();
    if (_counter <= 0 && currentColor != Colors::NEUTRAL && AiManager::Instance().HasRoomFor(currentColor))
      CreateSoldier();
  }
  if (TextLabel* label = text.Get()) label->text = std::to_string(CurrentHealth());
}

Transform& Building::GetTransformPosition() const { return *positions.at(instantiatedPrefab.size()); }

void Building::CreateSoldier() {
  const Transform& spawn = GetTransformPosition();
  GameObject& copy = Instantiate(soldierPrefab->gameObject(), spawn.position(), spawn.rotation());
  // Produced soldiers belong to the building's level, whichever scene is active.
  if (copy.scene() != gameObject().scene()) Scenes().MoveGameObjectToScene(copy, gameObject().scene());
  Soldier& soldier = *copy.GetComponent<Soldier>();
  soldier.currentColor = currentColor;
  soldier.UpdateColor();
  soldier.Station();
  instantiatedPrefab.emplace_back(soldier);
  _counter = timeToProduceSoldier * ProductionFactor();
}

float Building::ProductionFactor() const {
  const MyPlayer* human = MyPlayer::instance.Get();
  return human && human->currentColor == currentColor ? playerProductionFactor_ : 1.0f;
}

void Building::ConquerBuilding(Soldier& soldier) {
  if (currentColor == soldier.currentColor) return;
  --currentHealth;
  if (Tween* feedback = conquerFeedback.Get()) {
    feedback->GoTo(0);  // every hit shows, also while the last one still plays
    feedback->PlayForward();
  }
  onHit.Call(this);
  if (currentHealth > 0) return;
  const Colors former = currentColor;
  currentColor = soldier.currentColor;
  AiManager::Instance().NoteProgress();
  if (Player* leader = soldier.currentLeader.Get()) leader->onGetBuilding.Call();
  UpdateColor();
  TakenOver();
  onTaken.Call(this, former);  // last, so listeners see the building as it now is
}

glm::vec3 Building::EntryPoint(const glm::vec3& from) const {
  const glm::vec3 middle = transform().position();
  const glm::vec3 side(from.x - middle.x, 0, from.z - middle.z);
  const float away = glm::length(side);
  // Already nearer than that (pushed against the wall): it goes in where it stands.
  if (away < 1e-4f) return middle;
  return middle + side * (std::min(away, EntryRadius) / away);
}

void Building::SetBuildOwner(Player& p) {
  currentColor = p.currentColor;
  UpdateColor();
  const int army = p.StartingArmy();
  for (int i = 0; i < army && HasFreePosition(); ++i) CreateSoldier();
  TakenOver();
}

void Building::TakenOver() {
  currentHealth = 1;
  instantValue = 1;
}

void Building::CollectAll(Player& player) {
  const std::vector<Ref<Soldier>> stationed = std::move(instantiatedPrefab);
  instantiatedPrefab.clear();
  for (const Ref<Soldier>& entry : stationed)
    if (Soldier* soldier = entry.Get()) soldier->SetPlayer(player);
}

int32_t Building::CurrentHealth() const {
  if (currentColor == Colors::NEUTRAL) return currentHealth;
  return static_cast<int32_t>(instantiatedPrefab.size());
}

}  // namespace vantle
