/*
 * Gives audio tests an engine with a recording backend in place before the sounds are added; tests
 * advance it in frames of 1/60 second and look up what a handle's voice played, with an exception
 * if it never started.
 */
#pragma once
// An engine whose audio toolkit records into `device`, with three sounds configured.

#include <stdexcept>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/objects/Engine.h"

namespace vantle::testing {

inline SoundDefinition Sound(std::string id, std::string clip, int maxInstances = 4) {
  SoundDefinition sound;
  sound.id = std::move(id);
  sound.clip = std::move(clip);
  sound.maxInstances = maxInstances;
  return sound;
}

struct AudioFixture {
  Engine engine;
  Audio& audio = engine.Service<Audio>();
  RecordingAudio& device = Install(audio);

  AudioFixture() {
    SoundDefinition loop = Sound("Engine", "engine.wav");
    loop.loop = true;
    loop.volume = 0.4f;
    audio.AddSounds({Sound("Coin", "coin.wav"), Sound("Pop", "pop.wav", 2), loop});
  }
  static RecordingAudio& Install(Audio& audio) {
    // Moving the pointer leaves the device where it is, so the reference taken first stays valid
    // while `audio` keeps the backend.
    auto device = std::make_unique<RecordingAudio>();
    RecordingAudio& kept = *device;
    audio.SetBackend(std::move(device));
    return kept;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  const RecordedSound& Recorded(const SoundHandle& handle) const {
    const RecordedSound* sound = device.Find(handle.voice());
    if (!sound) throw std::logic_error("the device never started that voice");
    return *sound;
  }
};

}  // namespace vantle::testing
