#pragma once
// Player: the base of every leader, human or computer. It holds the leader's army (soldiers
// in joining order) and its team colour, claims its starting building, shows its army size
// over its head, and spends soldiers on the buildings whose trigger volume it stands in.
// Sends and attacks are paced by a cool-down; collecting at an own building is not. A scene
// holds at most 8 leaders.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Colors.h"
#include "core/ConfigAssets.h"
#include "core/SafeEvent.h"
#include "platform/interface/TextLabel.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/Ref.h"
#include "platform/render/Renderer.h"

namespace vantle {

class Building;
class Soldier;

class Player : public Component {
 public:
  // The health a starting building may have at most.
  static constexpr int32_t StartingBuildingHealth = 5;

  template <typename V>
  void Fields(V& v) {
    v("animator", animator);
    v("agent", agent);
    v("currentColor", currentColor);
    v("renderer", renderer);
    v("label", label);
    v("flag", flag);
  }

  // Subclasses extend both steps, calling these first.
  void OnStart() override;
  void OnUpdate() override;  // held back while another screen than the in-game one shows

  void ShowLabel();
  // Soldiers the leader's starting building stations at once.
  virtual int StartingArmy() const;
  // Claims the nearest neutral building of health at most StartingBuildingHealth, if any.
  void FindBuilding();
  void UpdateColor();
  // At a neutral building: one soldier runs in, once the cool-down has run out.
  void TryToConquerBuilding(Building& building);
  // At an enemy building: one attacker fights one stationed defender, or runs in when none
  // is stationed. Every attempt past the cool-down holds the building's production back.
  void TryToConquerFight(Building& building);
  // The army's soldier nearest to `position`, the earliest to join among equals; nullptr
  // for an empty army.
  Soldier* FindClosestSoldier(const glm::vec3& position) const;
  // Beaten: the leader stops, raises its flag, hides its label and plays its losing pose.
  void Lose();
  // Soldiers in the army.
  int32_t ArmySize() const { return static_cast<int32_t>(soldiers.size()); }

  std::shared_ptr<const GameData> _data;
  float currentSellTimer = 0;  // seconds; building actions wait for it to reach 0
  Ref<Animator> animator;
  std::vector<Ref<Soldier>> soldiers;  // the army, in joining order
  Ref<NavMeshAgent> agent;
  Colors currentColor = Colors::BLUE;
  SafeEvent<> onGetSoldier;   // a soldier joined
  SafeEvent<> onGetBuilding;  // one of its soldiers took a building
  Ref<Renderer> renderer;
  Ref<TextLabel> label;  // its parent object is what shows and hides
  Ref<Tween> flag;

 protected:
  void LoadData();
  // The tuning values; MissingReferenceError when the game data has none.
  const GameplayData& Gameplay() const;

 private:
  GameObject& LabelHolder() const;
  Soldier* FirstSoldier() const;
  void RestartCoolDown();
  // The animator; without one (a content fault) nullptr, reported once, and the leader plays
  // on unanimated rather than failing every frame.
  Animator* Animation();

  bool _animatorReported = false;
};

}  // namespace vantle
