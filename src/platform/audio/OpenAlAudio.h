#pragma once
// The desktop sound device: OpenAL Soft, one source per voice, clips read from WAV files in a
// sound folder and kept in buffers after their first play. Attached voices are placed in 3D
// around the listener; the others play centred. The engine's world is left-handed and
// OpenAL's right-handed, so z changes sign on the way to the device.
//
// The master bus (MasterBus.h) keeps the mix under -1 dBFS by the gains it sends; behind it
// OpenAL Soft's own output limiter stays on where the library offers it, as a last guard at
// full scale should a device add more than the bus allowed for.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"

namespace vantle {

// OpenAL Soft on the device named `device` (empty: the system's default), reading clips from
// `soundFolder`. When no device or context opens it says so in one log line and returns a
// SilentAudio, so the game runs on without sound.
std::unique_ptr<AudioBackend> MakeOpenAlAudio(std::filesystem::path soundFolder,
                                              const std::string& device = "");

// OpenAL Soft mixing into memory instead of a device (its loopback device), at `sampleRate`,
// in stereo 32-bit float, without the library's output limiter: what it renders is the mix as
// the master bus leaves it. For tests and offline checks of the mix.
class MixRender : public AudioBackend {
 public:
  // The next `frames` frames of the mix, interleaved left, right.
  virtual std::vector<float> Render(int frames) = 0;
};

// nullptr when the library mixes into no memory (no loopback device).
std::unique_ptr<MixRender> MakeOpenAlRender(std::filesystem::path soundFolder, int sampleRate = 44100);

}  // namespace vantle
