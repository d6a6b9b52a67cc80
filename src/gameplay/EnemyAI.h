#pragma once
// EnemyAI: a computer-driven leader. It alternates between gathering soldiers and going for
// the nearest neutral building its army can take at full health, re-deciding whenever a
// soldier joins and, while going for a building, whenever the target has grown too strong.
// It only chooses where to walk; what happens at a building is the building trigger's
// affair, as for any leader. It plays from the level's first frame, whatever screen shows.

#include <cstdint>

#include "gameplay/Player.h"

namespace vantle {

class Building;

class EnemyAI : public Player {
 public:
  enum class EnemyState : int32_t { FIND_SOLDIERS = 0, FIND_BUILDINGS = 1 };

  template <typename V>
  void Fields(V& v) {
    Player::Fields(v);
    v("currentState", currentState);
  }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;  // std::out_of_range for a state outside EnemyState

  // A building within reach of the army, else gathering.
  void Decide();
  // Keeps the soldier target while it is still NEUTRAL, else picks the next.
  void FindSoldiers();
  // Keeps or renews the building target; not the starting claim of Player::FindBuilding.
  void FindBuilding();
  // Re-decides while the building target is out of the army's reach or missing.
  void CheckBuilding();

  Ref<Soldier> currentTargetSoldier;
  Ref<Building> currentBuilding;
  EnemyState currentState = EnemyState::FIND_SOLDIERS;

 private:
  bool TargetSoldierTaken() const;
};

}  // namespace vantle
