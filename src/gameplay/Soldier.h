#pragma once
// Soldier: the unit armies are made of. A NEUTRAL soldier joins the first leader that touches
// it; a soldier of a leader follows it until the leader spends it on a fight or a building,
// whose sequence destroys it. From creation to destruction it is listed in the army registry,
// and its end is marked by an explosion in its team's text colour. A level file places at most
// 500 (what the crowd steps in about a millisecond); buildings may produce more.

#include <cstdint>

#include "core/Colors.h"
#include "core/SafeEvent.h"
#include "platform/interface/TextLabel.h"
#include "platform/motion/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/Ref.h"
#include "platform/render/Renderer.h"

namespace vantle {

class AiManager;
class Building;
class Player;

class Soldier : public Component {
 public:
  enum class SoldierState : int32_t { IDLE = 0, FOLLOW = 1, BUILDING = 2, FIGHTING = 3 };

  // Closer than this, two fighters have met and both die.
  static constexpr float MeetingDistance = 1;
  // The avoidance priority of a follower: it gives way to everyone.
  static constexpr int FollowerPriority = 99;
  // The "Velocity" a soldier runs with during a fight or a building entry.
  static constexpr float RunVelocity = 10;
  // m/s: slower than this, a leader stands still and a follower has settled.
  static constexpr float SettledSpeed = 0.3f;

  template <typename V>
  void Fields(V& v) {
    v("agent", agent);
    v("currentColor", currentColor);
    v("renderer", renderer);
    v("animator", animator);
    v("exclamation", exclamation);
  }

  void OnCreate() override;
  void OnUpdate() override;  // std::out_of_range for a state outside SoldierState
  void OnTriggerEnter(Collider& other) override;
  void OnDestroy() override;

  void UpdateColor();
  // Made at a building's spawn position, it waits there outside the crowd until collected.
  void Station();
  // Joins `player` if IDLE; otherwise nothing changes.
  void SetPlayer(Player& player);
  // Both start a timed sequence whose first step has run when the call returns.
  void EngageFight(Soldier& otherSoldier);
  void EngageBuilding(Building& building);

  Ref<NavMeshAgent> agent;
  Ref<Player> currentLeader;
  Ref<GameObject> following;
  Colors currentColor = Colors::NEUTRAL;
  Ref<Renderer> renderer;
  Ref<Animator> animator;
  Ref<TextLabel> exclamation;
  SafeEvent<Soldier*> onFight;  // it started a fight with this soldier (told once a fight)
  SoldierState currentSoldierState = SoldierState::IDLE;

 private:
  // Sets the running pose's speed; without an animator (a content fault) it reports that
  // once and the soldier plays on unanimated.
  void SetVelocity(float value);
  void Follow();
  void StartRun();  // agent off for good, running pose
  void LeaveLeader();
  void FaceTowards(const glm::vec3& target);

  // The registry that listed it: a soldier leaves the one it joined, with no lookup, which at
  // a level's end (its registry already gone) would search every object once per soldier.
  Ref<AiManager> _registry;
  bool _animatorReported = false;
};

}  // namespace vantle
