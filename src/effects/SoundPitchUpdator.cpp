#include "effects/SoundPitchUpdator.h"

#include <algorithm>

#include "platform/objects/Clock.h"

namespace vantle {

void SoundPitchUpdator::Init(const std::string& audioId, float defaultPitch, float pitchIncrease,
                             float maxPitch, float timeToReset) {
  this->audioId = audioId;
  this->defaultPitch = defaultPitch;
  this->pitchIncrease = pitchIncrease;
  this->maxPitch = maxPitch;
  this->timeToReset = timeToReset;
  currentPitch = defaultPitch;
}

void SoundPitchUpdator::IncreasePitch() {
  const float raised = currentPitch + pitchIncrease;
  // A rise stops at maxPitch; a pitch that starts above it is not pulled down.
  currentPitch = pitchIncrease > 0 ? std::max(currentPitch, std::min(raised, maxPitch)) : raised;
  currentTime = timeToReset;
}

void SoundPitchUpdator::OnUpdate() {
  currentTime -= Time::deltaTime();
  if (currentTime <= 0) currentPitch = 1;
}

}  // namespace vantle
