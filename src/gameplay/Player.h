#pragma once
// Player: the base of every leader, human or computer. It holds the leader's army (soldiers
// in joining order) and its team colour, and is what soldiers join and buildings serve.

#include <memory>
#include <vector>

#include "core/Colors.h"
#include "core/ConfigAssets.h"
#include "core/SafeEvent.h"
#include "platform/Animator.h"
#include "platform/NavMeshAgent.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"
#include "platform/TextLabel.h"
#include "platform/Tween.h"

namespace vantle {

class Soldier;

class Player : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("animator", animator);
    v("agent", agent);
    v("currentColor", currentColor);
    v("renderer", renderer);
    v("label", label);
    v("flag", flag);
  }

  // Beaten: the leader stops, raises its flag, hides its label and plays its losing pose.
  void Lose();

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
};

}  // namespace vantle
