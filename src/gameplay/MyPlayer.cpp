#include "gameplay/MyPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "economy/PlayerUpgrades.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/Soldier.h"
#include "platform/interface/Input.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"

namespace vantle {

// Taken from the forward rather than from Euler angles, whose yaw flips by 180 degrees once
// the pitch passes 90.
float CameraHeading(const Transform& camera) {
  glm::vec3 ahead = camera.forward();
  if (ahead.x * ahead.x + ahead.z * ahead.z < 1e-8f) ahead = ahead.y < 0 ? camera.up() : -camera.up();
  return std::atan2(ahead.x, ahead.z);
}

void MyPlayer::OnStart() {
  instance = Ref<MyPlayer>(this);  // first: the starting building asks whose it becomes
  LoadData();
  speed_ = PlayerUpgrades::ValueOr(SpeedUpgrade, Gameplay().playerSpeed);
  Player::OnStart();
}

int MyPlayer::StartingArmy() const {
  const float army = PlayerUpgrades::ValueOr(ArmyUpgrade, static_cast<float>(Player::StartingArmy()));
  return std::max(0, static_cast<int>(std::lround(army)));
}

void MyPlayer::OnUpdate() {
  Player::OnUpdate();
  fightDelay -= Time::deltaTime();
  _xInput = Input::GetAxis("Horizontal");
  _yInput = Input::GetAxis("Vertical");
  Walk();
  FightEnemiesInRange();
}

glm::vec3 MyPlayer::ConvertVector(const glm::vec3& originalVector) const {
  const Camera* camera = Camera::main();
  if (!camera) return glm::vec3(0);
  return QuatFromEuler({0, glm::degrees(CameraHeading(camera->transform())), 0}) * originalVector;
}

void MyPlayer::EngageFightWithAI(EnemyAI& ai) {
  if (soldiers.empty() || ai.soldiers.empty()) return;
  // Both picked by their distance to the human leader, not to the enemy one.
  const glm::vec3 here = transform().position();
  Soldier* attacker = FindClosestSoldier(here);
  Soldier* defender = ai.FindClosestSoldier(here);
  if (!attacker || !defender) return;
  fightDelay = FightPause;
  attacker->EngageFight(*defender);
}

// The stick sets the velocity itself: any deflection walks at full speed at once and turns
// at once, and a released stick stands the leader still where it is. A destination ahead
// would be held back by the crowd's acceleration and arrival slow-down.
void MyPlayer::Walk() {
  agent->speed = speed_;
  const glm::vec3 heading = ConvertVector({_xInput, 0, _yInput});
  const glm::vec3 ahead = glm::length(heading) > 0 ? glm::normalize(heading) : glm::vec3(0);
  agent->SetVelocity(ahead * speed_);
}

// A started fight resets the delay, so at most one starts per frame.
void MyPlayer::FightEnemiesInRange() {
  for (const Ref<EnemyAI>& entry : enemyAis) {
    EnemyAI* enemy = entry.Get();
    if (!enemy || fightDelay >= 0) continue;
    if (glm::distance(enemy->transform().position(), transform().position()) <= FightRange)
      EngageFightWithAI(*enemy);
  }
}

}  // namespace vantle
