#pragma once
// AiManager: the army registry of a level. It lists every soldier, every building and every
// computer leader not yet beaten, answers the nearest-object queries leaders choose their
// targets by, and while play runs beats computer leaders that have nothing left, declaring
// victory when the last one goes.
//
// The queries take the nearest candidate by straight-line distance; among equal distances
// (or equal stationed counts) the one earlier in registry order wins.
//
// A colour fields at most `soldiersPerBuilding` soldiers for each building it owns (in an
// army, stationed, running in or fighting): its buildings hold their production while it has
// that many, so a level left running does not fill up with soldiers that no one spends, and
// more buildings still mean a bigger army.
//
// A level in which no building has changed hands and no leader was beaten for
// StalemateSeconds of play has stalled: from then on computer leaders stop waiting for
// neutral ground and go for enemy buildings (EnemyAI), so every level comes to an end.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Colors.h"
#include "core/SceneSingleton.h"

namespace vantle {

class Building;
class EnemyAI;
class Player;
class Soldier;

class AiManager : public SceneSingleton<AiManager> {
 public:
  static constexpr double StalemateSeconds = 30;

  template <typename V>
  void Fields(V& v) {
    v("soldiersPerBuilding", soldiersPerBuilding);
  }

  void OnStart() override { NoteProgress(); }  // a level loaded under play (a retry) starts afresh
  void OnUpdate() override;

  void AddBuilding(Building& b);
  void RemoveBuilding(Building& b);
  void AddSoldier(Soldier& s);
  void RemoveSoldier(Soldier& s);

  // The stationed soldier of the player's own building with the fewest stationed, wherever it
  // stands; else the NEUTRAL soldier nearest to the player; else nullptr.
  Soldier* FindClosestSoldier(const Player& player) const;
  // The nearest NEUTRAL building whose health is at most `currentSoldierCount`.
  Building* FindClosestBuilding(const glm::vec3& position, int32_t currentSoldierCount) const;
  // The nearest building not of colour `c` that has at most `currentSoldierCount` stationed;
  // nullptr while no soldier exists in the level.
  Building* FindClosestBuildingEnemy(const glm::vec3& position, int32_t currentSoldierCount, Colors c) const;
  // Beats the first computer leader that has no soldier and no building; declares victory
  // when none is left.
  void CheckWin();
  // Whether colour `c` has fewer soldiers in the level than soldiersPerBuilding times the
  // buildings it owns.
  bool HasRoomFor(Colors c) const;
  // A building changed hands or a leader was beaten: the level moves.
  void NoteProgress();
  // Whether the level has stalled (see above); once it has, for the rest of the level.
  bool Stalemate() const { return _stalemate; }

  std::vector<Ref<Soldier>> soldiers;
  std::vector<Ref<Building>> buildings;
  std::vector<Ref<EnemyAI>> enemyAis;
  bool gamestarted = false;
  int32_t soldiersPerBuilding = 10;

 private:
  bool IsBeaten(const EnemyAI& leader) const;

  bool _victoryDeclared = false;
  double _lastProgress = 0;  // game time; the clock runs only while play does
  bool _stalemate = false;
};

}  // namespace vantle
