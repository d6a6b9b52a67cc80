#pragma once
// EnemyAI: a computer-driven leader. It alternates between gathering soldiers and going for
// the nearest neutral building its army can take at full health, re-deciding whenever a
// soldier joins and, while going for a building, whenever the target has grown too strong.
// It only chooses where to walk; what happens at a building is the building trigger's
// affair, as for any leader. It plays from the level's first frame, whatever screen shows.
//
// Once the level has stalled (AiManager::Stalemate) and no neutral building is within reach,
// it goes for the nearest enemy building its army outnumbers instead of waiting: without
// that, a level whose neutral buildings were all taken could never end. Once every building
// is its own, it walks up to the human leader while that one still has an army (the fights
// there are the human leader's, started by its own range).

#include <cstdint>

#include "gameplay/Building.h"
#include "gameplay/Player.h"

namespace vantle {

class EnemyAI : public Player {
 public:
  enum class EnemyState : int32_t { FIND_SOLDIERS = 0, FIND_BUILDINGS = 1 };

  template <typename V>
  void Fields(V& v) {
    Player::Fields(v);
    v("currentState", currentState);
    v("speedFactor", speedFactor);
    v("startingSoldiers", startingSoldiers);
  }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;  // std::out_of_range for a state outside EnemyState
  int StartingArmy() const override { return startingSoldiers; }

  // A neutral building within reach of the army; once the level has stalled, an enemy
  // building it outnumbers; else gathering.
  void Decide();
  // Keeps the soldier target while it is still NEUTRAL, else picks the next; with nothing left
  // to gather, decides again.
  void FindSoldiers();
  // Keeps or renews the building target; not the starting claim of Player::FindBuilding.
  void FindBuilding();
  // Re-decides while the building target is out of the army's reach or missing.
  void CheckBuilding();

  Ref<Soldier> currentTargetSoldier;
  Ref<Building> currentBuilding;
  EnemyState currentState = EnemyState::FIND_SOLDIERS;
  // Scales the tuning's enemyAiSpeed for this leader [0.25, 3]: levels make rivals faster.
  float speedFactor = 1;
  // Soldiers its starting building stations at once [0, 6].
  int32_t startingSoldiers = Building::StartingSoldiers;

 private:
  bool TargetSoldierTaken() const;
  // Once the level has stalled: the human leader, while this leader has an army, owns every
  // building and that one fields an army; else nullptr.
  const Player* HuntedLeader() const;
};

}  // namespace vantle
