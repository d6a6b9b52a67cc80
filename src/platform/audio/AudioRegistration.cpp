#include "platform/audio/AudioRegistration.h"

#include "platform/audio/Audio.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterAudioTypes() {
  Register<AudioController>("AudioController");
  Register<AudioListener>("AudioListener");
}

}  // namespace vantle
