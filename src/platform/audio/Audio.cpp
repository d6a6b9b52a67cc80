/*
 * Plays sounds by id through an exchangeable backend. AudioController adds sound definitions to
 * the Audio service; Play looks one up, makes room, starts a voice on the backend and returns a
 * handle that reaches the voice by its number. The voice list is the shared state: a voice leaves
 * it when stopped, when the backend reports it ended, or when the object it is attached to is
 * gone. AudioListener drives the update that does this tidying. RecordingAudio, the initial
 * backend, only notes what it was asked to play.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentLibrary.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Log.h"

namespace vantle {

// ---- RecordingAudio ----

bool RecordingAudio::Start(VoiceId voice, const SoundDefinition& sound, const VoicePlacement& placement) {
  // A refused clip leaves no record, and the false return makes Audio::Start give back an empty
  // handle.
  if (refused_.count(sound.clip) > 0) return false;
  sounds_.push_back({voice, sound, placement, 1, true});
  return true;
}

RecordedSound* RecordingAudio::Playing(VoiceId voice) {
  for (RecordedSound& sound : sounds_)
    if (sound.voice == voice && sound.playing) return &sound;
  return nullptr;
}

const RecordedSound* RecordingAudio::Find(VoiceId voice) const {
  // Unlike Playing, this also returns sounds that have ended, since their records stay in the
  // list.
  for (const RecordedSound& sound : sounds_)
    if (sound.voice == voice) return &sound;
  return nullptr;
}

void RecordingAudio::SetPitch(VoiceId voice, float pitch) {
  if (RecordedSound* sound = Playing(voice)) sound->pitch = pitch;
}

void RecordingAudio::SetPosition(VoiceId voice, const glm::vec3& position) {
  if (RecordedSound* sound = Playing(voice)) sound->placement.position = position;
}

void RecordingAudio::Stop(VoiceId voice) { End(voice); }

void RecordingAudio::End(VoiceId voice) {
  if (RecordedSound* sound = Playing(voice)) sound->playing = false;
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

void SoundHandle::Stop() {
  if (audio_) audio_->Stop(voice_);
}

// ---- Audio ----

Audio::Audio(Engine&) : backend_(std::make_unique<RecordingAudio>()) {}

// Stops the remaining voices while the backend still exists.
Audio::~Audio() {
  for (const Voice& voice : voices_) backend_->Stop(voice.id);
}

// The old voices must stop on the old backend before it is replaced. The new one knows nothing
// yet, so silence and the listener's last pose are applied to it again. A null backend becomes a
// SilentAudio, so backend_ can be used without a check.
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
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
      // Only the faulty definition is skipped; the rest of the list is still added.
      continue;
    }
    // A later definition with the same id replaces the earlier one.
    sounds_.insert_or_assign(sound.id, sound);
  }
}

const SoundDefinition* Audio::FindSound(const std::string& id) const {
  const auto found = sounds_.find(id);
  return found == sounds_.end() ? nullptr : &found->second;
}

SoundHandle Audio::Play(const std::string& id) { return Start(id, nullptr); }

SoundHandle Audio::Play(const std::string& id, Transform& parent) { return Start(id, &parent); }

SoundHandle Audio::Start(const std::string& id, Transform* parent) {
  const SoundDefinition* sound = FindSound(id);
  if (!sound) {
    // Reported once: a missing id is a configuration mistake, not news on every play.
    if (reportedMissing_.insert(id).second) Log::Error("Audio: there is no sound '{}'", id);
    return {};
  }
  // Room is made before the backend is asked, so an older voice may stop even if the new one is
  // then refused.
  MakeRoomFor(*sound);
  VoicePlacement placement;
  if (parent) placement = {true, parent->position()};
  // The number is used up even when the start fails, so a later voice does not get it again.
  const VoiceId voice = nextVoice_++;
  if (!backend_->Start(voice, *sound, placement)) return {};
  voices_.push_back({voice, id, parent != nullptr, Ref<Transform>(parent)});
  return SoundHandle(this, voice);
}

void Audio::MakeRoomFor(const SoundDefinition& sound) {
  // Ended voices go first, or they would count towards the limits and cost a sound that is still
  // playing.
  LetGoOfEnded();
  if (sound.maxInstances > 0) {
    const auto sameId = [&](const Voice& voice) { return voice.soundId == sound.id; };
    // With maxInstances 2 and two voices of this id playing, the older stops and the new one makes
    // two again. Zero or less means no limit per sound.
    if (std::count_if(voices_.begin(), voices_.end(), sameId) >= sound.maxInstances) StopOldest(&sound.id);
  }
  if (voices_.size() >= kMaxVoices) StopOldest(nullptr);
}

void Audio::StopOldest(const std::string* soundId) {
  // New voices are added at the end, so the first match is the oldest. Erasing invalidates the
  // iterator, hence the immediate return.
  for (auto voice = voices_.begin(); voice != voices_.end(); ++voice) {
    if (soundId && voice->soundId != *soundId) continue;
    backend_->Stop(voice->id);
    voices_.erase(voice);
    return;
  }
}

void Audio::LetGoOfEnded() {
  std::erase_if(voices_, [&](const Voice& voice) {
    if (backend_->IsPlaying(voice.id)) return false;
    backend_->Stop(voice.id);  // the backend frees what the ended voice held
    return true;
  });
}

void Audio::FollowParents() {
  std::erase_if(voices_, [&](const Voice& voice) {
    // The flag tells a voice that had no parent, which plays on, from one whose parent is gone,
    // which is stopped below.
    if (!voice.attached) return false;
    if (const Transform* parent = voice.parent.Get()) {
      backend_->SetPosition(voice.id, parent->position());
      return false;
    }
    backend_->Stop(voice.id);  // its object went: the sound goes with it
    return true;
  });
}

// Muting and suspending are separate flags, so resuming does not undo a mute.
void Audio::SetMuted(bool muted) {
  muted_ = muted;
  ApplySilence();
}

void Audio::SetSuspended(bool suspended) {
  suspended_ = suspended;
  ApplySilence();
}

void Audio::Update(const glm::vec3& listenerPosition, const glm::quat& listenerRotation) {
  // Kept so that SetBackend can pass the pose on to a new backend.
  listenerPosition_ = listenerPosition;
  listenerRotation_ = listenerRotation;
  backend_->SetListener(listenerPosition, listenerRotation);
  // Ended voices are dropped before the positions are sent, so the backend gets none for them.
  LetGoOfEnded();
  FollowParents();
}

size_t Audio::PlayingCount() const {
  return static_cast<size_t>(std::count_if(
      voices_.begin(), voices_.end(), [&](const Voice& voice) { return backend_->IsPlaying(voice.id); }));
}

const Audio::Voice* Audio::FindVoice(VoiceId id) const {
  for (const Voice& voice : voices_)
    if (voice.id == id) return &voice;
  return nullptr;
}

// A voice no longer in the list counts as ended, whatever the backend would say about its number.
bool Audio::IsPlaying(VoiceId id) const { return FindVoice(id) && backend_->IsPlaying(id); }

void Audio::SetPitch(VoiceId id, float pitch) {
  // The finite check comes first because clamp would let a NaN through to the backend.
  if (std::isfinite(pitch) && FindVoice(id)) backend_->SetPitch(id, std::clamp(pitch, kMinPitch, kMaxPitch));
}

void Audio::Stop(VoiceId id) {
  if (!FindVoice(id)) return;
  backend_->Stop(id);
  std::erase_if(voices_, [id](const Voice& voice) { return voice.id == id; });
}

// ---- components ----

void AudioController::OnCreate() { Engine::Current().Service<Audio>().AddSounds(sounds); }

// With several active listeners, the last one updated in a frame sets the pose.
void AudioListener::OnUpdate() {
  Engine::Current().Service<Audio>().Update(transform().position(), transform().rotation());
}

}  // namespace vantle
