#include "gameplay/Soldier.h"

#include <algorithm>
#include <stdexcept>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "effects/EffectsController.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/Player.h"
#include "gameplay/TeamColors.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Collider.h"

namespace vantle {

namespace {

// Both run one step a frame: the waits are the shortest there are.
constexpr int kStepWaitMs = 1;
// A fighter closes this fraction of the gap per second, from each side.
constexpr float kFightPull = 3;
// A building entry covers this much of its run per second: half a second in all.
constexpr float kEntryPace = 2;

void ShowLabel(const Ref<TextLabel>& label, bool shown) {
  if (TextLabel* found = label.Get()) found->gameObject().SetActive(shown);
}

Sequence Fight(Ref<Soldier> attackerRef, Ref<Soldier> defenderRef) {
  for (;;) {
    Soldier& attacker = *attackerRef;
    Soldier& defender = *defenderRef;
    const glm::vec3 a = attacker.transform().position();
    const glm::vec3 d = defender.transform().position();
    if (glm::distance(a, d) < Soldier::MeetingDistance) {
      Destroy(defender.gameObject());
      Destroy(attacker.gameObject());
      co_return;
    }
    const float pull = Time::deltaTime() * kFightPull;
    defender.transform().SetPosition(d + (a - d) * pull);
    attacker.transform().SetPosition(a + (d - a) * pull);
    co_await WaitMs(kStepWaitMs);
    if (!attackerRef || !defenderRef) co_return;
  }
}

Sequence EnterBuilding(Ref<Soldier> soldierRef, Ref<Building> buildingRef) {
  const glm::vec3 start = soldierRef->transform().position();
  float t = 0;
  for (;;) {
    Soldier& soldier = *soldierRef;
    Building& building = *buildingRef;
    if (t > 1) {
      building.ConquerBuilding(soldier);
      Destroy(soldier.gameObject());
      co_return;
    }
    t += kEntryPace * Time::deltaTime();
    soldier.transform().SetPosition(
        glm::mix(start, building.transform().position(), std::clamp(t, 0.0f, 1.0f)));
    co_await WaitMs(kStepWaitMs);
    if (!soldierRef || !buildingRef) co_return;
  }
}

}  // namespace

void Soldier::OnCreate() {
  AiManager::Instance().AddSoldier(*this);
  UpdateColor();
  ShowLabel(exclamation, false);
}

void Soldier::OnUpdate() {
  switch (currentSoldierState) {
    case SoldierState::IDLE:
      SetVelocity(glm::length(agent->velocity()));
      return;
    case SoldierState::FOLLOW: {
      SetVelocity(glm::length(agent->velocity()));
      GameObject* leader = following.Get();
      if (leader && agent->isActiveAndEnabled()) agent->SetDestination(leader->transform().position());
      return;
    }
    case SoldierState::BUILDING:
    case SoldierState::FIGHTING:
      return;
  }
  throw std::out_of_range("Soldier state " + std::to_string(static_cast<int32_t>(currentSoldierState)) +
                          " is not a SoldierState");
}

void Soldier::OnTriggerEnter(Collider& other) {
  if (currentColor != Colors::NEUTRAL || !other.CompareTag("Player")) return;
  // A beaten leader is switched off and recruits no more.
  if (Player* leader = other.GetComponent<Player>(); leader && leader->enabled()) SetPlayer(*leader);
}

void Soldier::OnDestroy() {
  if (AiManager* registry = AiManager::TryInstance()) registry->RemoveSoldier(*this);
  // A soldier that goes with its level did not fall; without effects (a level run by
  // itself, or the game closing) nothing shows.
  if (!gameObject().scene().isLoaded()) return;
  EffectsController* effects = EffectsController::TryInstance();
  if (!effects) return;
  effects->PlayExplosion(transform().position(), ColorEntry(TeamColors().TextConfig, currentColor));
}

void Soldier::UpdateColor() {
  renderer->SetSharedMaterial(ColorEntry(TeamColors().ColorsConfig, currentColor));
}

void Soldier::SetPlayer(Player& player) {
  if (currentSoldierState != SoldierState::IDLE) return;
  currentLeader = Ref<Player>(player);
  following = Ref<GameObject>(player.gameObject());
  agent->avoidancePriority = FollowerPriority;
  currentColor = player.currentColor;
  UpdateColor();
  currentSoldierState = SoldierState::FOLLOW;
  player.soldiers.emplace_back(*this);
  player.onGetSoldier.Call();
}

void Soldier::EngageFight(Soldier& otherSoldier) {
  ShowLabel(exclamation, true);
  if (currentSoldierState == SoldierState::FIGHTING) return;
  LeaveLeader();
  otherSoldier.LeaveLeader();
  StartRun();
  otherSoldier.StartRun();
  FaceTowards(otherSoldier.transform().position());
  otherSoldier.FaceTowards(transform().position());
  currentSoldierState = otherSoldier.currentSoldierState = SoldierState::FIGHTING;
  onFight.Call(&otherSoldier);  // before the fight's first step, which may end it at once
  StartTimedSequence(Fight(Ref<Soldier>(*this), Ref<Soldier>(otherSoldier)));
}

void Soldier::EngageBuilding(Building& building) {
  if (currentSoldierState == SoldierState::BUILDING) return;
  currentSoldierState = SoldierState::BUILDING;
  LeaveLeader();
  StartRun();
  FaceTowards(building.transform().position());
  StartTimedSequence(EnterBuilding(Ref<Soldier>(*this), Ref<Building>(building)));
}

void Soldier::SetVelocity(float value) { animator->SetFloat("Velocity", value); }

void Soldier::StartRun() {
  if (NavMeshAgent* walker = agent.Get()) walker->SetEnabled(false);
  SetVelocity(RunVelocity);
}

void Soldier::LeaveLeader() {
  Player* leader = currentLeader.Get();
  if (!leader) return;
  auto& army = leader->soldiers;
  const auto found = std::find(army.begin(), army.end(), Ref<Soldier>(*this));
  if (found != army.end()) army.erase(found);
}

// Upright: only the heading changes.
void Soldier::FaceTowards(const glm::vec3& target) {
  const glm::vec3 ahead = target - transform().position();
  transform().SetForward(glm::vec3(ahead.x, 0, ahead.z));
}

}  // namespace vantle
