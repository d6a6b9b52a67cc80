/*
 * Moves a phase back and forth between 0 and 1 and blends the label's colour by it.
 */
#include "ui/LettroColorAnimation.h"

#include <algorithm>

#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"

namespace vantle {

void LettroColorAnimation::OnUpdate() {
  // The factor 2 gives each direction half the cycle: with timeToAnimate 1, t climbs for 0.5 s and
  // falls for 0.5 s.
  t += 2 * Time::deltaTime() * static_cast<float>(direction) / timeToAnimate;
  if (t >= 1)
    direction = -1;
  else if (t <= 0)
    direction = 1;
  // t may pass either end by part of a frame's step, so the blend gets a clamped copy.
  if (TextLabel* label = text.Get()) label->color = Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

void LettroColorAnimation::Reset() {
  text = Ref<TextLabel>(GetComponent<TextLabel>());
  from = Color::White();
  to = Color(1, 1, 1, 0);
}

}  // namespace vantle
