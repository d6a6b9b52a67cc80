#pragma once
// SoundManager: plays configured sounds by id through the audio toolkit, attached to a
// transform, or with a pitch that climbs while one id is played in quick succession and
// falls back after a pause (one SoundPitchUpdator per id keeps that state).

#include <string>
#include <vector>

#include "core/Manager.h"
#include "effects/SoundPitchUpdator.h"
#include "platform/audio/Audio.h"

namespace vantle {

class SoundManager : public Manager<SoundManager> {
 public:
  // Plays `audioId` attached to `transform`, which it follows.
  void PlayAudio(const std::string& audioId, Transform& transform);
  // Plays `audioId` at the pitch held for it and raises that pitch. The settings count on the
  // id's first play; later ones keep them.
  void PlayAudioWithPitch(const std::string& audioId, float defaultPitch = 1, float pitchIncrease = 0.05f,
                          float maxPitch = 2, float timeToReset = 0.5f);

  std::vector<Ref<SoundPitchUpdator>> soundPitchUpdators;  // in order of first use

 private:
  SoundPitchUpdator* FindUpdator(const std::string& audioId) const;
  SoundPitchUpdator& CreateUpdator(const std::string& audioId, float defaultPitch, float pitchIncrease,
                                   float maxPitch, float timeToReset);

  SoundHandle _audioObject;  // the sound last started with a pitch
};

}  // namespace vantle
