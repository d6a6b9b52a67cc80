#pragma once
// Sound files: uncompressed PCM WAV clips as the sound folder holds them, and how loud each
// clip is from every point on (what the master bus leaves room for).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantle {

// Samples of an uncompressed clip, interleaved as in the file.
struct PcmClip {
  int channels = 0;       // 1 or 2
  int sampleRate = 0;     // frames per second
  int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
  std::vector<uint8_t> samples;
  bool cutShort = false;  // the file ends before the samples it declares

  double Seconds() const;
  size_t Frames() const;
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

// The largest sample magnitude (full scale 1) of a clip from any frame to its end, kept by
// blocks so that a decaying sound frees the room it needed at its start.
class ClipPeaks {
 public:
  static constexpr size_t kBlockFrames = 256;

  ClipPeaks() = default;
  explicit ClipPeaks(const PcmClip& clip);

  float Whole() const { return fromBlock_.empty() ? 0.0f : fromBlock_.front(); }
  // From `frame` on (the whole block holding it counted); 0 past the end.
  float From(size_t frame) const;

 private:
  std::vector<float> fromBlock_;  // [i]: the largest magnitude in block i and every later one
};

}  // namespace vantle
