/*
 * Turns the bytes of a WAV file into a PcmClip and measures how loud the clip still gets from each
 * block on. DecodeWav walks the RIFF chunks, has ReadFormat check the format chunk and then copies
 * the samples out; the format must come first, because the samples are trimmed to whole frames by
 * the block size it gives. LoadClip and ClipProblem both end in DecodeWav, one with a file from a
 * folder and the other with bytes already read. ClipPeaks then works on a decoded clip.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/content/ContentFile.h"
#include "platform/content/ContentLibrary.h"

namespace vantle {

namespace {

uint16_t Read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
uint32_t Read32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kExtensible = 0xFFFE;

// Reads the format chunk into `clip`; false with `error` when it is not a format we play.
bool ReadFormat(const uint8_t* body, uint64_t size, PcmClip& clip, int& blockAlign, std::string& error) {
  if (size < 16) {
    error = "the format chunk is too short";
    return false;
  }
  uint16_t format = Read16(body);
  // An extensible header keeps its real format at offset 24, so 26 bytes must be there; a shorter
  // one stays 0xFFFE and is refused below.
  if (format == kExtensible && size >= 26) format = Read16(body + 24);  // the sub-format's first field
  clip.channels = Read16(body + 2);
  clip.sampleRate = static_cast<int>(Read32(body + 4));
  blockAlign = Read16(body + 12);
  clip.bitsPerSample = Read16(body + 14);
  if (format != kPcm) {
    error = "only uncompressed PCM is played (format " + std::to_string(format) + ")";
    return false;
  }
  if ((clip.channels != 1 && clip.channels != 2) || (clip.bitsPerSample != 8 && clip.bitsPerSample != 16)) {
    error = "only 8 or 16 bit mono or stereo is played";
    return false;
  }
  // 16 bit stereo needs 2 * 16 / 8 = 4 bytes a block. A format that passes has a blockAlign of 1,
  // 2 or 4, so DecodeWav can divide by it.
  if (clip.sampleRate <= 0 || blockAlign != clip.channels * clip.bitsPerSample / 8) {
    error = "the format chunk is inconsistent";
    return false;
  }
  return true;
}

}  // namespace

size_t PcmClip::Frames() const {
  const int frameBytes = channels * bitsPerSample / 8;
  return frameBytes > 0 ? samples.size() / static_cast<size_t>(frameBytes) : 0;
}

double PcmClip::Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0; }

std::optional<PcmClip> DecodeWav(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return std::nullopt;
  }
  PcmClip clip;
  int blockAlign = 0;
  bool haveFormat = false;
  // 64-bit offsets: a chunk size near 4 GiB must not wrap around on a 32-bit target.
  for (uint64_t at = 12; at + 8 <= bytes.size();) {
    const uint8_t* header = bytes.data() + at;
    const uint64_t size = Read32(header + 4);
    const uint64_t body = at + 8;
    // A chunk may declare more bytes than the file holds. The loop condition keeps body within the
    // file, so the subtraction cannot wrap.
    const uint64_t available = std::min<uint64_t>(size, bytes.size() - body);
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (!ReadFormat(bytes.data() + body, available, clip, blockAlign, error)) return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) {
        error = "the samples come before their format";
        return std::nullopt;
      }
      // A part frame at the end is dropped: with 4-byte frames, 1002 bytes give 1000.
      const uint64_t whole = available - available % static_cast<uint64_t>(blockAlign);
      clip.cutShort = available < size;
      if (whole == 0) {
        error = "the file holds no samples";
        return std::nullopt;
      }
      clip.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                          bytes.begin() + static_cast<std::ptrdiff_t>(body + whole));
      return clip;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  error = haveFormat ? "the file has no samples" : "the file has no format";
  return std::nullopt;
}

namespace {
// A file read as text, seen as the bytes it holds.
std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}  // namespace

std::string ClipProblem(const std::string& bytes) {
  std::string error;
  const std::optional<PcmClip> clip = DecodeWav(BytesOf(bytes), error);
  if (!clip) return error;
  return clip->cutShort ? "the file is cut off: it ends before its samples do" : "";
}

std::optional<PcmClip> LoadClip(const std::filesystem::path& folder, const std::string& clip,
                                std::string& error) {
  if (!ContentLibrary::IsValidName(clip)) {
    error = "not a file name";
    return std::nullopt;
  }
  std::string bytes;
  std::string problem;
  if (!ReadContentFile(folder / clip, bytes, problem)) {
    error = problem == kFileNotFound ? "no such file in " + folder.generic_string() : problem;
    return std::nullopt;
  }
  // A clip that is cut short still loads, with the whole frames it has; the caller can tell by
  // cutShort.
  return DecodeWav(BytesOf(bytes), error);
}

// ---- peaks ----

ClipPeaks::ClipPeaks(const PcmClip& clip) {
  const size_t frames = clip.Frames();
  const size_t values = frames * static_cast<size_t>(clip.channels);
  // Rounded up: 600 frames take (600 + 255) / 256 = 3 blocks. A clip without frames gets no blocks
  // and skips the loop that divides by blockValues.
  fromBlock_.assign((frames + kBlockFrames - 1) / kBlockFrames, 0.0f);
  const size_t blockValues = kBlockFrames * static_cast<size_t>(clip.channels);
  for (size_t i = 0; i < values; ++i) {
    float magnitude = 0;
    if (clip.bitsPerSample == 8) {
      // Unsigned samples rest at 128, so 0 gives 1.0 and 255 gives 127 / 128.
      magnitude = std::abs(static_cast<float>(clip.samples[i]) - 128.0f) / 128.0f;
    } else {
      const auto value = static_cast<int16_t>(clip.samples[2 * i] | (clip.samples[2 * i + 1] << 8));
      magnitude = std::abs(static_cast<float>(value)) / 32768.0f;
    }
    float& block = fromBlock_[i / blockValues];
    block = std::max(block, magnitude);
  }
  // Going backwards carries later peaks to earlier blocks: 0.9, 0.2, 0.5 becomes 0.9, 0.5, 0.5.
  for (size_t i = fromBlock_.size(); i-- > 1;) fromBlock_[i - 1] = std::max(fromBlock_[i - 1], fromBlock_[i]);
}

float ClipPeaks::From(size_t frame) const {
  const size_t block = frame / kBlockFrames;
  return block < fromBlock_.size() ? fromBlock_[block] : 0.0f;
}

}  // namespace vantle
