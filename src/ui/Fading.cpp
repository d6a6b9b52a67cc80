/*
 * Restarts tweens from their beginning and fades objects out step by step, switching them off at
 * the end.
 */
#include "ui/Fading.h"

#include "platform/objects/Clock.h"

namespace vantle {

void RestartTweens(const std::vector<Ref<Tween>>& tweens) {
  for (const Ref<Tween>& entry : tweens) {
    if (Tween* tween = entry.Get()) {
      tween->GoTo(0);
      tween->PlayForward();
    }
  }
}

void FadeStep(GameObject& object, CanvasGroup* group, float speed) {
  if (!group) {
    object.SetActive(false);
    return;
  }
  // Unscaled time keeps the fade going while the game is paused; from alpha 1, speed 2 takes half
  // a second.
  group->alpha -= Time::unscaledDeltaTime() * speed;
  if (group->alpha <= 0) object.SetActive(false);
}

}  // namespace vantle
