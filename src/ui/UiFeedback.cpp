/*
 * Turns the leader's distance into a two-state flag and plays a tween on each flip. OnUpdate calls
 * SetAppear every frame, but only a changed value reaches the event and, through it,
 * OnChangeState.
 */
#include "ui/UiFeedback.h"

#include <glm/geometric.hpp>

#include "core/DataManager.h"
#include "core/VectorExtensions.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Transform.h"

namespace vantle {

void UiFeedback::OnUpdate() {
  const MyPlayer* leader = MyPlayer::instance.Get();
  // Without a leader the hint keeps its last state.
  if (!leader) return;
  const float reach = DataManager::Instance().GetGameData().gameplayData->minDistanceToShowUI;
  // Height is left out: a leader at (3, 5, 4) is 5 away from a hint at the origin.
  const float distance = glm::distance(VectorExtensions::IgnoreY(transform().position()),
                                       VectorExtensions::IgnoreY(leader->transform().position()));
  SetAppear(distance < reach);
}

void UiFeedback::SetAppear(bool value) {
  if (value == _appear) return;
  onChangeState.Call(value);
  _appear = value;
}

void UiFeedback::OnChangeState(bool val) {
  Tween* animation = tween.Get();
  if (!animation) return;
  if (val)
    animation->PlayForward();
  else
    animation->PlayBackward();
}

void UiFeedback::Setup(const std::string& labelText, const std::string& icon) {
  if (TextLabel* text = label.Get()) text->text = labelText;
  if (SpriteRenderer* picture = sprite.Get()) picture->sprite = icon;
}

}  // namespace vantle
