/*
 * Makes the audio components, the sound definition, the bus names and the sound files known to the
 * content registry, with ranges for the definition's numeric fields.
 */
#include "platform/audio/AudioRegistration.h"

#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterAudioTypes() {
  Register<AudioController>("AudioController");
  Register<AudioListener>("AudioListener");
  // The ranges repeat those noted on SoundDefinition's fields, so change both together.
  Register<SoundDefinition>("SoundDefinition")
      .NamesFileIn("clip", "sounds")
      .Range("volume", 0, 1)
      .Range("minDistance", 0, 1000)
      .Range("maxDistance", 0, 1000)
      .Range("maxInstances", 0, static_cast<double>(Audio::kMaxVoices))
      .Range("pitchSpread", 0, 12);
  RegisterEnum<AudioBus>("AudioBus", {{"Effects", AudioBus::Effects}, {"Music", AudioBus::Music}});
  RegisterContentFiles("sounds", ".wav", ClipProblem);
}

}  // namespace vantle
