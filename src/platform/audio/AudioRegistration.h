#pragma once
// Registers the audio toolkit's components (AudioController, AudioListener), so scene files
// can name them. Calling it again changes nothing.

namespace vantle {

void RegisterAudioTypes();

}  // namespace vantle
