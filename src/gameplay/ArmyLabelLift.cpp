/*
 * Sets the label's local height from the leader's army size and leaves x and z alone; with no
 * leader it stays put.
 */
#include "gameplay/ArmyLabelLift.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Player.h"
#include "platform/objects/GameObject.h"

namespace vantle {

void ArmyLabelLift::OnCreate() {
  leader_ = Ref<Player>(GetComponentInParent<Player>());
  rest_ = transform().localPosition().y;
}

float ArmyLabelLift::HeightFor(int soldiers) const {
  // By default 16 soldiers lift it 0.45 * 4 = 1.8, while 100 would give 4.5 and are held to 3.
  const float lift = liftPerRootOfArmy * std::sqrt(static_cast<float>(std::max(soldiers, 0)));
  return rest_ + std::clamp(lift, 0.0f, maxLift);
}

void ArmyLabelLift::OnUpdate() {
  const Player* leader = leader_.Get();
  if (!leader) return;
  glm::vec3 at = transform().localPosition();
  at.y = HeightFor(leader->ArmySize());
  transform().SetLocalPosition(at);
}

}  // namespace vantle
