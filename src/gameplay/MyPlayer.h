#pragma once
// MyPlayer: the human leader, steered with the stick relative to the camera's heading. Any
// deflection walks it at the configured speed; released, it stops. Within reach of an enemy
// leader it starts fights between the two armies, one pair at a time.

#include <vector>

#include <glm/vec3.hpp>

#include "gameplay/Player.h"

namespace vantle {

class EnemyAI;
class Transform;

// The direction a camera looks along the ground, in radians about y (0 along +z, pi/2 along
// +x). Looking straight down, its top points the way it faces; straight up, its bottom does.
float CameraHeading(const Transform& camera);

class MyPlayer : public Player {
 public:
  // An enemy leader at most this far away can be fought.
  static constexpr float FightRange = 10;
  // Seconds from one fight to the next.
  static constexpr float FightPause = 0.1f;

  template <typename V>
  void Fields(V& v) {
    Player::Fields(v);
    v("enemyAis", enemyAis);
    v("fightDelay", fightDelay);
  }

  // Upgrade tables read when the level starts: the walking speed, the starting army.
  static constexpr const char* SpeedUpgrade = "SpeedUpgrade";
  static constexpr const char* ArmyUpgrade = "ArmyUpgrade";

  void OnStart() override;
  void OnUpdate() override;  // walks and fights on every screen
  int StartingArmy() const override;
  // The walking speed in force for this level, m/s.
  float speed() const { return speed_; }

  // The stick vector (x right, z up the stick) turned by the main camera's heading; zero
  // without a main camera.
  glm::vec3 ConvertVector(const glm::vec3& originalVector) const;
  // One fight between the nearest soldiers of the two armies, if both have any.
  void EngageFightWithAI(EnemyAI& ai);

  static inline Ref<MyPlayer> instance;  // set in its start step, never cleared
  float _xInput = 0;
  float _yInput = 0;
  std::vector<Ref<EnemyAI>> enemyAis;  // beaten ones stay
  float fightDelay = 0;                // seconds; a fight needs it below 0 [0, 10] in files

 private:
  float speed_ = 0;
  void Walk();
  void FightEnemiesInRange();
};

}  // namespace vantle
