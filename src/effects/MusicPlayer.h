#pragma once
// MusicPlayer: the soundtrack. One looping mood plays at a time (the menu's, play's); a new
// one crossfades in over fadeSeconds while the old fades out. A sting (victory, failure)
// plays once over the loops, which duck to duckLevel under it and come back as it ends; a
// pause lowers them to pauseLevel. Every fade runs in real time, so it goes on while game time
// stands still. The player's music switch is kept in the preference store ("Music", 1 on by
// default): off sets the toolkit's music volume to 0, and the music plays on unheard, so
// switching it on again brings it back where it is. The screens decide what plays
// (ui/ScreenMusic); this service knows nothing of them.

#include <string>
#include <vector>

#include "core/Manager.h"
#include "platform/audio/Audio.h"

namespace vantle {

class MusicPlayer : public Manager<MusicPlayer> {
 public:
  static constexpr const char* kSettingKey = "Music";

  template <typename V>
  void Fields(V& v) {
    v("fadeSeconds", fadeSeconds);
    v("duckLevel", duckLevel);
    v("duckSeconds", duckSeconds);
    v("pauseLevel", pauseLevel);
  }

  void OnCreate() override;  // reads the stored switch and applies it
  void OnUpdate() override;  // the fades
  void OnDestroy() override;

  bool musicOn() const { return musicOn_; }
  void ToggleMusic();

  // Crossfades to the loop `soundId`; "" fades the music out. The mood already playing goes on.
  void PlayMood(const std::string& soundId);
  // Plays `soundId` once over the loops, which duck under it; a sting still playing stops.
  void PlaySting(const std::string& soundId);
  void SetPaused(bool paused) { paused_ = paused; }

  const std::string& mood() const { return mood_; }
  bool paused() const { return paused_; }
  // How loud the loop `soundId` plays now, as a factor [0, 1] on its volume; 0 when it is not
  // playing.
  float LoopLevel(const std::string& soundId) const;

  float fadeSeconds = 0.8f;   // a crossfade between moods, and the way back after a sting [0, 10]
  float duckLevel = 0.25f;    // the loops under a sting [0, 1]
  float duckSeconds = 0.12f;  // the way down under a sting [0, 10]
  float pauseLevel = 0.4f;    // the loops while paused [0, 1]

 private:
  struct Loop {
    std::string id;
    SoundHandle handle;
    float level = 0;  // its crossfade, 0 to 1
  };

  void ApplyMusic();
  float Heard(const Loop& loop) const;

  std::vector<Loop> loops_;  // the mood and the ones fading out
  std::string mood_;
  SoundHandle sting_;
  float duck_ = 1;   // the loops' factor under a sting
  float pause_ = 1;  // and while paused
  bool paused_ = false;
  bool musicOn_ = true;
};

}  // namespace vantle
