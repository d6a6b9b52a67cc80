#pragma once
// SoundPitchUpdator: the pitch state of one sound id played with a rising pitch. Each play
// uses `currentPitch` and raises it; after `timeToReset` seconds of game time without a play
// the pitch falls back to 1.

#include <string>

#include "platform/objects/GameObject.h"

namespace vantle {

class SoundPitchUpdator : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("audioId", audioId);
    v("defaultPitch", defaultPitch);
    v("pitchIncrease", pitchIncrease);
    v("maxPitch", maxPitch);
    v("timeToReset", timeToReset);
    v("currentPitch", currentPitch);
  }

  void Init(const std::string& audioId, float defaultPitch, float pitchIncrease, float maxPitch,
            float timeToReset);
  // After a play: the next one sounds higher, up to maxPitch, and the fall-back waits again.
  void IncreasePitch();
  void OnUpdate() override;

  // Pitches in files lie within what devices play [0.05, 4] (Audio::kMinPitch, kMaxPitch).
  std::string audioId;
  float defaultPitch = 1;
  float pitchIncrease = 0.05f;  // [-1, 1]
  float maxPitch = 2;
  float timeToReset = 0.5f;  // seconds [0, 60]
  float currentPitch = 1;

 private:
  float currentTime = 0;
};

}  // namespace vantle
