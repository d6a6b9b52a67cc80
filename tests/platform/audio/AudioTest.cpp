// The audio toolkit: playing by id, attached sounds, handles, voice limits, mute, the
// listener and configuration from scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "AudioFixture.h"
#include "Recorder.h"
#include "SceneText.h"
#include "platform/EngineRegistration.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/audio/Haptics.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

namespace fs = std::filesystem;

// Two plays of one id make two voices, so a stop through the first handle must leave the second
// playing. The device's record of a sound outlives the sound, which is why it can still be read
// through the handle after Stop.
TEST(Audio, PlaysAConfiguredSoundCentredWithItsSettingsAndAHandleStopsOnlyItsOwn) {
  AudioFixture f;
  SoundHandle handle = f.audio.Play("Engine");
  ASSERT_FALSE(handle.IsEmpty());
  EXPECT_TRUE(handle.IsPlaying());
  const RecordedSound& sound = f.Recorded(handle);
  EXPECT_EQ(sound.sound.clip, "engine.wav");
  EXPECT_FLOAT_EQ(sound.sound.volume, 0.4f);
  EXPECT_TRUE(sound.sound.loop);
  // Played without a transform, the sound is centred and has no place in the world.
  EXPECT_FALSE(sound.placement.positional);
  EXPECT_FLOAT_EQ(sound.pitch, 1);
  const SoundHandle other = f.audio.Play("Engine");
  EXPECT_EQ(f.audio.PlayingCount(), 2u);
  handle.Stop();
  EXPECT_FALSE(handle.IsPlaying());
  // The device is asked as well as the handle, so a Stop that changed nothing but the toolkit's
  // own state would fail here.
  EXPECT_FALSE(f.Recorded(handle).playing);
  EXPECT_TRUE(other.IsPlaying());
}

// Each id is played twice in a fresh fixture, so an error count of 1 proves that the second play
// logged nothing more. The refused clip counts 0, because there the device does the reporting and
// the recording device logs nothing.
TEST(Audio, AnUnknownIdOrARefusedClipStartsNothingAndSaysSoOnce) {
  struct Case {
    const char* id;
    const char* logged;  // the error expected, "" when the device reports it
  };
  for (const Case& c : {Case{"Missing", "there is no sound 'Missing'"}, Case{"Coin", ""}}) {
    AudioFixture f;
    f.device.Refuse("coin.wav");
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
      SoundHandle handle = f.audio.Play(c.id);
      EXPECT_TRUE(handle.IsEmpty()) << c.id;
      EXPECT_FALSE(handle.IsPlaying()) << c.id;
      handle.SetPitch(2);  // harmless on an empty handle
      handle.Stop();
    }
    EXPECT_TRUE(f.device.sounds().empty()) << c.id;
    // The first character decides: an empty text starts with its terminator, so 0 errors are
    // expected, and a filled one expects 1.
    EXPECT_EQ(log.ErrorCount(), *c.logged ? 1 : 0) << c.id;
    if (*c.logged) EXPECT_TRUE(log.HasError(c.logged));
  }
}

// A moved transform reaches the device through Audio::Update, and so does the end of a sound whose
// object is gone. The test therefore calls Update after the move and again after Destroy before it
// looks.
TEST(Audio, AnAttachedSoundFollowsItsTransformAndStopsWhenItIsDestroyed) {
  AudioFixture f;
  GameObject& soldier = f.engine.CreateObject("Soldier");
  soldier.transform().SetPosition({3, 0, 1});
  const SoundHandle handle = f.audio.Play("Engine", soldier.transform());
  EXPECT_TRUE(f.Recorded(handle).placement.positional);
  // The position is right from the start, before the first Update.
  EXPECT_EQ(f.Recorded(handle).placement.position, glm::vec3(3, 0, 1));

  soldier.transform().SetPosition({-2, 0, 5});
  // The arguments are the listener's position and rotation; glm::quat takes w first, so this one
  // is the identity. The same call carries attached sounds along.
  f.audio.Update({0, 10, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(f.Recorded(handle).placement.position, glm::vec3(-2, 0, 5));

  // Started before the soldier is destroyed, so that the Update which ends the attached sound has
  // another voice it must spare.
  const SoundHandle centred = f.audio.Play("Coin");
  Destroy(soldier);
  f.audio.Update({0, 10, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(handle.IsPlaying());
  EXPECT_FALSE(f.Recorded(handle).playing);
  EXPECT_TRUE(centred.IsPlaying());  // belongs to nothing, so nothing stops it
}

TEST(Audio, PitchIsClampedToWhatDevicesPlayAndIgnoredOnceTheSoundHasEnded) {
  struct Case {
    float asked;
    float heard;
  };
  // Comparisons with NaN are false, so a clamp can let it through; the table pins it to the upper
  // limit.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  AudioFixture f;
  SoundHandle handle = f.audio.Play("Engine");
  // The last row matters beyond the loop: 0.7 is the pitch the voice holds when it ends, and the
  // check after the end expects it unchanged.
  for (const Case& c : {Case{1.5f, 1.5f}, Case{0, Audio::kMinPitch}, Case{-1, Audio::kMinPitch},
                        Case{10, Audio::kMaxPitch}, Case{nan, Audio::kMaxPitch}, Case{0.7f, 0.7f}}) {
    handle.SetPitch(c.asked);
    EXPECT_FLOAT_EQ(f.Recorded(handle).pitch, c.heard) << c.asked;
  }
  const SoundHandle copy = handle;  // copies name the same voice
  // The device ends the voice by itself, as when a clip runs out, without a Stop from the handle.
  f.device.End(handle.voice());
  handle.SetPitch(2);
  EXPECT_FLOAT_EQ(f.Recorded(handle).pitch, 0.7f);
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_EQ(f.audio.PlayingCount(), 0u);
}

// Voices count in the order they started, and a play over a limit stops the oldest one that the
// limit covers. The limit per id is tried first, then the one over all ids.
TEST(Audio, APlayBeyondAVoiceLimitStopsTheOldestVoiceItCountsAgainst) {
  AudioFixture f;
  // "Pop" allows two at once: the third stops the first Pop, not the older Coin.
  const SoundHandle coin = f.audio.Play("Coin");
  const SoundHandle pop1 = f.audio.Play("Pop");
  const SoundHandle pop2 = f.audio.Play("Pop");
  const SoundHandle pop3 = f.audio.Play("Pop");
  EXPECT_TRUE(coin.IsPlaying());
  EXPECT_FALSE(pop1.IsPlaying());
  EXPECT_TRUE(pop2.IsPlaying() && pop3.IsPlaying());

  // Ended voices no longer count.
  f.device.End(pop2.voice());
  // The third Pop still sounding would make three with pop2, but pop2 has ended, so pop3 and pop4
  // fill the two places and neither is stopped.
  const SoundHandle pop4 = f.audio.Play("Pop");
  EXPECT_TRUE(pop3.IsPlaying() && pop4.IsPlaying());

  // Over every id, at most kMaxVoices play; the oldest goes first.
  f.audio.AddSounds({Sound("Step", "step.wav", 0)});
  std::vector<SoundHandle> steps;
  // Coin, pop3 and pop4 are still playing here. With kMaxVoices steps on top there would be three
  // voices too many, and those three oldest ones make room, Coin first.
  for (size_t i = 0; i < Audio::kMaxVoices; ++i) steps.push_back(f.audio.Play("Step"));
  EXPECT_EQ(f.audio.PlayingCount(), Audio::kMaxVoices);
  EXPECT_FALSE(coin.IsPlaying());
  EXPECT_TRUE(steps.back().IsPlaying());
}

// The mute and the listener are set while the first device is in place and not set again after the
// change, so the new device can have them only from what Audio itself keeps.
TEST(Audio, MuteAndListenerReachTheDeviceAndAReplacementDevice) {
  AudioFixture f;
  f.audio.SetMuted(true);
  EXPECT_TRUE(f.audio.Muted());
  EXPECT_TRUE(f.device.muted());
  // A quarter turn about the vertical axis, so that a rotation left at the identity cannot pass.
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  f.audio.Update({1, 16, -13}, turned);
  EXPECT_EQ(f.device.listenerPosition(), glm::vec3(1, 16, -13));
  EXPECT_EQ(f.device.listenerRotation(), turned);

  SoundHandle old = f.audio.Play("Engine");  // muted sounds still play, unheard
  EXPECT_TRUE(old.IsPlaying());
  RecordingAudio& next = AudioFixture::Install(f.audio);  // the old device goes, with its voices
  EXPECT_FALSE(old.IsPlaying());
  // Started before the old handle is used again. If handles were matched by voice number alone,
  // the old one's pitch of 2 could land on this sound.
  const SoundHandle fresh = f.audio.Play("Coin");
  old.SetPitch(2);  // an old handle never reaches the new device's voices
  // The Engine sound is not started again on the new device: Coin is the one sound it has.
  ASSERT_EQ(next.sounds().size(), 1u);
  EXPECT_FLOAT_EQ(next.sounds().front().pitch, 1);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_TRUE(next.muted());
  EXPECT_EQ(next.listenerPosition(), glm::vec3(1, 16, -13));

  f.audio.SetMuted(false);
  EXPECT_FALSE(next.muted());
  f.audio.SetBackend(nullptr);  // no device at all: plays go nowhere, quietly
  LogCapture log;
  SoundHandle silent = f.audio.Play("Coin");
  silent.SetPitch(1.2f);
  EXPECT_FALSE(silent.IsPlaying());
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Two controllers define Coin, so the order of definitions shows. Secret names a path instead of a
// file name and must be refused. The camera's position is what the device should hear as the
// listener's after a step.
constexpr const char* kAudioScene = R"({
  "objects": [
    { "name": "Audio", "components": [{ "type": "AudioController", "fields": { "sounds": [
        { "id": "Coin", "clip": "coin.wav", "volume": 0.6 },
        { "id": "Hit", "clip": "hit.wav", "minDistance": 5, "maxDistance": 30, "maxInstances": 0 },
        { "id": "Secret", "clip": "../secret.wav" } ] } }] },
    { "name": "Level Audio", "components": [{ "type": "AudioController", "fields": { "sounds": [
        { "id": "Coin", "clip": "coin-level.wav", "loop": true } ] } }] },
    { "name": "Main Camera", "tag": "MainCamera",
      "transform": { "position": [0, 16, -13], "rotation": { "euler": [52, 0, 0] } },
      "components": [{ "type": "AudioListener" }] }
  ]
})";

// The toolkit configured and heard through a scene file, as the world scene does it.
struct SceneAudio : AudioFixture {
  // As a member it is built before the constructor's body runs, so it catches what the load below
  // logs.
  LogCapture log;
  // The types are registered before the text that names them is built, and the library is handed
  // to the engine before ContentOf asks for it. LoadSceneText merely queues the load; Step runs
  // the frame that builds it.
  SceneAudio() {
    RegisterEngineTypes();
    RegisterAudioTypes();
    SetContent(engine, std::make_unique<ContentLibrary>(engine, "content"));
    LoadSceneText(engine, ContentOf(engine), "Audio", kAudioScene, "Audio.json");
    Step();
  }
};

TEST(Audio, AScenesControllersConfigureTheSoundsAndItsListenerCarriesThemAlong) {
  SceneAudio f;
  const SoundDefinition* coin = f.audio.FindSound("Coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->clip, "coin-level.wav");  // the later definition wins
  EXPECT_TRUE(coin->loop);
  const SoundDefinition* hit = f.audio.FindSound("Hit");
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->minDistance, 5);
  EXPECT_FLOAT_EQ(hit->maxDistance, 30);
  EXPECT_EQ(hit->maxInstances, 0);
  // The refusal shows in the log and not among the build's problems, for the load above expects
  // none of those.
  EXPECT_TRUE(f.log.HasError("'../secret.wav', which is not a file name"));
  EXPECT_TRUE(f.audio.Play("Secret").IsEmpty());

  GameObject& soldier = f.engine.CreateObject("Soldier");
  const SoundHandle handle = f.audio.Play("Hit", soldier.transform());
  // From here on no test line calls Audio::Update: the frame itself has to pass on the listener
  // and the attached sounds.
  f.Step();
  EXPECT_EQ(f.device.listenerPosition(), glm::vec3(0, 16, -13));
  soldier.transform().SetPosition({4, 0, 2});
  // The listener component sits on Main Camera, so its transform is the camera's.
  Transform& camera = f.engine.FindFirst<AudioListener>()->transform();
  camera.SetPosition({1, 16, -10});
  f.Step();
  EXPECT_EQ(f.Recorded(handle).placement.position, glm::vec3(4, 0, 2));
  EXPECT_EQ(f.device.listenerPosition(), glm::vec3(1, 16, -10));
  EXPECT_EQ(f.device.listenerRotation(), camera.rotation());
  Destroy(soldier);
  f.Step();
  EXPECT_FALSE(handle.IsPlaying());
}

}  // namespace
}  // namespace vantle::testing
