#pragma once
// SoundManager: plays configured sounds by id through the audio toolkit, attached to a
// transform, or with a pitch that climbs while one id is played in quick succession and
// falls back after a pause (one SoundPitchUpdator per id keeps that state). It also holds the
// player's sound switch, kept in the preference store ("Sound", 1 on, 0 off): off mutes the
// audio device.

#include <string>
#include <vector>

#include "core/Manager.h"
#include "effects/SoundPitchUpdator.h"
#include "platform/audio/Audio.h"

namespace vantle {

class SoundManager : public Manager<SoundManager> {
 public:
  static constexpr const char* kSettingKey = "Sound";

  void OnCreate() override;  // reads the stored switch and applies it
  bool soundOn() const { return soundOn_; }
  void ToggleSound();

  // Plays `audioId` heard as it is, from nowhere in particular (interface sounds, jingles).
  void PlaySound(const std::string& audioId);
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

  void ApplySound();

  SoundHandle _audioObject;  // the sound last started with a pitch
  bool soundOn_ = true;
};

}  // namespace vantle
