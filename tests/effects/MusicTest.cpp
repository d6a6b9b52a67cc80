// The soundtrack's player: crossfades between moods in real time, ducking under stings,
// quieter while paused, and the player's music switch, stored and applied.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "AudioFixture.h"
#include "effects/AudioEffectsTypes.h"
#include "effects/MusicPlayer.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

constexpr float kVolume = 0.4f;  // every piece's configured volume here
constexpr float kTolerance = 1e-4f;

SoundDefinition Piece(std::string id, bool loop) {
  SoundDefinition sound = Sound(std::move(id), "music.wav", 2);
  sound.bus = AudioBus::Music;
  sound.loop = loop;
  sound.volume = kVolume;
  return sound;
}

// An engine recording its sounds, with two moods and a sting; the player is made on first use,
// after `stored` (when given) went into the preference store as the music switch.
struct MusicFixture {
  Engine engine;
  RecordingAudio& device = AudioFixture::Install(engine.Service<Audio>());

  explicit MusicFixture(std::optional<int> stored = std::nullopt) {
    RegisterAudioEffectsTypes();
    device.SetPeak("music.wav", 0.3f);  // quiet enough that the master bus leaves it as it is
    engine.CreateObject("Listener").AddComponent<AudioListener>();
    engine.Service<Audio>().AddSounds({Piece("Menu", true), Piece("Play", true), Piece("Win", false)});
    if (stored) Preferences::SetInt(MusicPlayer::kSettingKey, *stored);
    Player();
  }
  MusicPlayer& Player() { return MusicPlayer::Instance(); }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine.Frame(1.0 / 60);
  }
  // The voice last started for `id`.
  const RecordedSound& Voice(const std::string& id) const {
    for (auto sound = device.sounds().rbegin(); sound != device.sounds().rend(); ++sound)
      if (sound->sound.id == id) return *sound;
    throw std::logic_error("nothing started for " + id);
  }
  size_t Started(const std::string& id) const {
    return static_cast<size_t>(
        std::count_if(device.sounds().begin(), device.sounds().end(),
                      [&](const RecordedSound& sound) { return sound.sound.id == id; }));
  }
  float Gain(const std::string& id) const { return Voice(id).playing ? Voice(id).gain : 0.0f; }
};

// The gain of a loop `share` of the way through its fade in.
float Faded(float share) { return kVolume * std::sin(share * 1.5707964f); }

TEST(MusicPlayer, AMoodFadesInAndCrossfadesToTheNextInRealTimeTheOldOneStoppingOnceOut) {
  MusicFixture f;
  MusicPlayer& music = f.Player();
  const float fade = music.fadeSeconds;
  music.PlayMood("Menu");
  EXPECT_FLOAT_EQ(f.Voice("Menu").gain, 0) << "a mood starts from silence";
  EXPECT_TRUE(f.Voice("Menu").sound.loop);
  f.engine.clock().timeScale = 0;  // a pause stops no fade
  f.Seconds(fade / 2);
  EXPECT_NEAR(f.Gain("Menu"), Faded(0.5f), kTolerance);
  f.Seconds(fade / 2);
  EXPECT_NEAR(f.Gain("Menu"), kVolume, kTolerance);
  f.engine.clock().timeScale = 1;

  music.PlayMood("Play");
  f.Seconds(fade / 2);
  EXPECT_NEAR(f.Gain("Menu"), Faded(0.5f), kTolerance);
  EXPECT_NEAR(f.Gain("Play"), Faded(0.5f), kTolerance);
  f.Seconds(fade / 2 + 0.05f);
  EXPECT_FALSE(f.Voice("Menu").playing) << "a faded-out mood stops";
  EXPECT_NEAR(f.Gain("Play"), kVolume, kTolerance);

  music.PlayMood("Play");  // the mood playing goes on
  music.PlayMood("Menu");
  f.Seconds(fade / 4);
  music.PlayMood("Play");  // back before the old one is out: the same voice comes back
  f.Seconds(fade);
  EXPECT_EQ(f.Started("Play"), 1u);
  EXPECT_NEAR(f.Gain("Play"), kVolume, kTolerance);
  EXPECT_EQ(music.mood(), "Play");

  music.PlayMood("");
  f.Seconds(fade + 0.05f);
  EXPECT_FALSE(f.Voice("Play").playing);
  EXPECT_FALSE(f.Voice("Menu").playing);
}

TEST(MusicPlayer, TheLoopsDuckUnderAStingAndComeBackAsItEnds) {
  MusicFixture f;
  MusicPlayer& music = f.Player();
  music.PlayMood("Menu");
  f.Seconds(music.fadeSeconds);
  music.PlaySting("Win");
  EXPECT_NEAR(f.Gain("Win"), kVolume, kTolerance);
  EXPECT_FALSE(f.Voice("Win").sound.loop);
  f.Seconds(music.duckSeconds + 0.05f);
  EXPECT_NEAR(f.Gain("Menu"), kVolume * music.duckLevel, kTolerance);
  f.device.End(f.Voice("Win").voice);
  f.Seconds(music.fadeSeconds / 2);
  EXPECT_GT(f.Gain("Menu"), kVolume * music.duckLevel);
  EXPECT_LT(f.Gain("Menu"), kVolume);
  f.Seconds(music.fadeSeconds / 2 + 0.05f);
  EXPECT_NEAR(f.Gain("Menu"), kVolume, kTolerance);
}

TEST(MusicPlayer, APauseMakesTheLoopsQuieterUntilItEnds) {
  MusicFixture f;
  MusicPlayer& music = f.Player();
  music.PlayMood("Play");
  f.Seconds(music.fadeSeconds);
  music.SetPaused(true);
  f.Seconds(music.fadeSeconds + 0.05f);
  EXPECT_NEAR(f.Gain("Play"), kVolume * music.pauseLevel, kTolerance);
  music.SetPaused(false);
  f.Seconds(music.fadeSeconds + 0.05f);
  EXPECT_NEAR(f.Gain("Play"), kVolume, kTolerance);
}

TEST(MusicPlayer, TheMusicSwitchIsReadFromTheStoreAppliedToTheMusicAndStoredWhenToggled) {
  struct Case {
    const char* what;
    std::optional<int> stored;
    bool on;
  };
  for (const Case& c : {Case{"never touched", std::nullopt, true}, Case{"off", 0, false}, Case{"on", 1, true},
                        Case{"out of range", 7, true}}) {
    MusicFixture f(c.stored);
    MusicPlayer& music = f.Player();
    EXPECT_EQ(music.musicOn(), c.on) << c.what;
    music.PlayMood("Menu");
    f.Seconds(music.fadeSeconds);
    EXPECT_NEAR(f.Gain("Menu"), c.on ? kVolume : 0, kTolerance) << c.what;
    for (bool on : {!c.on, c.on}) {
      music.ToggleMusic();
      EXPECT_EQ(music.musicOn(), on) << c.what;
      EXPECT_EQ(Preferences::GetInt(MusicPlayer::kSettingKey, -1), on ? 1 : 0) << c.what;
      EXPECT_NEAR(f.Gain("Menu"), on ? kVolume : 0, kTolerance) << c.what << ": the switch acts at once";
      EXPECT_TRUE(f.Voice("Menu").playing) << c.what << ": silenced music plays on";
    }
    EXPECT_FALSE(f.device.muted()) << c.what << ": the music switch leaves the other sounds alone";
  }
}

}  // namespace
}  // namespace vantle::testing
