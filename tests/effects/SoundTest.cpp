// Sounds with a rising pitch: the pitch entries per id, their rise and fall-back, attached
// plays, and the world scene's audio configuration.
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioFixture.h"
#include "Recorder.h"
#include "SceneText.h"
#include "effects/AudioEffectsTypes.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "platform/EngineRegistration.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

// Checks rising-pitch plays through the sound manager by reading the pitches a recording audio
// device was told. Most tests build a new fixture, start sounds through PlayPitched and step the
// engine in frames of 1/60 s, so a pause is written as a count of frames. The pitch state lives in
// one entry per id, which the tests read straight from the manager's own list. The last test does
// without the fixture: it loads a whole scene from text and looks for the clips under content/, so
// it depends on the working directory.
constexpr float kPitchTolerance = 1e-4f;

// An engine whose audio toolkit records, with the sounds "Pop" and "Coin" configured.
struct SoundFixture {
  Engine engine;
  // Its initializer uses engine, so it has to stay declared after it.
  RecordingAudio* device = &AudioFixture::Install(engine.Service<Audio>());

  SoundFixture() {
    RegisterAudioEffectsTypes();
    engine.Service<Audio>().AddSounds({Sound("Pop", "pop.wav", 0), Sound("Coin", "coin.wav")});
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  // Plays `id` with a rising pitch and gives the pitch the device was told.
  float PlayPitched(const std::string& id, float defaultPitch = 1, float pitchIncrease = 0.05f,
                    float maxPitch = 2, float timeToReset = 0.5f) {
    // The count before the call proves that exactly one sound started, so back() below is the new
    // play and not an older one.
    const size_t before = device->sounds().size();
    SoundManager::Instance().PlayAudioWithPitch(id, defaultPitch, pitchIncrease, maxPitch, timeToReset);
    // Throws because gtest's ASSERT macros cannot be used in a function that returns a value;
    // gtest reports the exception as a failure of the running test.
    if (device->sounds().size() != before + 1) throw std::logic_error("no sound started for " + id);
    return device->sounds().back().pitch;
  }
  // The manager's live list in order of first play, not a copy. A Ref in it tests false once its
  // object is gone.
  std::vector<Ref<SoundPitchUpdator>>& Entries() { return SoundManager::Instance().soundPitchUpdators; }
};

TEST(SoundManager, RepeatedPlaysOfOneIdClimbInPitchAndFallBackToOneAfterAPause) {
  struct Play {
    int framesBefore;  // at 60 frames a second
    float pitch;
  };
  SoundFixture f;
  // The pause is counted from the last play, not the first: the first five plays span 65 frames,
  // over a second, yet keep climbing because the longest gap is 29 frames, 0.48 s. Gaps of 36 and
  // 40 frames, 0.6 s and more, start again at 1. A gap of 0 shows that plays within one frame
  // climb too.
  const Play plays[] = {{0, 1.00f},  {6, 1.05f}, {6, 1.10f},  {24, 1.15f}, {29, 1.20f},  // each within 0.5 s
                        {36, 1.00f}, {1, 1.05f}, {40, 1.00f}, {0, 1.05f},  {0, 1.10f}};
  int index = 0;
  for (const Play& play : plays) {
    f.Step(play.framesBefore);
    EXPECT_NEAR(f.PlayPitched("Pop"), play.pitch, kPitchTolerance) << "play " << index++;
  }
  // All ten plays shared one entry; neither the climb nor the fall-back adds another.
  ASSERT_EQ(f.Entries().size(), 1u);
}

TEST(SoundManager, EachIdGetsItsOwnEntryOnAnObjectThatSurvivesSceneChanges) {
  SoundFixture f;
  DontDestroyOnLoad(SoundManager::Instance().gameObject());  // as the world scene outlives levels
  f.PlayPitched("Pop");
  f.PlayPitched("Coin");
  f.PlayPitched("Pop");
  // Second play of "Coin": two plays of "Pop" came before it, yet it is one step up, not three.
  EXPECT_NEAR(f.PlayPitched("Coin"), 1.05f, kPitchTolerance);
  ASSERT_EQ(f.Entries().size(), 2u);
  for (const auto& [index, id] : {std::pair<size_t, const char*>{0, "Pop"}, {1, "Coin"}}) {
    const SoundPitchUpdator& entry = *f.Entries()[index];
    EXPECT_EQ(entry.audioId, id);
    EXPECT_EQ(entry.name(), std::string(id) + "UPDATOR");
    EXPECT_EQ(entry.gameObject().scene().name(), "DontDestroyOnLoad");
  }

  f.engine.scenes().AddToBuild("Next", [](Scene) {});
  f.engine.scenes().LoadSceneAsync("Next");
  // Costs 1/60 s, far less than the 0.5 s pause, so the surviving entry has to carry on at its
  // third step, 1.10.
  f.Step();
  ASSERT_TRUE(f.Entries()[0]);
  EXPECT_NEAR(f.PlayPitched("Pop"), 1.10f, kPitchTolerance);  // within 0.5 s of the last Pop
  EXPECT_EQ(f.Entries().size(), 2u);
}

TEST(SoundManager, IdsCompareExactlyAndTheFirstPlaySettingsOfAnIdStay) {
  SoundFixture f;
  f.engine.Service<Audio>().AddSounds({Sound("pop", "pop.wav")});
  // Sets the values the "Pop" entry keeps: step 0.1, maximum 2, pause 2 s.
  EXPECT_NEAR(f.PlayPitched("Pop", 1, 0.1f, 2, 2), 1.0f, kPitchTolerance);
  EXPECT_NEAR(f.PlayPitched("pop", 1, 0.2f), 1.0f, kPitchTolerance);
  f.Step(60);  // one second: within the two seconds "Pop" first asked for
  // The new arguments are ignored. A step of 0.2 would make the second of these plays 1.3 instead
  // of 1.2, and a start of 1.5 never shows.
  EXPECT_NEAR(f.PlayPitched("Pop", 1.5f, 0.2f, 3, 0.1f), 1.1f, kPitchTolerance);
  EXPECT_NEAR(f.PlayPitched("Pop", 1.5f, 0.2f, 3, 0.1f), 1.2f, kPitchTolerance);
  // "pop" kept the default pause of 0.5 s, so the 60 frames reset it; otherwise its own step would
  // give 1.2.
  EXPECT_NEAR(f.PlayPitched("pop"), 1.0f, kPitchTolerance);  // its own pause ran out
  ASSERT_EQ(f.Entries().size(), 2u);
  const SoundPitchUpdator& entry = *f.Entries()[0];
  EXPECT_FLOAT_EQ(entry.pitchIncrease, 0.1f);
  EXPECT_FLOAT_EQ(entry.timeToReset, 2);
  EXPECT_FLOAT_EQ(entry.maxPitch, 2);
}

TEST(SoundPitchUpdator, ThePitchRisesByItsStepUpToMaxPitchAndFallsBackToExactlyOne) {
  struct Case {
    const char* what;
    float defaultPitch, pitchIncrease, maxPitch;
    // The last element is the play after the pause; the ones before it are played without a frame
    // between them.
    std::vector<float> pitches;  // of plays in quick succession, then one after a pause
  };
  // In the third case 1.8 + 0.4 would be 2.2 and is held at 2. The second falls back to 1 and not
  // to its own first pitch of 0.8, and the fourth is held at 2.5, above its maximum, until the
  // pause.
  const Case cases[] = {
      {"defaults", 1, 0.05f, 2, {1, 1.05f, 1.1f, 1}},
      {"a low first pitch falls back to 1", 0.8f, 0.05f, 2, {0.8f, 0.85f, 0.9f, 1}},
      {"the rise stops at maxPitch", 1, 0.4f, 2, {1, 1.4f, 1.8f, 2, 2, 1}},
      {"a first pitch above maxPitch is held", 2.5f, 0.1f, 2, {2.5f, 2.5f, 1}},
      {"a falling step is not capped", 1, -0.1f, 2, {1, 0.9f, 0.8f, 1}},
  };
  for (const Case& c : cases) {
    SoundFixture f;
    // Written as i + 1 < size to leave out the last element, which belongs to the play after the
    // pause.
    for (size_t i = 0; i + 1 < c.pitches.size(); ++i)
      EXPECT_NEAR(f.PlayPitched("Pop", c.defaultPitch, c.pitchIncrease, c.maxPitch), c.pitches[i],
                  kPitchTolerance)
          << c.what << ", play " << i;
    // 36 frames are 0.6 s, just past the default pause of 0.5 s.
    f.Step(36);
    EXPECT_NEAR(f.PlayPitched("Pop"), c.pitches.back(), kPitchTolerance) << c.what << ", after the pause";
  }
}

TEST(SoundPitchUpdator, WhileGameTimeStandsStillThePitchDoesNotFallBack) {
  SoundFixture f;
  f.PlayPitched("Pop");
  f.PlayPitched("Pop");
  f.engine.clock().timeScale = 0;
  // Two seconds of frames, four times the pause, but no game time.
  f.Step(120);
  EXPECT_NEAR(f.PlayPitched("Pop"), 1.10f, kPitchTolerance);
  f.engine.clock().timeScale = 1;
  // Counted from the play at 1.10, 0.6 s of running game time is enough for the fall-back.
  f.Step(36);
  EXPECT_NEAR(f.PlayPitched("Pop"), 1.0f, kPitchTolerance);
}

TEST(SoundManager, AnIdTheToolkitCannotPlayStillKeepsItsPitchTimeWithoutFailing) {
  SoundFixture f;
  LogCapture log;
  SoundManager& sounds = SoundManager::Instance();
  // Calls the manager directly, since PlayPitched throws when no sound starts.
  for (int i = 0; i < 3; ++i) sounds.PlayAudioWithPitch("Missing", 1, 0.05f, 2, 0.5f);
  EXPECT_TRUE(f.device->sounds().empty());
  // Three plays, one message: the missing id is reported once, not on each attempt.
  EXPECT_EQ(log.Count(spdlog::level::err, "there is no sound 'Missing'"), 1);
  EXPECT_EQ(log.ErrorCount(), 1);
  ASSERT_EQ(f.Entries().size(), 1u);
  // currentPitch is the pitch of the next play: 1 + 3 × 0.05.
  EXPECT_NEAR(f.Entries()[0]->currentPitch, 1.15f, kPitchTolerance);
}

TEST(SoundManager, AnEntryWhoseObjectWasDestroyedIsReplacedByAFreshOne) {
  SoundFixture f;
  f.PlayPitched("Pop");
  f.PlayPitched("Pop");
  Destroy(f.Entries()[0]->gameObject());
  // Lets the destruction take effect before the id is played again.
  f.Step();
  LogCapture log;
  // The climb went with the old entry; had it lasted, this third play would be at 1.10.
  EXPECT_NEAR(f.PlayPitched("Pop"), 1.0f, kPitchTolerance);
  EXPECT_EQ(log.ErrorCount(), 0);
  // The dead entry keeps its place at index 0 and the new one is appended, so the list holds two
  // for a single id.
  ASSERT_EQ(f.Entries().size(), 2u);
  EXPECT_TRUE(f.Entries()[1]);
}

TEST(SoundManager, PlayAudioAttachesTheSoundToTheTransformAndTouchesNoPitch) {
  SoundFixture f;
  GameObject& building = f.engine.CreateObject("Building");
  building.transform().SetPosition({6, 0, -2});
  SoundManager::Instance().PlayAudio("Coin", building.transform());
  ASSERT_EQ(f.device->sounds().size(), 1u);
  const RecordedSound& sound = f.device->sounds().back();
  EXPECT_EQ(sound.sound.id, "Coin");
  EXPECT_TRUE(sound.placement.positional);
  EXPECT_EQ(sound.placement.position, glm::vec3(6, 0, -2));
  EXPECT_FLOAT_EQ(sound.pitch, 1);
  // A plain play makes no pitch entry, so it cannot disturb a climb.
  EXPECT_TRUE(f.Entries().empty());
}

// What the world scene holds for sound and haptics.
constexpr const char* kWorldAudio = R"({
  "objects": [
    { "name": "Services", "components": [
        { "type": "SoundManager" },
        { "type": "VibrationManager", "fields": { "useVibration": true } } ] },
    { "name": "Audio", "components": [{ "type": "AudioController", "fields": { "sounds": [
        { "id": "Pop", "clip": "pop.wav", "volume": 0.8, "maxInstances": 3, "pitchSpread": 0.4 },
        { "id": "Coin", "clip": "coin.wav", "volume": 0.6, "maxInstances": 6 },
        { "id": "Click", "clip": "click.wav", "volume": 0.7, "maxInstances": 2 },
        { "id": "Hit", "clip": "hit.wav", "volume": 0.8, "pitchSpread": 1.5 },
        { "id": "Capture", "clip": "capture.wav", "volume": 0.8, "maxInstances": 2 },
        { "id": "Fight", "clip": "fight.wav", "volume": 0.9, "pitchSpread": 1.5 },
        { "id": "Whoosh", "clip": "whoosh.wav", "volume": 0.6, "maxInstances": 2 },
        { "id": "Victory", "clip": "victory.wav", "volume": 0.9, "maxInstances": 1 },
        { "id": "Fail", "clip": "fail.wav", "volume": 0.7, "maxInstances": 1 },
        { "id": "MusicMenu", "clip": "music-menu.wav", "volume": 0.4, "loop": true, "maxInstances": 2, "bus": "Music" },
        { "id": "MusicPlay", "clip": "music-play.wav", "volume": 0.38, "loop": true, "maxInstances": 2, "bus": "Music" },
        { "id": "StingVictory", "clip": "sting-victory.wav", "volume": 0.5, "maxInstances": 1, "bus": "Music" },
        { "id": "StingFail", "clip": "sting-fail.wav", "volume": 0.45, "maxInstances": 1, "bus": "Music" } ] } }] },
    { "name": "Main Camera", "tag": "MainCamera", "components": [{ "type": "AudioListener" }] }
  ]
})";

TEST(WorldAudio, TheWorldSceneConfigurationLoadsAndEverySoundHasAPlayableClip) {
  // The scene text names its components by type, so the types are registered before it is loaded.
  RegisterEngineTypes();
  RegisterAudioTypes();
  RegisterAudioEffectsTypes();
  Engine engine;
  SetContent(engine, std::make_unique<ContentLibrary>(engine, "content"));
  LogCapture log;
  LoadSceneText(engine, ContentOf(engine), "World", kWorldAudio, "World.json");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(log.ErrorCount(), 0);
  // Both come from the scene's one "Services" object, so Instance() found the loaded components
  // and did not make new ones.
  EXPECT_EQ(&SoundManager::Instance().gameObject(), &VibrationManager::Instance().gameObject());
  EXPECT_TRUE(VibrationManager::Instance().useVibration);

  const auto* controller = engine.FindFirst<AudioController>();
  ASSERT_TRUE(controller);
  for (const SoundDefinition& sound : controller->sounds) {
    // Looks for the file itself, relative to the working directory; the next line then asks the
    // audio service to play the id.
    EXPECT_TRUE(std::filesystem::is_regular_file("content/sounds/" + sound.clip)) << sound.clip;
    EXPECT_FALSE(engine.Service<Audio>().Play(sound.id).IsEmpty()) << sound.id;
  }
}

}  // namespace
}  // namespace vantle::testing
