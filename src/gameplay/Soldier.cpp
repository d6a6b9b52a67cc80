#include "gameplay/Soldier.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "effects/EffectsController.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/Player.h"
#include "gameplay/TeamColors.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Log.h"
#include "platform/physics/Collider.h"

namespace vantle {

namespace {

// Both run one step a frame: the waits are the shortest there are.
constexpr int kStepWaitMs = 1;
// A follower's ring: a disc of soldiers 0.6 apart has this radius per root of their number.
constexpr float kRingPerRootOfArmy = 0.35f;
// A settled follower walks on once its leader is this much beyond its ring.
constexpr float kWakeMargin = 0.5f;
// A fighter closes this fraction of the gap per second, from each side.
constexpr float kFightPull = 3;
// A building entry covers this much of its run per second: half a second in all.
constexpr float kEntryPace = 2;
// The share of an entry spent running to the building; the rest is the step in.
constexpr float kEntryRunShare = 0.7f;
// How far from its entry point towards the middle a soldier steps in, and the size it ends at.
constexpr float kEntryDepth = 0.3f;
constexpr float kEntryEndScale = 0.05f;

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

// The soldier runs to its entry point on the building's side, then shrinks away stepping
// in; the hit lands once it is gone. The run keeps its half second, wherever it starts.
Sequence EnterBuilding(Ref<Soldier> soldierRef, Ref<Building> buildingRef) {
  const glm::vec3 start = soldierRef->transform().position();
  const glm::vec3 door = buildingRef->EntryPoint(start);
  const glm::vec3 inside = glm::mix(door, buildingRef->transform().position(), kEntryDepth);
  const glm::vec3 size = soldierRef->transform().localScale();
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
    const float run = std::clamp(t / kEntryRunShare, 0.0f, 1.0f);
    const float step = std::clamp((t - kEntryRunShare) / (1 - kEntryRunShare), 0.0f, 1.0f);
    soldier.transform().SetPosition(step > 0 ? glm::mix(door, inside, step) : glm::mix(start, door, run));
    soldier.transform().SetLocalScale(size * std::max(kEntryEndScale, 1 - step));
    co_await WaitMs(kStepWaitMs);
    if (!soldierRef || !buildingRef) co_return;
  }
}

}  // namespace

void Soldier::OnCreate() {
  AiManager& registry = AiManager::Instance();
  registry.AddSoldier(*this);
  _registry = Ref<AiManager>(registry);
  UpdateColor();
  ShowLabel(exclamation, false);
}

void Soldier::OnUpdate() {
  switch (currentSoldierState) {
    case SoldierState::IDLE:
      SetVelocity(glm::length(agent->velocity()));
      return;
    case SoldierState::FOLLOW:
      Follow();
      return;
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
  if (AiManager* registry = _registry.Get()) registry->RemoveSoldier(*this);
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

// Followers aim at their leader and stop once inside the ring the army packs into, which
// grows with its size; they would otherwise push into each other for ever round a leader
// that stands still. Settled round a standing leader they leave the crowd, and come back
// when it walks off.
void Soldier::Follow() {
  NavMeshAgent* walker = agent.Get();
  GameObject* leader = following.Get();
  if (!walker || !leader) return;
  const Player* player = currentLeader.Get();
  const NavMeshAgent* leaderWalker = player ? player->agent.Get() : nullptr;
  const bool leaderStill = !leaderWalker || glm::length(leaderWalker->velocity()) < SettledSpeed;
  const float army = static_cast<float>(player ? player->ArmySize() : 1);
  const float ring = walker->stoppingDistance + kRingPerRootOfArmy * std::sqrt(army);
  const float gap = glm::distance(leader->transform().position(), transform().position());
  if (!walker->enabled()) {
    if (leaderStill && gap <= ring + kWakeMargin) return;
    walker->SetEnabled(true);
  }
  const float speed = glm::length(walker->velocity());
  SetVelocity(speed);
  if (!walker->isActiveAndEnabled()) return;
  walker->isStopped = gap < ring;
  if (!walker->isStopped) {
    walker->SetDestination(leader->transform().position());
  } else if (leaderStill && speed < SettledSpeed) {
    walker->SetEnabled(false);
    SetVelocity(0);
  }
}

// A soldier waiting at its spawn position walks nowhere: out of the crowd it costs nothing
// there, and the crowd's cost follows the soldiers that move.
void Soldier::Station() {
  if (NavMeshAgent* walker = agent.Get()) walker->SetEnabled(false);
}

void Soldier::SetPlayer(Player& player) {
  if (currentSoldierState != SoldierState::IDLE) return;
  if (NavMeshAgent* walker = agent.Get()) {
    walker->SetEnabled(true);  // from its spawn position
    walker->isStopped = false;
  }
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

// Every soldier sets it every frame: the name is made once.
void Soldier::SetVelocity(float value) {
  static const std::string kVelocity = "Velocity";
  if (Animator* animation = animator.Get()) {
    animation->SetFloat(kVelocity, value);
  } else if (!_animatorReported) {
    Log::Error("Soldier '{}' has no Animator; it plays on without animation", gameObject().name());
    _animatorReported = true;
  }
}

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
