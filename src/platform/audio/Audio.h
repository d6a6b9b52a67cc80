#pragma once
// The audio toolkit. Sounds are configured by text id (an AudioController in a scene lists
// them) and played by id, either heard as they are or attached to a transform whose world
// position they then follow. Every play returns a SoundHandle whose pitch can be set while it
// plays. The device sits behind AudioBackend: OpenAL Soft on desktop (OpenAlAudio.h), a
// recording backend for tests and headless runs; a browser backend would be one more.
//
// The listener is the AudioListener component (on the main camera): each frame it places the
// listener and moves attached sounds with their transforms. A sound whose transform is
// destroyed stops there.
//
// Every voice goes through the master bus (MasterBus.h), which keeps the mix under -1 dBFS.
// A sound may spread in pitch: each play draws a small offset from the toolkit's own stream,
// split off the engine's generator, so a seed replays the same sounds and playing a sound
// never shifts what the game draws.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/MasterBus.h"
#include "platform/objects/EngineService.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/RandomGenerator.h"

namespace vantle {

// One configured sound. --check-content reports a clip with no file in content/sounds; a run
// plays on without it.
struct SoundDefinition {
  std::string id;
  std::string clip;  // a file name in the backend's sound folder ("coin.wav"), never a path
  float volume = 1;  // [0, 1]
  bool loop = false;
  // An attached sound is at full volume up to minDistance from the listener and grows no
  // quieter beyond maxDistance; metres [0, 1000].
  float minDistance = 20;
  float maxDistance = 80;
  int maxInstances = 4;  // a further play of the id stops its oldest voice; 0: no limit [0, 32]
  AudioBus bus = AudioBus::Effects;
  float pitchSpread = 0;  // semitones either way, drawn anew for each play [0, 12]

  template <typename V>
  void Fields(V& v) {
    v("id", id);
    v("clip", clip);
    v("volume", volume);
    v("loop", loop);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("maxInstances", maxInstances);
    v("bus", bus);
    v("pitchSpread", pitchSpread);
  }
};

using VoiceId = uint64_t;

// Where a voice is heard from: nowhere in particular (centred, at its volume) or a world point.
struct VoicePlacement {
  bool positional = false;
  glm::vec3 position{0};
};

// The device. Voice ids are chosen by Audio and never reused within one backend.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The largest sample magnitude (full scale 1) of the sound's clip, loading it; 0 when the
  // device cannot play it (the backend logs why).
  virtual float ClipPeak(const SoundDefinition& sound) = 0;
  // Starts `voice` at `gain` (which replaces the definition's volume) and `pitch`; false when
  // the device cannot play the clip.
  virtual bool Start(VoiceId voice, const SoundDefinition& sound, const VoicePlacement& placement, float gain,
                     float pitch) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  // The largest sample magnitude the voice has still to play, before its gain; 0 once ended.
  virtual float PeakAhead(VoiceId voice) const = 0;
  virtual void SetPosition(VoiceId voice, const glm::vec3& position) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // False once the voice has ended by itself or been stopped, and for unknown voices.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // The listener's world pose; its rotation's +z is ahead and +y up.
  virtual void SetListener(const glm::vec3& position, const glm::quat& rotation) = 0;
  virtual void SetMuted(bool muted) = 0;
};

// Plays nothing: the fallback without a sound device. Every voice has ended as it starts.
class SilentAudio : public AudioBackend {
 public:
  float ClipPeak(const SoundDefinition&) override { return 1; }
  bool Start(VoiceId, const SoundDefinition&, const VoicePlacement&, float, float) override { return true; }
  void SetPitch(VoiceId, float) override {}
  void SetGain(VoiceId, float) override {}
  float PeakAhead(VoiceId) const override { return 0; }
  void SetPosition(VoiceId, const glm::vec3&) override {}
  void Stop(VoiceId) override {}
  bool IsPlaying(VoiceId) const override { return false; }
  void SetListener(const glm::vec3&, const glm::quat&) override {}
  void SetMuted(bool) override {}
};

// One voice a RecordingAudio was asked to start, with its current state.
struct RecordedSound {
  VoiceId voice = 0;
  SoundDefinition sound;
  VoicePlacement placement;
  float pitch = 1;
  float gain = 1;  // as the master bus sends it
  bool playing = true;
};

// Keeps every voice it starts, in order, so tests see what the device would have played.
// Voices play until stopped or until the test ends them (`End`, a clip running out).
class RecordingAudio : public AudioBackend {
 public:
  float ClipPeak(const SoundDefinition& sound) override;
  bool Start(VoiceId voice, const SoundDefinition& sound, const VoicePlacement& placement, float gain,
             float pitch) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetGain(VoiceId voice, float gain) override;
  float PeakAhead(VoiceId voice) const override;
  void SetPosition(VoiceId voice, const glm::vec3& position) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListener(const glm::vec3& position, const glm::quat& rotation) override;
  void SetMuted(bool muted) override { muted_ = muted; }

  const std::vector<RecordedSound>& sounds() const { return sounds_; }
  const RecordedSound* Find(VoiceId voice) const;
  bool muted() const { return muted_; }
  const glm::vec3& listenerPosition() const { return listenerPosition_; }
  const glm::quat& listenerRotation() const { return listenerRotation_; }

  // What a test steers: a voice ends by itself; the device refuses a clip; a clip's peak (1
  // unless set), which a playing voice keeps ahead of it until told otherwise.
  void End(VoiceId voice);
  void Refuse(const std::string& clip) { refused_.insert(clip); }
  void SetPeak(const std::string& clip, float peak) { peaks_[clip] = peak; }
  void SetPeakAhead(VoiceId voice, float peak);

 private:
  RecordedSound* Playing(VoiceId voice);

  std::vector<RecordedSound> sounds_;
  // Where each voice's entry is in sounds_: a long headless run starts thousands of sounds,
  // and every frame asks after each playing one.
  std::unordered_map<VoiceId, size_t> byVoice_;
  std::set<std::string> refused_;
  std::map<std::string, float> peaks_;
  std::map<VoiceId, float> peaksAhead_;
  bool muted_ = false;
  glm::vec3 listenerPosition_{0};
  glm::quat listenerRotation_{1, 0, 0, 0};
};

class Audio;

// One play of a sound. Empty when nothing started; once the sound has ended its calls do
// nothing. Valid while its engine lives (a component may keep one).
class SoundHandle {
 public:
  SoundHandle() = default;

  bool IsEmpty() const { return audio_ == nullptr; }
  bool IsPlaying() const;
  // Takes effect at once; clamped to [Audio::kMinPitch, Audio::kMaxPitch]. A sound that
  // spreads in pitch keeps its drawn offset on top.
  void SetPitch(float pitch);
  // A factor [0, 1] on the definition's volume (fades); takes effect at once.
  void SetVolume(float volume);
  void Stop();
  VoiceId voice() const { return voice_; }

 private:
  friend class Audio;
  SoundHandle(Audio* audio, VoiceId voice) : audio_(audio), voice_(voice) {}

  Audio* audio_ = nullptr;
  VoiceId voice_ = 0;
};

class Audio : public EngineService {
 public:
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 4;
  // Voices playing at once; the next play stops the oldest effect. Keeps a burst of plays
  // within what every device offers, and never cuts the music for an effect.
  static constexpr size_t kMaxVoices = 32;

  explicit Audio(Engine& engine);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The device (by default a RecordingAudio); nullptr plays nothing. The old backend's voices
  // stop; the new one gets the mute switch and the listener.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Adds configured sounds; a later definition of an id replaces the earlier one. A clip name
  // that could be a path is refused with a logged error.
  void AddSounds(const std::vector<SoundDefinition>& sounds);
  const SoundDefinition* FindSound(const std::string& id) const;

  // Plays the sound `id`, heard as it is. An unknown id logs an error (once per id) and
  // returns an empty handle, as does a clip the device cannot play.
  SoundHandle Play(const std::string& id);
  // Plays the sound `id` at `parent`'s position, following it until it stops.
  SoundHandle Play(const std::string& id, Transform& parent);
  // Plays the sound `id` heard as it is, at `volume` [0, 1] of its own: a fade starts there.
  SoundHandle PlayWithVolume(const std::string& id, float volume);

  // The mute switch (the player's sound setting): muted sounds go on playing unheard.
  bool Muted() const { return muted_; }
  void SetMuted(bool muted);
  // Silence while the app is away (focus lost, minimised), apart from the mute switch so that
  // coming back never undoes the player's setting. The device is silent while either holds.
  void SetSuspended(bool suspended);
  // A group's volume [0, 1] (the music switch sets the music's); takes effect at once.
  float BusVolume(AudioBus bus) const { return busVolumes_[Index(bus)]; }
  void SetBusVolume(AudioBus bus, float volume);
  const BusScales& busScales() const { return master_.scales(); }

  // Places the listener and moves attached voices with their transforms; stops those whose
  // transform is gone and lets go of ended ones; lets the master bus climb back as voices end
  // or fade. The AudioListener calls it every frame.
  void Update(const glm::vec3& listenerPosition, const glm::quat& listenerRotation);
  // Voices still playing.
  size_t PlayingCount() const;

 private:
  friend class SoundHandle;
  struct Voice {
    VoiceId id = 0;
    std::string soundId;
    AudioBus bus = AudioBus::Effects;
    bool attached = false;
    Ref<Transform> parent;
    float volume = 1;        // the definition's, as it started
    float fade = 1;          // the handle's factor on it
    float pitchOffset = 1;   // the spread drawn at its start
    float peak = 1;          // what it has still to play, as the device last said
    float distanceGain = 1;  // what distance leaves of an attached voice, as the device hears it
    float minDistance = 0, maxDistance = 0;
    float sentGain = -1;
  };

  static size_t Index(AudioBus bus) { return bus == AudioBus::Music ? 1 : 0; }
  SoundHandle Start(const std::string& id, Transform* parent, float fade = 1);
  void ApplySilence() { backend_->SetMuted(muted_ || suspended_); }
  void MakeRoomFor(const SoundDefinition& sound);
  void StopOldest(const std::string* soundId);
  void LetGoOfEnded();
  void FollowParents();
  float PitchSpread(const SoundDefinition& sound);
  // What a voice adds to the mix's peak at scale 1, and the gain it is sent.
  float Load(const Voice& voice) const;
  float Gain(const Voice& voice) const;
  // Follows the master bus to what the voices (and `incoming`, about to start) need, then
  // sends every voice its gain.
  void Rebalance(float elapsedSeconds, const Voice* incoming = nullptr);
  float DistanceGain(const Voice& voice, const glm::vec3& position) const;
  Voice* FindVoice(VoiceId id);
  const Voice* FindVoice(VoiceId id) const;
  bool IsPlaying(VoiceId id) const;
  void SetPitch(VoiceId id, float pitch);
  void SetVolume(VoiceId id, float volume);
  void Stop(VoiceId id);

  Engine* engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, SoundDefinition> sounds_;
  std::vector<Voice> voices_;  // in start order
  std::set<std::string> reportedMissing_;
  VoiceId nextVoice_ = 1;
  bool muted_ = false;
  bool suspended_ = false;
  glm::vec3 listenerPosition_{0};
  glm::quat listenerRotation_{1, 0, 0, 0};
  MasterBus master_;
  float busVolumes_[2] = {1, 1};
  RandomGenerator spread_;
  bool spreadSeeded_ = false;
};

// The audio configuration of a scene: its sounds join the toolkit when it is created.
class AudioController : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("sounds", sounds);
  }
  void OnCreate() override;

  std::vector<SoundDefinition> sounds;
};

// Where the sounds are heard from; on the main camera. Each frame it places the listener at
// its transform and moves attached sounds along.
class AudioListener : public Component {
 public:
  void OnUpdate() override;
};

}  // namespace vantle
