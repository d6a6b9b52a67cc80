#pragma once
// Registers the sound and haptics services (SoundManager, SoundPitchUpdator,
// VibrationManager with its operations for controls). Calling it again changes nothing.

namespace vantle {

void RegisterAudioEffectsTypes();

}  // namespace vantle
