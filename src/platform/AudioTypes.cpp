/*
 * Enters the audio components into the type registry by name, neither of them with operations.
 */
#include "platform/AudioTypes.h"

#include "platform/Audio.h"
#include "platform/Registration.h"

namespace vantle {

void RegisterAudioTypes() {
  Register<AudioController>("AudioController");
  Register<AudioListener>("AudioListener");
}

}  // namespace vantle
