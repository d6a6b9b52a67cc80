#pragma once
// What windows and popups share: restarting their appear tweens, and the fade-out step.

#include <vector>

#include "platform/interface/CanvasGroup.h"
#include "platform/motion/Tween.h"
#include "platform/objects/GameObject.h"

namespace vantle {

// Jumps every tween to its start and plays it forward; a tween destroyed since set-up is
// passed over.
void RestartTweens(const std::vector<Ref<Tween>>& tweens);
// One frame of fading `object` out: `group` loses unscaled time × `speed` of alpha, and the
// object goes off once it is transparent (at once when there is no group to fade).
void FadeStep(GameObject& object, CanvasGroup* group, float speed);

}  // namespace vantle
