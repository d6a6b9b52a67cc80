/*
 * Plays sounds through OpenAL, either on a sound device or into a float buffer pulled with Render.
 * A clip is loaded once by name and shared by the voices that play it, while each started voice
 * owns one AL source, kept under its VoiceId until Stop or the destructor deletes it. AL calls act
 * on whichever context is current, so the methods select their own before touching sources,
 * buffers or the listener. The two factories at the end open the device, create its context and
 * hand both to the backend; on failure one falls back to SilentAudio, the other to null.
 */
#include "platform/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

// The browser's OpenAL has no extension header: the extensions are asked for by value, where
// the library says it has them, and there is no loopback device to render into.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Without this, Render returns silence and MakeOpenAlRender returns null.
#define VANTLE_AL_LOOPBACK 1
#endif
#ifndef ALC_OUTPUT_LIMITER_SOFT
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#endif
#ifndef ALC_HRTF_SOFT
#define ALC_HRTF_SOFT 0x1992
#endif

#include <algorithm>
#include <map>

#include "platform/audio/SoundLibraryQuiet.h"
#include "platform/objects/Log.h"

namespace vantle {

namespace {

struct DeviceCloser {
  void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};
struct ContextDestroyer {
  void operator()(ALCcontext* context) const {
    // OpenAL wants a context released before it is destroyed. Another backend's context stays
    // current if it is the one selected.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
};
using DevicePtr = std::unique_ptr<ALCdevice, DeviceCloser>;
using ContextPtr = std::unique_ptr<ALCcontext, ContextDestroyer>;

// World (left-handed) to OpenAL (right-handed).
glm::vec3 ToAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// A loaded clip: its buffer (0 when it cannot be played) and how loud it is from each point.
struct Clip {
  ALuint buffer = 0;
  ClipPeaks peaks;
};

class OpenAlAudio : public MixRender {
 public:
  OpenAlAudio(DevicePtr device, ContextPtr context, std::filesystem::path folder, bool loopback)
      : device_(std::move(device)),
        context_(std::move(context)),
        folder_(std::move(folder)),
        loopback_(loopback) {
    Use();
    // With a rolloff of 1 the gain is the reference distance over the distance, which is first
    // clamped to the two limits. For limits of 20 and 80 a voice has gain 0.5 at 40 metres and
    // 0.25 from 80 onwards.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }

  ~OpenAlAudio() override {
    Use();
    for (const auto& [voice, playing] : sources_) {
      alSourceStop(playing.source);
      alDeleteSources(1, &playing.source);
    }
    // Buffers go after the sources, because OpenAL refuses to delete a buffer that a source still
    // holds.
    for (const auto& [name, clip] : clips_)
      if (clip.buffer != 0) alDeleteBuffers(1, &clip.buffer);
    context_.reset();  // before the device closes
  }

  float ClipPeak(const SoundDefinition& sound) override {
    Use();
    const Clip& clip = Load(sound.clip);
    return clip.buffer == 0 ? 0.0f : clip.peaks.Whole();
  }

  bool Start(VoiceId voice, const SoundDefinition& sound, const VoicePlacement& placement, float gain,
             float pitch) override {
    Use();
    const Clip& clip = Load(sound.clip);
    if (clip.buffer == 0) return false;
    ALuint source = 0;
    // Reading the error also clears it, so the check below sees a failure of alGenSources and not
    // one left by an earlier call.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      // Logged once per backend, since a full device would otherwise repeat it for each refused
      // play.
      if (!reportedFull_) Log::Error("Audio: the sound device has no free voice for '{}'", sound.id);
      reportedFull_ = true;
      return false;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(clip.buffer));
    alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, sound.loop ? AL_TRUE : AL_FALSE);
    Place(source, sound, placement);
    alSourcePlay(source);
    // The entry is made last, so a failed start leaves nothing behind. An id must not be started
    // twice while its entry remains: the old source's number would be overwritten and could no
    // longer be deleted.
    sources_[voice] = {source, &clip.peaks, sound.loop};
    return true;
  }

  void SetPitch(VoiceId voice, float pitch) override {
    // 0 means the voice has no entry; OpenAL does not give that number to a source.
    if (const ALuint source = Source(voice)) alSourcef(source, AL_PITCH, pitch);
  }

  void SetGain(VoiceId voice, float gain) override {
    if (const ALuint source = Source(voice)) alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  }

  float PeakAhead(VoiceId voice) const override {
    const auto found = sources_.find(voice);
    if (found == sources_.end() || !IsPlaying(voice)) return 0;
    const Playing& playing = found->second;
    // A loop comes round to its start again, so its whole clip is still ahead wherever it has got
    // to.
    if (playing.loop) return playing.peaks->Whole();
    ALint frame = 0;  // where the mixer has got to in the clip
    alGetSourcei(playing.source, AL_SAMPLE_OFFSET, &frame);
    // The offset is kept from going negative, which as a size_t would become a huge frame number.
    return playing.peaks->From(static_cast<size_t>(std::max(frame, 0)));
  }

  void SetPosition(VoiceId voice, const glm::vec3& position) override {
    if (const ALuint source = Source(voice)) {
      const glm::vec3 at = ToAl(position);
      alSource3f(source, AL_POSITION, at.x, at.y, at.z);
    }
  }

  // Also needed for a voice that ran out by itself: its source and entry stay until this call, and
  // sources are limited. A second call finds no entry and does nothing.
  void Stop(VoiceId voice) override {
    const auto found = sources_.find(voice);
    if (found == sources_.end()) return;
    Use();
    alSourceStop(found->second.source);
    alDeleteSources(1, &found->second.source);
    sources_.erase(found);
  }

  bool IsPlaying(VoiceId voice) const override {
    const ALuint source = Source(voice);
    if (source == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A source that has not begun counts as playing; a stopped one does not, though its entry may
    // remain.
    return state == AL_PLAYING || state == AL_INITIAL;
  }

  void SetListener(const glm::vec3& position, const glm::quat& rotation) override {
    Use();
    const glm::vec3 at = ToAl(position);
    const glm::vec3 ahead = ToAl(rotation * glm::vec3(0, 0, 1));
    const glm::vec3 up = ToAl(rotation * glm::vec3(0, 1, 0));
    // OpenAL takes the direction ahead and then up as six floats. An unrotated listener gives (0,
    // 0, -1) and (0, 1, 0), since ToAl flips z.
    const ALfloat orientation[] = {ahead.x, ahead.y, ahead.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, at.x, at.y, at.z);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void SetMuted(bool muted) override {
    Use();
    // The listener's gain scales the whole output, so voices keep their own gains and keep
    // advancing while muted, and nothing has to be restored afterwards.
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
  }

  std::vector<float> Render(int frames) override {
    // Two floats a frame, left and right interleaved: 480 frames give 960 values. They stay zero
    // where nothing can be rendered, and a negative count gives an empty mix.
    std::vector<float> mix(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
#ifdef VANTLE_AL_LOOPBACK
    if (!loopback_ || frames <= 0) return mix;
    Use();
    static const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render) render(device_.get(), mix.data(), frames);
#endif
    return mix;
  }

 private:
  struct Playing {
    ALuint source = 0;
    const ClipPeaks* peaks = nullptr;  // held by clips_, which only grows
    bool loop = false;
  };

  // Another engine's backend may have made its own context current since.
  void Use() const {
    if (alcGetCurrentContext() != context_.get()) alcMakeContextCurrent(context_.get());
  }

  // Besides the lookup this makes the context current when the voice is found, so callers can go
  // straight on to AL calls.
  ALuint Source(VoiceId voice) const {
    const auto found = sources_.find(voice);
    if (found == sources_.end()) return 0;
    Use();
    return found->second.source;
  }

  static void Place(ALuint source, const SoundDefinition& sound, const VoicePlacement& placement) {
    if (!placement.positional) {
      // Relative to the listener, the origin is the listener itself, so the voice stays centred
      // when the listener moves; a rolloff of 0 takes distance out of its gain.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // at the listener: centred, full volume
      alSource3f(source, AL_POSITION, 0, 0, 0);
      alSourcef(source, AL_ROLLOFF_FACTOR, 0);
      return;
    }
    // The floor keeps the reference distance above zero, and the maximum below is raised to at
    // least this value so the clamping range is never inverted. A minimum of 30 with a maximum of
    // 10 gives 30 for both, hence full volume at any distance.
    const float near = std::max(sound.minDistance, 0.01f);
    const glm::vec3 at = ToAl(placement.position);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, at.x, at.y, at.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, near);
    alSourcef(source, AL_MAX_DISTANCE, std::max(sound.maxDistance, near));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1);
  }

  // The clip, loaded on first use; one that cannot be played is logged once and keeps buffer 0.
  const Clip& Load(const std::string& name) {
    const auto found = clips_.find(name);
    if (found != clips_.end()) return found->second;
    // The entry is added before loading, so a clip that fails stays in the map with buffer 0 and
    // later plays neither read the file nor log again.
    Clip& clip = clips_[name];
    std::string error;
    if (const std::optional<PcmClip> pcm = LoadClip(folder_, name, error)) {
      clip.buffer = Upload(*pcm, error);
      // The peaks are taken now because the samples are dropped at the end of this block; OpenAL
      // keeps its own copy.
      if (clip.buffer != 0) clip.peaks = ClipPeaks(*pcm);
    }
    if (clip.buffer == 0) Log::Error("Audio: cannot play the clip '{}': {}", name, error);
    return clip;
  }

  static ALuint Upload(const PcmClip& pcm, std::string& error) {
    const bool mono = pcm.channels == 1;
    // Anything but 8 bits is taken as 16, and anything but one channel as stereo, so clips in
    // other layouts must be turned away before this.
    const ALenum format = pcm.bitsPerSample == 8 ? (mono ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8)
                                                 : (mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size()),
                 pcm.sampleRate);
    // One check covers both calls, as OpenAL holds the first error until it is read. If no buffer
    // was generated the number is still 0, which alDeleteBuffers ignores.
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      error = "the device refused its samples";
      return 0;
    }
    return buffer;
  }

  // Declared before context_, so that members destroyed in reverse order also end the context
  // first.
  DevicePtr device_;
  ContextPtr context_;
  std::filesystem::path folder_;
  bool loopback_ = false;
  std::map<std::string, Clip> clips_;  // std::map: a clip stays where it is while others join
  std::map<VoiceId, Playing> sources_;
  bool reportedFull_ = false;
};

// The context's attributes where the library knows them: its output limiter on (or, for a
// render, off), and no HRTF unless the user's own configuration asks for it, since its
// filters lift some frequencies above what the master bus allows for; then `extra`.
std::vector<ALCint> ContextAttributes(ALCdevice* device, bool limiter, std::vector<ALCint> extra = {}) {
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE) {
    extra.push_back(ALC_OUTPUT_LIMITER_SOFT);
    extra.push_back(limiter ? ALC_TRUE : ALC_FALSE);
  }
  if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF") == ALC_TRUE) {
    extra.push_back(ALC_HRTF_SOFT);
    extra.push_back(ALC_FALSE);
  }
  // The list is read as key and value pairs up to a zero, so `extra` must hold whole pairs and no
  // zero of its own at the end.
  extra.push_back(0);
  return extra;
}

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
  const std::vector<ALCint> attributes = ContextAttributes(opened.get(), true);
  // Declared after the device, so an early return below destroys the context before closing the
  // device.
  ContextPtr context(alcCreateContext(opened.get(), attributes.data()));
  if (!context || !alcMakeContextCurrent(context.get())) {
    Log::Info("Audio: cannot start {}; the game runs without sound", which);
    return std::make_unique<SilentAudio>();
  }
  // The specifier for full device names may only be asked for where this extension exists;
  // otherwise the plain one is used.
  const bool fullNames = alcIsExtensionPresent(opened.get(), "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
  Log::Info("Audio: playing on '{}'",
            alcGetString(opened.get(), fullNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
  return std::make_unique<OpenAlAudio>(std::move(opened), std::move(context), std::move(soundFolder), false);
}

std::unique_ptr<MixRender> MakeOpenAlRender(std::filesystem::path soundFolder, int sampleRate) {
#ifndef VANTLE_AL_LOOPBACK
  (void)soundFolder;
  (void)sampleRate;
  return nullptr;
#else
  // Loopback is asked about with a null device, since it must be known before one can be opened.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  const auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!open) return nullptr;
  DevicePtr device(open(nullptr));
  if (!device) return nullptr;
  // Stereo floats must match the buffer Render hands over, two values a frame. The limiter is off
  // so that it cannot hide peaks in the rendered mix.
  const std::vector<ALCint> attributes =
      ContextAttributes(device.get(), false,
                        {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                         ALC_FREQUENCY, sampleRate});
  ContextPtr context(alcCreateContext(device.get(), attributes.data()));
  if (!context || !alcMakeContextCurrent(context.get())) return nullptr;
  return std::make_unique<OpenAlAudio>(std::move(device), std::move(context), std::move(soundFolder), true);
#endif
}

}  // namespace vantle
