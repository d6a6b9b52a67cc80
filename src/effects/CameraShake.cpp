/*
 * Start loads a countdown, and OnUpdate spends it frame by frame while offsetting the target from
 * the position taken in OnEnable.
 */
#include "effects/CameraShake.h"

#include "effects/MotionSettings.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Random.h"

namespace vantle {

template <typename T>
void Shaker<T>::OnCreate() {
  if (camTransform.IsEmpty()) camTransform = Ref<Transform>(this->transform());
}

template <typename T>
void Shaker<T>::OnEnable() {
  // Taken anew at each enable, so camTransform must be set by then; OnCreate fills an empty one.
  originalPos = camTransform->localPosition();
}

template <typename T>
void Shaker<T>::Start(float duration, float amount, float runOut) {
  if (MotionSettings::Reduced()) return;
  shakeDuration = duration;
  shakeAmount = amount;
  decreaseFactor = runOut;
}

template <typename T>
void Shaker<T>::OnUpdate() {
  Transform& target = *camTransform;
  if (shakeDuration > 0 && !MotionSettings::Reduced()) {
    // Offsets start from the rest position, not the current one, so the jitter cannot drift.
    target.SetLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
    // A countdown of 1 with decreaseFactor 2 runs out after 0.5 seconds.
    shakeDuration -= Time::deltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0;
    target.SetLocalPosition(originalPos);
  }
}

// The template bodies live in this source file, so another shaker type needs its own instantiation
// here to link.
template class Shaker<CameraShakeUI>;
template class Shaker<CameraShake>;

}  // namespace vantle
