#pragma once
// The desktop sound device: OpenAL Soft, one source per voice, clips read from WAV files in a
// sound folder and kept in buffers after their first play. Attached voices are placed in 3D
// around the listener; the others play centred. The engine's world is left-handed and
// OpenAL's right-handed, so z changes sign on the way to the device.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace vantle {

// Samples of an uncompressed clip, interleaved as in the file.
struct PcmClip {
  int channels = 0;       // 1 or 2
  int sampleRate = 0;     // frames per second
  int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
  std::vector<uint8_t> samples;
  bool cutShort = false;  // the file ends before the samples it declares

  double Seconds() const;
};

// Reads a PCM WAV file (8 or 16 bits, mono or stereo). Anything else, or a damaged file,
// gives nullopt with the reason in `error`. Samples cut off by a short file are dropped.
std::optional<PcmClip> DecodeWav(std::span<const uint8_t> bytes, std::string& error);

// What --check-content says of a sound file's bytes: "" when it plays in full; a file that
// plays only in part (cut off) is reported too.
std::string ClipProblem(const std::string& bytes);

// Reads and decodes the clip `clip` (a file name, never a path) of `folder`; nullopt with the
// reason in `error` when it is no regular file there (a pipe is never opened) or not playable.
std::optional<PcmClip> LoadClip(const std::filesystem::path& folder, const std::string& clip,
                                std::string& error);

// OpenAL Soft on the device named `device` (empty: the system's default), reading clips from
// `soundFolder`. When no device or context opens it says so in one log line and returns a
// SilentAudio, so the game runs on without sound.
std::unique_ptr<AudioBackend> MakeOpenAlAudio(std::filesystem::path soundFolder,
                                              const std::string& device = "");

}  // namespace vantle
