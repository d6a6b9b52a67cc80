#pragma once
// Camera shakes: a shaker jitters a transform (the camera, or the object carrying it) around
// its rest local position, with a fresh random offset from the engine's generator every frame
// (so a seeded run replays) and no smoothing. While idle it pins the transform to its rest
// position, so whatever moves the camera must move a parent of it.
//
//   CameraShakeUI        a big and a small preset; the run-out speed follows the strength
//   CameraShake          one configured shake
//   CameraShakeReceiver  starts the CameraShake shake from any object, for scene bindings
//
// A new shake replaces the one in progress. With the player's reduce-motion switch on no
// shake starts, and one in progress stops at once.

#include <glm/vec3.hpp>

#include "core/SceneSingleton.h"
#include "platform/objects/Transform.h"

namespace vantle {

// What both shakers share: the countdown, the jitter and the rest position.
template <typename T>
class Shaker : public SceneSingleton<T> {
 public:
  void OnCreate() override;  // an empty camTransform means the shaker's own transform
  void OnEnable() override;  // takes the rest position
  void OnUpdate() override;

  bool shaking() const { return shakeDuration > 0; }
  const glm::vec3& restPosition() const { return originalPos; }

  Ref<Transform> camTransform;
  // The shake in progress: its jitter radius and the countdown units it loses per second of
  // game time. CameraShake configures both; CameraShakeUI's presets set them.
  float shakeAmount = 0.7f;
  float decreaseFactor = 1;

 protected:
  // Starts a shake unless motion is reduced; the countdown is replaced, not added to.
  void Start(float duration, float amount, float runOut);

  float shakeDuration = 0;
  glm::vec3 originalPos{0};
};

class CameraShakeUI : public Shaker<CameraShakeUI> {
 public:
  template <typename V>
  void Fields(V& v) {
    v("camTransform", camTransform);
    v("bigShakeAmount", bigShakeAmount);
    v("bigShakeDuration", bigShakeDuration);
    v("smallShakeAmount", smallShakeAmount);
    v("smallShakeDuration", smallShakeDuration);
  }

  // A shake lasts duration x 5 / amount seconds of game time.
  void SetBigShake() { Start(bigShakeDuration, bigShakeAmount, bigShakeAmount / 5); }
  void SetSmallShake() { Start(smallShakeDuration, smallShakeAmount, smallShakeAmount / 5); }

  float bigShakeAmount = 0.7f;
  float bigShakeDuration = 0;  // configured in the scene
  float smallShakeAmount = 0.7f;
  float smallShakeDuration = 0;
};

class CameraShake : public Shaker<CameraShake> {
 public:
  template <typename V>
  void Fields(V& v) {
    v("camTransform", camTransform);
    v("shakeAmount", shakeAmount);
    v("decreaseFactor", decreaseFactor);
    v("cameraShakeDuration", cameraShakeDuration);
  }

  void SetShake() { Start(cameraShakeDuration, shakeAmount, decreaseFactor); }

  float cameraShakeDuration = 0;  // configured in the scene
};

class CameraShakeReceiver : public Component {
 public:
  template <typename V>
  void Fields(V&) {}

  // MissingInstanceError when the scene has no CameraShake.
  void DoCameraShake() { CameraShake::Instance().SetShake(); }
};

}  // namespace vantle
