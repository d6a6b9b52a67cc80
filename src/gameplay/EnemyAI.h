#pragma once
// EnemyAI: a computer-driven leader. It gathers soldiers and then goes for buildings; what it
// is after at the moment is kept here.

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

  Ref<Soldier> currentTargetSoldier;
  Ref<Building> currentBuilding;
  EnemyState currentState = EnemyState::FIND_SOLDIERS;
};

}  // namespace vantle
