/*
 * Plays sounds by id on a backend and keeps a voice for each one it has started. Play and
 * PlayWithVolume both pass through Start, which makes room, weighs the newcomer against the
 * running voices and only then hands it to the backend. Update, driven by the listener component,
 * lets go of ended voices, moves attached ones and refreshes peaks and gains. A SoundHandle holds
 * just a voice id, so its calls do nothing once that voice has left the list. RecordingAudio is a
 * backend that notes what it was told instead of sounding it.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Log.h"

namespace vantle {

// ---- RecordingAudio ----

float RecordingAudio::ClipPeak(const SoundDefinition& sound) {
  if (refused_.count(sound.clip) > 0) return 0;
  // A clip with no peak set counts as full scale, 1; a refused one adds nothing.
  const auto found = peaks_.find(sound.clip);
  return found == peaks_.end() ? 1.0f : found->second;
}

bool RecordingAudio::Start(VoiceId voice, const SoundDefinition& sound, const VoicePlacement& placement,
                           float gain, float pitch) {
  if (refused_.count(sound.clip) > 0) return false;
  // The index is taken before the push, so it is the place the new record lands in. Ended sounds
  // stay in the list marked as not playing, which keeps earlier indices valid.
  byVoice_.emplace(voice, sounds_.size());
  sounds_.push_back({voice, sound, placement, pitch, gain, true});
  peaksAhead_[voice] = ClipPeak(sound);
  return true;
}

// Only a voice still playing is returned, so the setters leave the record of an ended sound as it
// was; Find returns ended ones too.
RecordedSound* RecordingAudio::Playing(VoiceId voice) {
  const auto found = byVoice_.find(voice);
  if (found == byVoice_.end()) return nullptr;
  RecordedSound& sound = sounds_[found->second];
  return sound.playing ? &sound : nullptr;
}

const RecordedSound* RecordingAudio::Find(VoiceId voice) const {
  const auto found = byVoice_.find(voice);
  return found == byVoice_.end() ? nullptr : &sounds_[found->second];
}

void RecordingAudio::SetPitch(VoiceId voice, float pitch) {
  if (RecordedSound* sound = Playing(voice)) sound->pitch = pitch;
}

void RecordingAudio::SetGain(VoiceId voice, float gain) {
  if (RecordedSound* sound = Playing(voice)) sound->gain = gain;
}

float RecordingAudio::PeakAhead(VoiceId voice) const {
  const auto found = peaksAhead_.find(voice);
  return IsPlaying(voice) && found != peaksAhead_.end() ? found->second : 0.0f;
}

void RecordingAudio::SetPeakAhead(VoiceId voice, float peak) { peaksAhead_[voice] = peak; }

void RecordingAudio::SetPosition(VoiceId voice, const glm::vec3& position) {
  if (RecordedSound* sound = Playing(voice)) sound->placement.position = position;
}

void RecordingAudio::Stop(VoiceId voice) { End(voice); }

void RecordingAudio::End(VoiceId voice) {
  if (RecordedSound* sound = Playing(voice)) sound->playing = false;
  peaksAhead_.erase(voice);  // an ended voice has no peak ahead
}

bool RecordingAudio::IsPlaying(VoiceId voice) const {
  const RecordedSound* sound = Find(voice);
  return sound && sound->playing;
}

void RecordingAudio::SetListener(const glm::vec3& position, const glm::quat& rotation) {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

// ---- SoundHandle ----

bool SoundHandle::IsPlaying() const { return audio_ && audio_->IsPlaying(voice_); }

void SoundHandle::SetPitch(float pitch) {
  if (audio_) audio_->SetPitch(voice_, pitch);
}

void SoundHandle::SetVolume(float volume) {
  if (audio_) audio_->SetVolume(voice_, volume);
}

void SoundHandle::Stop() {
  if (audio_) audio_->Stop(voice_);
}

// ---- Audio ----

Audio::Audio(Engine& engine) : engine_(&engine), backend_(std::make_unique<RecordingAudio>()) {}

Audio::~Audio() {
  for (const Voice& voice : voices_) backend_->Stop(voice.id);
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // The running voices exist only on the old backend, so they are stopped there before it is
  // replaced. The new one then has to be told the silence state and the listener. Voice ids go on
  // counting, so an old handle cannot match a new voice.
  for (const Voice& voice : voices_) backend_->Stop(voice.id);
  voices_.clear();
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudio>();
  ApplySilence();
  backend_->SetListener(listenerPosition_, listenerRotation_);
}

void Audio::AddSounds(const std::vector<SoundDefinition>& sounds) {
  for (const SoundDefinition& sound : sounds) {
    if (!ContentLibrary::IsValidName(sound.clip)) {
      Log::Error("Audio: the sound '{}' names the clip '{}', which is not a file name", sound.id, sound.clip);
      continue;
    }
    // A later definition with the same id replaces the earlier one; voices already playing keep
    // the volume and distances they copied at their start.
    sounds_.insert_or_assign(sound.id, sound);
  }
}

const SoundDefinition* Audio::FindSound(const std::string& id) const {
  const auto found = sounds_.find(id);
  return found == sounds_.end() ? nullptr : &found->second;
}

SoundHandle Audio::Play(const std::string& id) { return Start(id, nullptr); }

SoundHandle Audio::Play(const std::string& id, Transform& parent) { return Start(id, &parent); }

SoundHandle Audio::PlayWithVolume(const std::string& id, float volume) {
  // The volume becomes the voice's fade, multiplied with the sound's own volume: 0.5 on a sound of
  // volume 0.8 gives 0.4 before the bus. NaN or infinity plays unfaded.
  return Start(id, nullptr, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
}

SoundHandle Audio::Start(const std::string& id, Transform* parent, float fade) {
  const SoundDefinition* sound = FindSound(id);
  if (!sound) {
    // Reported once: a missing id is a configuration mistake, not news on every play.
    if (reportedMissing_.insert(id).second) Log::Error("Audio: there is no sound '{}'", id);
    return {};
  }
  MakeRoomFor(*sound);
  VoicePlacement placement;
  if (parent) placement = {true, parent->position()};
  Voice voice{nextVoice_++, id, sound->bus, parent != nullptr, Ref<Transform>(parent)};
  voice.volume = std::clamp(sound->volume, 0.0f, 1.0f);
  voice.fade = fade;
  voice.pitchOffset = PitchSpread(*sound);
  voice.minDistance = sound->minDistance;
  voice.maxDistance = sound->maxDistance;
  voice.peak = backend_->ClipPeak(*sound);
  if (parent) voice.distanceGain = DistanceGain(voice, placement.position);
  // The newcomer is not in the list yet, so its load is passed separately. Its own gain is read
  // afterwards, when the master scales already take it into account.
  Rebalance(0, &voice);  // the others make room before it sounds
  voice.sentGain = Gain(voice);
  const float pitch = std::clamp(voice.pitchOffset, kMinPitch, kMaxPitch);
  if (!backend_->Start(voice.id, *sound, placement, voice.sentGain, pitch)) return {};
  voices_.push_back(voice);
  return SoundHandle(this, voice.id);
}

float Audio::PitchSpread(const SoundDefinition& sound) {
  // Written as a negation so that NaN also means no spread.
  if (!(sound.pitchSpread > 0)) return 1;
  if (!spreadSeeded_) {
    // A copy of the engine's generator: its sequence is seeded by the game's seed, and
    // drawing from the copy leaves what the game draws untouched.
    RandomGenerator fork = engine_->random();
    spread_.Seed((static_cast<uint64_t>(fork.Next()) << 32) ^ fork.Next() ^ 0x5eed0fa0d10ull);
    spreadSeeded_ = true;
  }
  // A spread of 2 semitones gives factors from about 0.89 to 1.12; the cap of 12 keeps them
  // between 0.5 and 2.
  const float semitones = std::min(sound.pitchSpread, 12.0f) * spread_.Range(-1.0f, 1.0f);
  return std::pow(2.0f, semitones / 12.0f);
}

float Audio::DistanceGain(const Voice& voice, const glm::vec3& position) const {
  // The device's inverse distance, clamped between the near and the far distance.
  const float near = std::max(voice.minDistance, 0.01f);
  // With near 2 and far 20, a distance of 1 gives 1, 8 gives 0.25 and 50 gives 0.1, so a far sound
  // never falls silent by distance alone. A far distance below the near one is raised to it, and
  // the gain is then 1 everywhere.
  const float far = std::max(voice.maxDistance, near);
  const float distance = std::clamp(glm::length(position - listenerPosition_), near, far);
  return near / distance;
}

// An estimate of what the voice adds to its bus, with peak and distance included. The master scale
// is left out, because the master's target is worked out from these loads.
float Audio::Load(const Voice& voice) const {
  return voice.peak * voice.volume * voice.fade * BusVolume(voice.bus) * voice.distanceGain;
}

// What the backend is sent. Distance is left out here, since the backend gets positions and the
// listener itself.
float Audio::Gain(const Voice& voice) const {
  const BusScales& scales = master_.scales();
  const float scale = voice.bus == AudioBus::Music ? scales.music : scales.effects;
  return voice.volume * voice.fade * BusVolume(voice.bus) * scale;
}

void Audio::Rebalance(float elapsedSeconds, const Voice* incoming) {
  float loads[2] = {0, 0};
  for (const Voice& voice : voices_) loads[Index(voice.bus)] += Load(voice);
  if (incoming) loads[Index(incoming->bus)] += Load(*incoming);
  master_.Follow(MasterBus::Target(loads[0], loads[1]), elapsedSeconds);
  for (Voice& voice : voices_) {
    const float gain = Gain(voice);
    // Compared with the gain last sent, not last computed, so a slow drift still goes out once it
    // adds up to more than the threshold.
    if (std::abs(gain - voice.sentGain) <= 1e-5f) continue;
    backend_->SetGain(voice.id, gain);
    voice.sentGain = gain;
  }
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
  if (!std::isfinite(volume)) return;
  busVolumes_[Index(bus)] = std::clamp(volume, 0.0f, 1.0f);
  Rebalance(0);
}

void Audio::MakeRoomFor(const SoundDefinition& sound) {
  // Ended voices go first, so they neither count towards a limit nor get chosen as the oldest.
  LetGoOfEnded();
  if (sound.maxInstances > 0) {
    const auto sameId = [&](const Voice& voice) { return voice.soundId == sound.id; };
    // With a limit of 3 and three playing, the oldest stops and the new one becomes the third. A
    // limit of 0 or less means none.
    if (std::count_if(voices_.begin(), voices_.end(), sameId) >= sound.maxInstances) StopOldest(&sound.id);
  }
  if (voices_.size() >= kMaxVoices) StopOldest(nullptr);
}

void Audio::StopOldest(const std::string* soundId) {
  const auto counts = [&](const Voice& voice) {
    return soundId ? voice.soundId == *soundId : voice.bus == AudioBus::Effects;
  };
  // Voices are appended at their start and erased in place, so the first match is the oldest.
  // Without an id, effects give way before music.
  auto oldest = std::find_if(voices_.begin(), voices_.end(), counts);
  if (oldest == voices_.end() && !soundId) oldest = voices_.begin();  // all music: the oldest of it
  if (oldest == voices_.end()) return;
  backend_->Stop(oldest->id);
  voices_.erase(oldest);
}

void Audio::LetGoOfEnded() {
  std::erase_if(voices_, [&](const Voice& voice) {
    if (backend_->IsPlaying(voice.id)) return false;
    backend_->Stop(voice.id);  // the backend frees what the ended voice held
    return true;
  });
}

void Audio::FollowParents() {
  std::erase_if(voices_, [&](Voice& voice) {
    // The flag tells a sound that never had a parent from one whose parent is gone; the reference
    // is empty in both cases.
    if (!voice.attached) return false;
    if (const Transform* parent = voice.parent.Get()) {
      const glm::vec3 at = parent->position();
      backend_->SetPosition(voice.id, at);
      voice.distanceGain = DistanceGain(voice, at);
      return false;
    }
    backend_->Stop(voice.id);  // its object went: the sound goes with it
    return true;
  });
}

void Audio::SetMuted(bool muted) {
  muted_ = muted;
  ApplySilence();
}

void Audio::SetSuspended(bool suspended) {
  // Kept apart from the mute flag, so resuming does not undo a mute.
  suspended_ = suspended;
  ApplySilence();
}

void Audio::Update(const glm::vec3& listenerPosition, const glm::quat& listenerRotation) {
  listenerPosition_ = listenerPosition;
  listenerRotation_ = listenerRotation;
  // The order matters: distance gains need the new listener position, ended voices must not add
  // load, and the rebalance needs fresh peaks and distances. It runs on unscaled time, so slowed
  // game time does not slow the mix.
  backend_->SetListener(listenerPosition, listenerRotation);
  LetGoOfEnded();
  FollowParents();
  for (Voice& voice : voices_) voice.peak = backend_->PeakAhead(voice.id);
  Rebalance(engine_->clock().unscaledDeltaTime);
}

size_t Audio::PlayingCount() const {
  // The backend is asked because the list may hold voices that ended since the last clean-up.
  return static_cast<size_t>(std::count_if(
      voices_.begin(), voices_.end(), [&](const Voice& voice) { return backend_->IsPlaying(voice.id); }));
}

Audio::Voice* Audio::FindVoice(VoiceId id) {
  for (Voice& voice : voices_)
    if (voice.id == id) return &voice;
  return nullptr;
}

const Audio::Voice* Audio::FindVoice(VoiceId id) const {
  for (const Voice& voice : voices_)
    if (voice.id == id) return &voice;
  return nullptr;
}

bool Audio::IsPlaying(VoiceId id) const { return FindVoice(id) && backend_->IsPlaying(id); }

void Audio::SetPitch(VoiceId id, float pitch) {
  const Voice* voice = FindVoice(id);
  // The pitch is relative to the voice's random offset: 1.2 on an offset of 0.9 sends 1.08. The
  // limits apply to the product.
  if (std::isfinite(pitch) && voice)
    backend_->SetPitch(id, std::clamp(pitch * voice->pitchOffset, kMinPitch, kMaxPitch));
}

void Audio::SetVolume(VoiceId id, float volume) {
  Voice* voice = FindVoice(id);
  if (!voice || !std::isfinite(volume)) return;
  const float fade = std::clamp(volume, 0.0f, 1.0f);
  if (fade == voice->fade) return;  // a fade held every frame: nothing to send
  voice->fade = fade;
  // Sends the new gain and lets the other voices adjust to the changed load.
  Rebalance(0);
}

void Audio::Stop(VoiceId id) {
  if (!FindVoice(id)) return;
  backend_->Stop(id);
  std::erase_if(voices_, [id](const Voice& voice) { return voice.id == id; });
}

// ---- components ----

void AudioController::OnCreate() { Engine::Current().Service<Audio>().AddSounds(sounds); }

void AudioListener::OnUpdate() {
  Engine::Current().Service<Audio>().Update(transform().position(), transform().rotation());
}

}  // namespace vantle
