/*
 * Enters the sound, music, motion and vibration components in the content registry under fixed
 * names. Each entry ties a name to a type, to the member functions a control can run by name, and
 * to the limits of its numeric fields.
 */
#include "effects/AudioEffectsTypes.h"

#include "effects/MotionSettings.h"
#include "effects/MusicPlayer.h"
#include "effects/SoundManager.h"
#include "effects/SoundPitchUpdator.h"
#include "effects/VibrationManager.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterAudioEffectsTypes() {
  Register<SoundManager>("SoundManager")
      .Operation("ToggleSound", &SoundManager::ToggleSound)
      .Operation("PlaySound", &SoundManager::PlaySound);
  // Both levels stop at 1, so ducking or pausing can be set to lower the music or leave it alone,
  // not boost it.
  Register<MusicPlayer>("MusicPlayer")
      .Operation("ToggleMusic", &MusicPlayer::ToggleMusic)
      .Range("fadeSeconds", 0, 10)
      .Range("duckLevel", 0, 1)
      .Range("duckSeconds", 0, 10)
      .Range("pauseLevel", 0, 1);
  Register<MotionSettings>("MotionSettings")
      .Operation("ToggleReduceMotion", &MotionSettings::ToggleReduceMotion);
  // The three pitches share Audio's own limits; pitchIncrease is a step between them, so it may be
  // 0 or negative.
  Register<SoundPitchUpdator>("SoundPitchUpdator")
      .Range("defaultPitch", Audio::kMinPitch, Audio::kMaxPitch)
      .Range("pitchIncrease", -1, 1)
      .Range("maxPitch", Audio::kMinPitch, Audio::kMaxPitch)
      .Range("timeToReset", 0, 60)
      .Range("currentPitch", Audio::kMinPitch, Audio::kMaxPitch);
  Register<VibrationManager>("VibrationManager")
      .Operation("SmallVibration", &VibrationManager::SmallVibration)
      .Operation("MediumVibration", &VibrationManager::MediumVibration)
      .Operation("StrongVibration", &VibrationManager::StrongVibration)
      .Operation("Victory", &VibrationManager::Victory)
      .Operation("Fail", &VibrationManager::Fail)
      .Operation("ToggleVibration", &VibrationManager::ToggleVibration);
}

}  // namespace vantle
