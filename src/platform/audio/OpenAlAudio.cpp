/*
 * Decodes WAV files into PCM clips and plays them through OpenAL behind the AudioBackend
 * interface. MakeOpenAlAudio opens a device and a context and hands both to OpenAlAudio, or falls
 * back to SilentAudio. Start gets the clip's buffer, which LoadClip and DecodeWav fill on first
 * use, and creates one source for the voice; later calls find that source by voice id. OpenAL acts
 * on whichever context is current, so the backend makes its own current before it touches a
 * source, a buffer or the listener.
 */
#include "platform/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/audio/SoundLibraryQuiet.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentLibrary.h"
#include "platform/objects/Log.h"

namespace vantle {

// ---- WAV files ----

namespace {

// Builds the value from single bytes, lowest first, so neither the host's byte order nor the
// alignment matters: 0x44 0xAC gives 0xAC44, 44100.
uint16_t Read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
uint32_t Read32(const uint8_t* at) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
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
  // The sub-format sits at bytes 24 and 25, hence the 26. A shorter extensible chunk keeps the
  // value kExtensible and is refused below as not PCM.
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
  // A rate above the int range turns negative in the cast and is refused here. Passing this check
  // also means blockAlign is 1, 2 or 4, so DecodeWav can divide by it.
  if (clip.sampleRate <= 0 || blockAlign != clip.channels * clip.bitsPerSample / 8) {
    error = "the format chunk is inconsistent";
    return false;
  }
  return true;
}

}  // namespace

double PcmClip::Seconds() const {
  const int frameBytes = channels * bitsPerSample / 8;
  if (frameBytes <= 0 || sampleRate <= 0) return 0;
  // Whole frames over the rate: 16 bit stereo has 4 bytes a frame, so 176400 bytes at 44100 frames
  // per second last 1 second.
  return static_cast<double>(samples.size() / static_cast<size_t>(frameBytes)) / sampleRate;
}

// Walks the chunks that follow the 12 byte RIFF header, remembers the format and returns at the
// first data chunk. Chunks of other kinds are stepped over by their declared size.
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
    // The declared size may run past the end of the file; everything read from the chunk is
    // bounded by what is really there.
    const uint64_t available = std::min<uint64_t>(size, bytes.size() - body);
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (!ReadFormat(bytes.data() + body, available, clip, blockAlign, error)) return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      // Without a format blockAlign is still 0, and the remainder below would divide by zero.
      if (!haveFormat) {
        error = "the samples come before their format";
        return std::nullopt;
      }
      // Drops a partial last frame: with 4 byte frames, 1003 available bytes give 1000.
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
    // A chunk of 5 bytes is followed by one padding byte, so the next header starts 6 bytes after
    // this body.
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
  // DecodeWav accepts a cut off file and plays what is left, so the shortfall has to be reported
  // here.
  return clip->cutShort ? "the file is cut off: it ends before its samples do" : "";
}

std::optional<PcmClip> LoadClip(const std::filesystem::path& folder, const std::string& clip,
                                std::string& error) {
  // Checked before the join, because joining an absolute path to a folder would replace the
  // folder.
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
  return DecodeWav(BytesOf(bytes), error);
}

// ---- the OpenAL backend ----

namespace {

struct DeviceCloser {
  void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};
struct ContextDestroyer {
  void operator()(ALCcontext* context) const {
    // Releases the context first if it is the current one; a context that another backend has made
    // current is left in place.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
};
using DevicePtr = std::unique_ptr<ALCdevice, DeviceCloser>;
using ContextPtr = std::unique_ptr<ALCcontext, ContextDestroyer>;

// World (left-handed) to OpenAL (right-handed).
glm::vec3 ToAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// Each started voice owns one source in sources_ until Stop or destruction, while the buffers are
// shared by all plays of a clip and live as long as the backend.
class OpenAlAudio : public AudioBackend {
 public:
  OpenAlAudio(DevicePtr device, ContextPtr context, std::filesystem::path folder)
      : device_(std::move(device)), context_(std::move(context)), folder_(std::move(folder)) {
    Use();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }

  ~OpenAlAudio() override {
    Use();
    // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
    for (const auto& [voice, source] : sources_) {
      alSourceStop(source);
      alDeleteSources(1, &source);
    }
    for (const auto& [clip, buffer] : buffers_)
      if (buffer != 0) alDeleteBuffers(1, &buffer);
    context_.reset();  // before the device closes
  }

  bool Start(VoiceId voice, const SoundDefinition& sound, const VoicePlacement& placement) override {
    Use();
    const ALuint buffer = Buffer(sound.clip);
    if (buffer == 0) return false;
    ALuint source = 0;
    // Clears any earlier error, so that the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      if (!reportedFull_) Log::Error("Audio: the sound device has no free voice for '{}'", sound.id);
      reportedFull_ = true;
      return false;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, std::clamp(sound.volume, 0.0f, 1.0f));
    alSourcei(source, AL_LOOPING, sound.loop ? AL_TRUE : AL_FALSE);
    Place(source, sound, placement);
    alSourcePlay(source);
    sources_[voice] = source;
    return true;
  }

  void SetPitch(VoiceId voice, float pitch) override {
    if (const ALuint source = Source(voice)) alSourcef(source, AL_PITCH, pitch);
  }

  void SetPosition(VoiceId voice, const glm::vec3& position) override {
    if (const ALuint source = Source(voice)) {
      const glm::vec3 at = ToAl(position);
      alSource3f(source, AL_POSITION, at.x, at.y, at.z);
    }
  }

  // Gives the source back to the device. A voice that ended by itself still holds its source until
  // this is called, so ended voices need a Stop too.
  void Stop(VoiceId voice) override {
    const auto found = sources_.find(voice);
    if (found == sources_.end()) return;
    Use();
    alSourceStop(found->second);
    alDeleteSources(1, &found->second);
    sources_.erase(found);
  }

  bool IsPlaying(VoiceId voice) const override {
    const ALuint source = Source(voice);
    if (source == 0) return false;
    // Preset to stopped, so a failed query reads as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
  }

  void SetListener(const glm::vec3& position, const glm::quat& rotation) override {
    Use();
    const glm::vec3 at = ToAl(position);
    // With the identity rotation, ahead becomes (0, 0, -1) and up stays (0, 1, 0), which is
    // OpenAL's own default orientation.
    const glm::vec3 ahead = ToAl(rotation * glm::vec3(0, 0, 1));
    const glm::vec3 up = ToAl(rotation * glm::vec3(0, 1, 0));
    const ALfloat orientation[] = {ahead.x, ahead.y, ahead.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, at.x, at.y, at.z);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void SetMuted(bool muted) override {
    Use();
    // Mutes through the listener's gain, so the sources keep running and their own volumes stay
    // untouched.
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
  }

 private:
  // Another engine's backend may have made its own context current since.
  void Use() const {
    if (alcGetCurrentContext() != context_.get()) alcMakeContextCurrent(context_.get());
  }

  ALuint Source(VoiceId voice) const {
    const auto found = sources_.find(voice);
    if (found == sources_.end()) return 0;
    // Done here for the callers: a nonzero result means the context is already current.
    Use();
    return found->second;
  }

  static void Place(ALuint source, const SoundDefinition& sound, const VoicePlacement& placement) {
    if (!placement.positional) {
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // at the listener: centred, full volume
      alSource3f(source, AL_POSITION, 0, 0, 0);
      alSourcef(source, AL_ROLLOFF_FACTOR, 0);
      return;
    }
    // The gain is near / distance, with the distance clamped to the range from near to the
    // maximum. For 20 and 80 it is 1 up to 20 m, 0.5 at 40 m and 0.25 from 80 m on. The floor of
    // 0.01 keeps the numerator above zero.
    const float near = std::max(sound.minDistance, 0.01f);
    const glm::vec3 at = ToAl(placement.position);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, at.x, at.y, at.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, near);
    // A maximum below the minimum is raised to it: 20 and 10 give 20 and 20, which means full
    // volume at every distance.
    alSourcef(source, AL_MAX_DISTANCE, std::max(sound.maxDistance, near));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1);
  }

  // The clip's buffer, loaded on first use; 0 when it cannot be played (logged once).
  ALuint Buffer(const std::string& clip) {
    const auto found = buffers_.find(clip);
    if (found != buffers_.end()) return found->second;
    std::string error;
    const ALuint buffer = Load(clip, error);
    if (buffer == 0) Log::Error("Audio: cannot play the clip '{}': {}", clip, error);
    // Failures are stored as 0 as well, so a broken clip is neither read nor logged again on its
    // next play.
    buffers_[clip] = buffer;
    return buffer;
  }

  ALuint Load(const std::string& clip, std::string& error) const {
    const std::optional<PcmClip> pcm = LoadClip(folder_, clip, error);
    if (!pcm) return 0;
    const bool mono = pcm->channels == 1;
    const ALenum format = pcm->bitsPerSample == 8 ? (mono ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8)
                                                  : (mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so the decoded clip may be freed on return.
    alBufferData(buffer, format, pcm->samples.data(), static_cast<ALsizei>(pcm->samples.size()),
                 pcm->sampleRate);
    // One check covers both calls above. If no buffer was generated the name is still 0, and
    // deleting 0 does nothing.
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      error = "the device refused its samples";
      return 0;
    }
    return buffer;
  }

  // Declared before the context, so that it is destroyed after it.
  DevicePtr device_;
  ContextPtr context_;
  std::filesystem::path folder_;
  std::map<std::string, ALuint> buffers_;  // 0: the clip could not be loaded
  std::map<VoiceId, ALuint> sources_;
  bool reportedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlAudio(std::filesystem::path soundFolder, const std::string& device) {
  const std::string which = device.empty() ? "the default sound device" : "the sound device '" + device + "'";
  DevicePtr opened;
  {
    const SoundLibraryQuiet quiet;  // the game says whether it has sound, once
    opened.reset(alcOpenDevice(device.empty() ? nullptr : device.c_str()));
  }
  if (!opened) {
    Log::Info("Audio: cannot open {}; the game runs without sound", which);
    return std::make_unique<SilentAudio>();
  }
  // Also declared after the device, so the early return below destroys the context before closing
  // the device.
  ContextPtr context(alcCreateContext(opened.get(), nullptr));
  if (!context || !alcMakeContextCurrent(context.get())) {
    Log::Info("Audio: cannot start {}; the game runs without sound", which);
    return std::make_unique<SilentAudio>();
  }
  // The specifier for full device names may be queried only where this extension exists; otherwise
  // the basic name is logged.
  const bool fullNames = alcIsExtensionPresent(opened.get(), "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
  Log::Info("Audio: playing on '{}'",
            alcGetString(opened.get(), fullNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
  return std::make_unique<OpenAlAudio>(std::move(opened), std::move(context), std::move(soundFolder));
}

}  // namespace vantle
