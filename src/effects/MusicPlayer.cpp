#include "effects/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "core/PersistentInt.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"

namespace vantle {

namespace {
Audio& Toolkit() { return Engine::Current().Service<Audio>(); }

// `value` moved toward `target` by at most `step`.
float Toward(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

// The share of `seconds` that `elapsed` is; all of it when there is no time to take.
float Share(float elapsed, float seconds) { return seconds > 0 ? elapsed / seconds : 1.0f; }
}  // namespace

void MusicPlayer::OnCreate() {
  Manager<MusicPlayer>::OnCreate();
  // Outside input: another number is brought to 0 or 1, whichever is nearer, and logged.
  musicOn_ = ReadStoredInt(kSettingKey, 1, 0, 1) != 0;
  ApplyMusic();
}

void MusicPlayer::OnDestroy() {
  for (Loop& loop : loops_) loop.handle.Stop();
  sting_.Stop();
}

void MusicPlayer::ToggleMusic() {
  musicOn_ = !musicOn_;
  Preferences::SetInt(kSettingKey, musicOn_ ? 1 : 0);
  ApplyMusic();
}

void MusicPlayer::ApplyMusic() { Toolkit().SetBusVolume(AudioBus::Music, musicOn_ ? 1.0f : 0.0f); }

void MusicPlayer::PlayMood(const std::string& soundId) {
  if (soundId == mood_) return;
  mood_ = soundId;
  if (soundId.empty()) return;
  const auto same =
      std::find_if(loops_.begin(), loops_.end(), [&](const Loop& loop) { return loop.id == soundId; });
  if (same != loops_.end() && same->handle.IsPlaying()) return;  // still fading out: it comes back from there
  if (same != loops_.end()) loops_.erase(same);
  loops_.push_back({soundId, Toolkit().PlayWithVolume(soundId, 0), 0});
}

void MusicPlayer::PlaySting(const std::string& soundId) {
  sting_.Stop();
  sting_ = Toolkit().Play(soundId);
}

float MusicPlayer::Heard(const Loop& loop) const {
  // Equal power: two loops halfway through a crossfade sound as loud as one.
  return std::sin(loop.level * 1.5707964f) * duck_ * pause_;
}

void MusicPlayer::OnUpdate() {
  const float elapsed = Time::unscaledDeltaTime();
  const float fade = Share(elapsed, fadeSeconds);
  const bool stingPlaying = sting_.IsPlaying();
  duck_ = stingPlaying ? Toward(duck_, duckLevel, Share(elapsed, duckSeconds)) : Toward(duck_, 1, fade);
  pause_ = Toward(pause_, paused_ ? pauseLevel : 1.0f, fade);
  for (Loop& loop : loops_) loop.level = Toward(loop.level, loop.id == mood_ ? 1.0f : 0.0f, fade);
  std::erase_if(loops_, [&](Loop& loop) {
    const bool gone = loop.level <= 0 && loop.id != mood_;
    if (gone) loop.handle.Stop();
    return gone;
  });
  for (Loop& loop : loops_) loop.handle.SetVolume(Heard(loop));
}

float MusicPlayer::LoopLevel(const std::string& soundId) const {
  for (const Loop& loop : loops_)
    if (loop.id == soundId && loop.handle.IsPlaying()) return Heard(loop);
  return 0;
}

}  // namespace vantle
