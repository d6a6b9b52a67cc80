// The master bus, the voice caps and the pitch spread: what keeps the mix under -1 dBFS, as
// the toolkit tells the device and as OpenAL Soft renders it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "AudioFixture.h"
#include "platform/audio/MasterBus.h"
#include "platform/audio/OpenAlAudio.h"

namespace vantle::testing {
namespace {

// Room for float rounding in gains and scales that are products of several factors.
constexpr float kTolerance = 1e-5f;

// The last argument of Sound is the cap on voices of that id, 0 meaning none; music gets one
// voice.
SoundDefinition Music(std::string id, std::string clip, float volume) {
  SoundDefinition sound = Sound(std::move(id), std::move(clip), 1);
  sound.bus = AudioBus::Music;
  sound.loop = true;
  sound.volume = volume;
  return sound;
}

// How loud the mix can get at most: every playing voice's peak ahead times its gain.
float WorstPeak(const RecordingAudio& device) {
  // Adds the peaks as if all voices crested at the same instant, an upper bound on the real mix. A
  // voice of gain 0.4 with a peak of 0.8 ahead adds 0.32.
  float sum = 0;
  for (const RecordedSound& sound : device.sounds())
    if (sound.playing) sum += sound.gain * device.PeakAhead(sound.voice);
  return sum;
}

// Music is limited to its share first and the effects get what it leaves. In the last case the
// scaled loads are budget - share and share, which is exactly the budget. A load of 0 keeps scale
// 1, so nothing is divided by it.
TEST(MasterBus, ScalesTheGroupsSoThatTheirPeaksAddUpToNoMoreThanTheBudget) {
  struct Case {
    const char* what;
    float effects, music;            // loads at scale 1
    float effectsScale, musicScale;  // expected
  };
  const float budget = MasterBus::kBudget;
  const float share = budget * MasterBus::kMusicShare;
  const Case cases[] = {
      {"silence", 0, 0, 1, 1},
      {"within the budget nothing is scaled", 0.3f, 0.2f, 1, 1},
      {"effects share what the music leaves", 1.0f, 0.2f, (budget - 0.2f) / 1.0f, 1},
      {"music alone keeps to its share", 0, 1.0f, 1, share / 1.0f},
      {"both over: the music at its share, the effects in the rest", 2.0f, 1.0f, (budget - share) / 2.0f,
       share / 1.0f},
  };
  for (const Case& c : cases) {
    const BusScales scales = MasterBus::Target(c.effects, c.music);
    EXPECT_NEAR(scales.effects, c.effectsScale, kTolerance) << c.what;
    EXPECT_NEAR(scales.music, c.musicScale, kTolerance) << c.what;
    EXPECT_LE(c.effects * scales.effects + c.music * scales.music, budget + kTolerance) << c.what;
  }
  // A level in decibels is 20 times the base 10 logarithm of the amplitude, so -1 dB is
  // 10^(-1/20), about 0.891 of full scale.
  EXPECT_NEAR(MasterBus::kCeiling, std::pow(10.0f, -1 / 20.0f), 1e-3f);  // -1 dBFS
}

TEST(MasterBus, AScaleDropsAtOnceAndClimbsBackOverTheReleaseTime) {
  MasterBus bus;
  // No time passes, yet the scales fall all the way: a drop must not wait, or the peak it is meant
  // to prevent would get through.
  bus.Follow({0.4f, 0.5f}, 0);
  EXPECT_FLOAT_EQ(bus.scales().effects, 0.4f);
  EXPECT_FLOAT_EQ(bus.scales().music, 0.5f);
  const float half = MasterBus::kReleaseSeconds / 2;
  bus.Follow({1, 1}, half);
  EXPECT_NEAR(bus.scales().effects, 0.9f, kTolerance);
  EXPECT_NEAR(bus.scales().music, 1.0f, kTolerance);
  bus.Follow({1, 1}, std::numeric_limits<float>::quiet_NaN());  // a broken clock climbs nothing
  EXPECT_NEAR(bus.scales().effects, 0.9f, kTolerance);
  bus.Follow({1, 1}, half);
  EXPECT_FLOAT_EQ(bus.scales().effects, 1);
}

TEST(MasterBus, ABurstOfFiftySoundsOverTheMusicStaysWithinTheBudgetAndTheEffectsComeBackAfter) {
  AudioFixture f;
  f.engine.CreateObject("Listener").AddComponent<AudioListener>();
  SoundDefinition burst = Sound("Burst", "burst.wav", 0);  // uncapped: the bus alone holds it
  burst.volume = 0.8f;
  f.audio.AddSounds({burst, Music("Loop", "loop.wav", 0.4f)});
  // The peaks are set by hand, so the loads below can be worked out: 0.8 times 0.8 is 0.64 for an
  // effect, 0.4 times 0.8 is 0.32 for the music.
  f.device.SetPeak("burst.wav", 0.8f);
  f.device.SetPeak("loop.wav", 0.8f);
  const SoundHandle music = f.audio.Play("Loop");
  const float musicGain = f.Recorded(music).gain;
  EXPECT_FLOAT_EQ(musicGain, 0.4f);

  std::vector<SoundHandle> plays;
  for (int i = 0; i < 50; ++i) {
    plays.push_back(f.audio.Play("Burst"));
    // No frame is stepped between the plays, so the gains must already be right when Play returns,
    // for the voices started earlier too.
    ASSERT_LE(WorstPeak(f.device), MasterBus::kBudget + kTolerance) << "after play " << i + 1;
  }
  EXPECT_FLOAT_EQ(f.Recorded(music).gain, musicGain) << "the music keeps its level within its share";
  EXPECT_LT(f.audio.busScales().effects, 0.1f);

  // The burst decays (each voice has less ahead of it), then ends: the effects climb back.
  const float ducked = f.audio.busScales().effects;
  // The peak ahead falls from 0.8 to 0.1, so the load of each voice falls from 0.64 to 0.08 while
  // its volume stays.
  for (const SoundHandle& play : plays) f.device.SetPeakAhead(play.voice(), 0.1f);
  // One frame more than the full release time, so the scale has arrived at its new target and can
  // be compared exactly.
  f.Step(static_cast<int>(MasterBus::kReleaseSeconds * 60) + 1);
  const float decayed = f.audio.busScales().effects;
  // Counted instead of taken as 50, because the cap over all ids may have ended some of the plays.
  const auto playing =
      std::count_if(plays.begin(), plays.end(), [](const SoundHandle& play) { return play.IsPlaying(); });
  // What the music leaves of the budget, divided by the load of the effects still playing, each
  // with volume 0.8 and peak ahead 0.1.
  EXPECT_NEAR(decayed, (MasterBus::kBudget - 0.4f * 0.8f) / (static_cast<float>(playing) * 0.8f * 0.1f),
              kTolerance);
  EXPECT_GT(decayed, ducked);
  for (const SoundHandle& play : plays) f.device.End(play.voice());
  // Half the release time is too short to climb back to 1 from a scale this low, so the value is
  // caught on its way.
  f.Step(static_cast<int>(MasterBus::kReleaseSeconds * 60 / 2));
  EXPECT_GT(f.audio.busScales().effects, decayed);
  EXPECT_LT(f.audio.busScales().effects, 1);
  f.Step(static_cast<int>(MasterBus::kReleaseSeconds * 60));
  EXPECT_FLOAT_EQ(f.audio.busScales().effects, 1);
  // A single play after the burst must be close to its own volume of 0.8 again, not still held
  // down.
  const SoundHandle alone = f.audio.Play("Burst");
  EXPECT_LE(WorstPeak(f.device), MasterBus::kBudget + kTolerance);
  EXPECT_GT(f.Recorded(alone).gain, 0.5f);
}

// With a cap of 4 each new play ends the oldest of its id, so of 50 recruits only numbers 46 to 49
// still play.
TEST(Audio, ABurstOfOneSoundKeepsItsNewestVoicesAndNeverCutsTheMusic) {
  AudioFixture f;
  f.audio.AddSounds(
      {Sound("Recruit", "pop.wav", 4), Sound("Step", "step.wav", 0), Music("Loop", "loop.wav", 0.4f)});
  const SoundHandle music = f.audio.Play("Loop");
  std::vector<SoundHandle> recruits;
  for (int i = 0; i < 50; ++i) recruits.push_back(f.audio.Play("Recruit"));
  for (size_t i = 0; i < recruits.size(); ++i)
    EXPECT_EQ(recruits[i].IsPlaying(), i >= recruits.size() - 4) << "recruit " << i;

  // Over every id the oldest effect goes first, even when the music is older.
  for (size_t i = 0; i < Audio::kMaxVoices; ++i) f.audio.Play("Step");
  // The music is the oldest voice of all, so a plain oldest-first rule would have ended it.
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(f.audio.PlayingCount(), Audio::kMaxVoices);
}

// The pitches the device was told for `plays` plays of a sound spreading `semitones`.
std::vector<float> SpreadPitches(uint64_t seed, float semitones, int plays) {
  // A new fixture for each call, so that equal seeds start from equal states and the lists can be
  // compared.
  AudioFixture f;
  f.engine.random().Seed(seed);
  SoundDefinition recruit = Sound("Recruit", "pop.wav", 0);
  recruit.pitchSpread = semitones;
  f.audio.AddSounds({recruit});
  std::vector<float> pitches;
  // The pitch is read right after its play, before later plays can end that voice.
  for (int i = 0; i < plays; ++i) pitches.push_back(f.Recorded(f.audio.Play("Recruit")).pitch);
  return pitches;
}

TEST(Audio, APitchSpreadDrawsASmallOffsetForEachPlayThatTheSeedReplays) {
  const std::vector<float> pitches = SpreadPitches(7, 1, 40);
  const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
  // The twelfth root of 2, about 1.0595, so a spread of 1 keeps pitches between 0.944 and 1.0595.
  const float semitone = std::pow(2.0f, 1 / 12.0f);
  EXPECT_GE(*low, 1 / semitone - kTolerance);
  EXPECT_LE(*high, semitone + kTolerance);
  // The two ends lie 2 semitones apart; 40 draws must cover more than 1.2 of them, a ratio of
  // about 1.072.
  EXPECT_GT(*high / *low, std::pow(semitone, 1.2f)) << "the plays hardly differ";
  // Compared exactly, without a tolerance: the same seed has to give the same draws, not similar
  // ones.
  EXPECT_EQ(SpreadPitches(7, 1, 40), pitches);
  EXPECT_NE(SpreadPitches(8, 1, 40), pitches);
  for (float pitch : SpreadPitches(7, 0, 3)) EXPECT_FLOAT_EQ(pitch, 1);

  // A pitch set through the handle keeps the offset on top; the game's own draws are untouched.
  AudioFixture f;
  f.engine.random().Seed(7);
  SoundDefinition recruit = Sound("Recruit", "pop.wav", 0);
  recruit.pitchSpread = 1;
  f.audio.AddSounds({recruit});
  SoundHandle handle = f.audio.Play("Recruit");
  const float offset = f.Recorded(handle).pitch;
  handle.SetPitch(1.5f);
  // The handle's pitch and the offset multiply: an offset of 1.05 would give 1.575. Replacing the
  // pitch outright would lose the spread.
  EXPECT_NEAR(f.Recorded(handle).pitch, 1.5f * offset, kTolerance);
  // A second generator from the same seed. If the play had drawn from the engine's generator, the
  // next numbers would differ and a sound would change the course of the game.
  RandomGenerator untouched(7);
  EXPECT_EQ(f.engine.random().Next(), untouched.Next());
}

TEST(Audio, TheMusicVolumeSilencesOnlyTheMusicAndAVoiceCanStartAndFadeFromAnyVolume) {
  AudioFixture f;
  f.audio.AddSounds({Music("Loop", "loop.wav", 0.4f)});
  SoundHandle music = f.audio.PlayWithVolume("Loop", 0);
  const SoundHandle coin = f.audio.Play("Coin");
  EXPECT_FLOAT_EQ(f.Recorded(music).gain, 0);
  music.SetVolume(0.5f);
  // The handle's volume multiplies the sound's own: 0.5 times 0.4 is 0.2. Starting at 0 must not
  // leave the voice stuck there.
  EXPECT_NEAR(f.Recorded(music).gain, 0.2f, kTolerance);
  const float coinGain = f.Recorded(coin).gain;

  f.audio.SetBusVolume(AudioBus::Music, 0);
  EXPECT_FLOAT_EQ(f.Recorded(music).gain, 0);
  EXPECT_TRUE(music.IsPlaying()) << "silenced music plays on, to come back where it is";
  // At least as loud, not equal: silent music takes nothing from the budget, so the effects may
  // gain room.
  EXPECT_GE(f.Recorded(coin).gain, coinGain);
  f.audio.SetBusVolume(AudioBus::Music, 1);
  EXPECT_NEAR(f.Recorded(music).gain, 0.2f, kTolerance);
  // A volume that is not a number is ignored and the last good one, 0.5, stays.
  music.SetVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_NEAR(f.Recorded(music).gain, 0.2f, kTolerance);
}

// ---- as OpenAL Soft mixes it ----

float Peak(const std::vector<float>& mix) {
  float peak = 0;
  // The absolute value, as a swing below zero clips just like one above. An empty mix has peak 0.
  for (float sample : mix) peak = std::max(peak, std::abs(sample));
  return peak;
}

// The shipped clips as the world scene configures them, each uncapped.
std::vector<SoundDefinition> ShippedSounds() {
  std::vector<SoundDefinition> sounds;
  for (const auto& [id, volume] : {std::pair{"pop", 0.8f},
                                   {"capture", 0.8f},
                                   {"coin", 0.6f},
                                   {"hit", 0.8f},
                                   {"fight", 0.9f},
                                   {"victory", 0.9f},
                                   {"fail", 0.7f},
                                   {"click", 0.7f}}) {
    SoundDefinition sound = Sound(id, std::string(id) + ".wav", 0);
    sound.volume = volume;
    sound.minDistance = 2;  // close by: the distance takes nothing away
    sounds.push_back(sound);
  }
  // Has to stay last: the bursts leave out the music by picking among all entries but the final
  // one.
  sounds.push_back(Music("music", "music-play.wav", 0.4f));
  return sounds;
}

// Fifty plays started within one frame, half of them attached to an object beside the
// listener (panned hard to one side), over the music.
void StartBurst(Audio& audio, Transform& beside) {
  const std::vector<SoundDefinition> sounds = ShippedSounds();
  for (int i = 0; i < 50; ++i) {
    // Eight effects for 50 plays, so each comes six times and the first two a seventh. As eight is
    // even, an id is either attached in all its plays or in none: capture, hit, victory and click
    // are the attached ones.
    const std::string& id = sounds[i % (sounds.size() - 1)].id;
    if (i % 2)
      audio.Play(id, beside);
    else
      audio.Play(id);
  }
}

// Divides evenly by 60, giving 735 samples per frame, so the rendered sound keeps step with the
// game's frames.
constexpr int kRate = 44100;

TEST(OpenAlMix, FiftySoundsStartedAtOnceOverTheMusicPeakAtMostMinusOneDbfs) {
  // Set before the device is opened, and with 0 as last argument so that a driver already chosen
  // in the environment is kept.
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::unique_ptr<MixRender> render = MakeOpenAlRender("content/sounds", kRate);
  if (!render) GTEST_SKIP() << "OpenAL mixes into no memory here";
  // The engine takes over the render below, so this plain pointer is the test's way to it
  // afterwards and is good only while the backend stays in place.
  MixRender* mix = render.get();
  Engine engine;
  Audio& audio = engine.Service<Audio>();
  audio.SetBackend(std::move(render));
  audio.AddSounds(ShippedSounds());
  GameObject& listener = engine.CreateObject("Listener");
  listener.AddComponent<AudioListener>();
  GameObject& beside = engine.CreateObject("Beside");
  beside.transform().SetPosition({1, 0, 0});
  // One frame of the game, then what the device mixes during it.
  const auto frame = [&] {
    // The game's frame goes first, so the gains it sets hold for the samples mixed right after it.
    engine.Frame(1.0 / 60);
    return Peak(mix->Render(kRate / 60));
  };

  audio.Play("music");
  // Half a second of music alone, so the burst meets a mix already running.
  for (int i = 0; i < 30; ++i) frame();
  StartBurst(audio, beside.transform());
  float peak = 0;
  // Three seconds, long enough for the burst to end and the effects to be released. The highest
  // frame counts, wherever it falls.
  for (int i = 0; i < 3 * 60; ++i) peak = std::max(peak, frame());
  EXPECT_LE(peak, MasterBus::kCeiling);
  EXPECT_GT(peak, MasterBus::kCeiling / 4) << "the burst was barely heard";
  EXPECT_FLOAT_EQ(audio.busScales().effects, 1) << "the effects came back once the burst was over";

  // Without the bus the same burst clips: the test would catch a bus that let it through.
  std::unique_ptr<MixRender> bare = MakeOpenAlRender("content/sounds", kRate);
  // No engine drives this render, so the listener is placed by hand.
  bare->SetListener({0, 0, 0}, glm::quat(1, 0, 0, 0));
  const std::vector<SoundDefinition> sounds = ShippedSounds();
  for (int i = 0; i < 50; ++i) {
    const SoundDefinition& sound = sounds[i % (sounds.size() - 1)];
    // The same choice of clips and sides as StartBurst, but every voice gets its full volume as
    // gain and pitch 1, with no bus in between and no music. Voice ids start at 1.
    bare->Start(static_cast<VoiceId>(i + 1), sound, {i % 2 == 1, {1, 0, 0}}, sound.volume, 1);
  }
  // Full scale is 1, and the float samples can go past it, which is how the clipping shows.
  EXPECT_GT(Peak(bare->Render(kRate)), 1.0f);
}

}  // namespace
}  // namespace vantle::testing
