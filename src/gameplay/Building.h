#pragma once
// Building: a structure soldiers take by running into it. A NEUTRAL building falls to the
// team of the soldier that takes its last point of health; an owned building produces
// soldiers of its colour, one per spawn position, and keeps them there until its owner comes
// to collect them. Its colour shows on its body and on a state marker on the ground below it.
// A scene holds at most 64.

#include <cstdint>
#include <vector>

#include "core/Colors.h"
#include "core/SafeEvent.h"
#include "platform/interface/TextLabel.h"
#include "platform/motion/Tween.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"
#include "platform/render/Renderer.h"

namespace vantle {

class Player;
class Soldier;

class Building : public Component {
 public:
  // The production wait an attack on the building restarts, seconds.
  static constexpr float BlockedWait = 3;
  // Soldiers a leader's starting building stations at once.
  static constexpr int StartingSoldiers = 4;
  // The ray looking for the state marker starts this high above the building and runs down
  // twice as far.
  static constexpr float MarkerSearchHeight = 5;
  // The upgrade table whose value scales the production time of the player's buildings.
  static constexpr const char* ProductionUpgrade = "ProductionUpgrade";
  // Soldiers go in here, this far from the middle on their own side: just outside the tent's
  // skirt, where they can be seen going in.
  static constexpr float EntryRadius = 2.0f;

  template <typename V>
  void Fields(V& v) {
    v("currentHealth", currentHealth);
    v("state", state);
    v("stateLayer", stateLayer);
    v("currentColor", currentColor);
    v("soldierPrefab", soldierPrefab);
    v("timeToProduceSoldier", timeToProduceSoldier);
    v("renderer", renderer);
    v("text", text);
    v("positions", positions);
    v("conquerFeedback", conquerFeedback);
  }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void UpdateColor();
  void BlockBuilding() { _counter = BlockedWait; }
  void CreateSoldier();
  // The spawn position of the next soldier; std::out_of_range when every one is taken.
  Transform& GetTransformPosition() const;
  void ConquerBuilding(Soldier& soldier);
  // Where a soldier standing at `from` goes in, on the ground: EntryRadius from the middle
  // on its side, or where it stands when it is nearer.
  glm::vec3 EntryPoint(const glm::vec3& from) const;
  void SetBuildOwner(Player& p);
  void CollectAll(Player& player);
  int32_t CurrentHealth() const;
  // The seconds left before the next soldier is produced.
  float ProductionWait() const { return _counter; }
  // Soldiers stationed here, waiting to be collected.
  int32_t StationedCount() const { return static_cast<int32_t>(instantiatedPrefab.size()); }

  int32_t currentHealth = 5;  // soldiers it takes to fall [1, 100]
  Ref<Renderer> state;
  uint32_t stateLayer = 0;  // layer mask: bit n is layer n
  int32_t instantValue = 0;
  Colors currentColor = Colors::NEUTRAL;
  Ref<Soldier> soldierPrefab;      // a template
  float timeToProduceSoldier = 0;  // seconds [0.1, 60]
  Ref<Renderer> renderer;
  Ref<TextLabel> text;
  std::vector<Ref<Soldier>> instantiatedPrefab;  // stationed soldiers, in production order
  SafeEvent<Building*> onHit;                    // a soldier's arrival took a point of health
  SafeEvent<Building*, Colors> onTaken;          // changed hands in play; the former owner's colour
  std::vector<Ref<Transform>> positions;         // spawn positions; their number is the capacity
  Ref<Tween> conquerFeedback;

 private:
  bool HasFreePosition() const { return instantiatedPrefab.size() < positions.size(); }
  void FindStateMarker();
  void TakenOver();  // health and reservations after a change of owner

  float ProductionFactor() const;

  float _counter = 0;
  float playerProductionFactor_ = 1;  // read when the level starts
};

}  // namespace vantle
