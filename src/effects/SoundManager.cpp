#include "effects/SoundManager.h"

#include "core/PersistentInt.h"
#include "platform/store/Preferences.h"

namespace vantle {

namespace {
Audio& Toolkit() { return Engine::Current().Service<Audio>(); }
}  // namespace

void SoundManager::OnCreate() {
  Manager<SoundManager>::OnCreate();
  // Outside input: another number is brought to 0 or 1, whichever is nearer, and logged.
  soundOn_ = ReadStoredInt(kSettingKey, 1, 0, 1) != 0;
  ApplySound();
}

void SoundManager::ToggleSound() {
  soundOn_ = !soundOn_;
  Preferences::SetInt(kSettingKey, soundOn_ ? 1 : 0);
  ApplySound();
}

void SoundManager::ApplySound() { Toolkit().SetMuted(!soundOn_); }

void SoundManager::PlaySound(const std::string& audioId) { Toolkit().Play(audioId); }

void SoundManager::PlayAudio(const std::string& audioId, Transform& transform) {
  Toolkit().Play(audioId, transform);
}

void SoundManager::PlayAudioWithPitch(const std::string& audioId, float defaultPitch, float pitchIncrease,
                                      float maxPitch, float timeToReset) {
  _audioObject = Toolkit().Play(audioId);
  SoundPitchUpdator* updator = FindUpdator(audioId);
  if (!updator) updator = &CreateUpdator(audioId, defaultPitch, pitchIncrease, maxPitch, timeToReset);
  // A sound the toolkit could not start leaves an empty handle; the pitch still keeps time.
  _audioObject.SetPitch(updator->currentPitch);
  // Raised only after SetPitch, so the first play of an id sounds at defaultPitch and the rise is
  // heard from the second.
  updator->IncreasePitch();
}

SoundPitchUpdator* SoundManager::FindUpdator(const std::string& audioId) const {
  for (const Ref<SoundPitchUpdator>& entry : soundPitchUpdators) {
    SoundPitchUpdator* updator = entry.Get();  // an entry whose object was destroyed is passed over
    if (updator && updator->audioId == audioId) return updator;
  }
  return nullptr;
}

SoundPitchUpdator& SoundManager::CreateUpdator(const std::string& audioId, float defaultPitch,
                                               float pitchIncrease, float maxPitch, float timeToReset) {
  GameObject& object = CreateObject(audioId + "UPDATOR");
  // Keeps the updator's object across scene loads, so the id's pitch state is not lost with the
  // scene.
  DontDestroyOnLoad(object);
  auto& updator = object.AddComponent<SoundPitchUpdator>();
  updator.Init(audioId, defaultPitch, pitchIncrease, maxPitch, timeToReset);
  soundPitchUpdators.emplace_back(updator);
  return updator;
}

}  // namespace vantle
