// The feedback bound to the moments of play in the shipped world scene: captures and losses
// of buildings, the player beaten, the last rival beaten, the interface's clicks and the coins
// landing, with and without the player's reduce-motion switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/CameraShake.h"
#include "effects/EffectsController.h"
#include "effects/MotionSettings.h"
#include "effects/TextManager.h"
#include "feedback/MomentFeedback.h"
#include "flow/GameFixture.h"
#include "flow/VantlePlayer.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "gameplay/TeamColors.h"
#include "platform/audio/Audio.h"
#include "platform/content/ContentLibrary.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

// Plays the shipped game and checks what its moments set off: sounds, haptics, floating texts,
// particles, camera shake and slowed game time. The constructor starts play, storing the
// reduce-motion setting first, so a test begins in a running level. Tests then cause a moment by a
// direct call, such as a death, a win or a hit on a building, or by a click, and step frames to
// see it unfold. The recorded sounds and haptics pile up during a game, so cases get a game of
// their own, and haptics and particles are compared with counts taken just before the moment.
struct FeedbackGame : GameFixture {
  explicit FeedbackGame(bool reduceMotion = false) {
    if (reduceMotion) Preferences::SetInt(MotionSettings::kSettingKey, 1);
    StartPlay();
  }
  const std::vector<RecordedSound>& Sounds() {
    // The cast is unchecked and holds only while the game's audio backend is a RecordingAudio.
    return static_cast<RecordingAudio&>(engine.Service<Audio>().backend()).sounds();
  }
  // One pitch per play in the order played, so its size also serves as the number of plays.
  std::vector<float> PitchesOf(const std::string& id) {
    std::vector<float> pitches;
    for (const RecordedSound& sound : Sounds())
      if (sound.sound.id == id) pitches.push_back(sound.pitch);
    return pitches;
  }
  Transform& Camera() { return *FindFirst<CameraShake>()->camTransform; }
  Transform& Shaker() { return *CameraShakeUI::Instance().camTransform; }
  // Two separate shakes move two transforms, and both must be back. The comparison is exact, so a
  // shake has to restore its rest position and not merely come close to it.
  bool CameraAtRest() {
    return Shaker().localPosition() == CameraShakeUI::Instance().restPosition() &&
           Camera().localPosition() == FindFirst<CameraShake>()->restPosition();
  }
};

TEST(MomentFeedback, ThePlayerBeatenShakesTheCameraHardUnlessMotionIsReducedAndAlwaysSounds) {
  for (const bool reduceMotion : {false, true}) {
    SCOPED_TRACE(reduceMotion ? "reduce motion" : "full motion");
    FeedbackGame game(reduceMotion);
    VantlePlayer::Instance().Die();
    // Checked before any frame is stepped: the sound starts within Die itself.
    EXPECT_EQ(game.PitchesOf("Fail").size(), 1u);
    int moved = 0;
    for (int i = 0; i < 20; ++i) {
      game.Step();
      if (!game.CameraAtRest()) ++moved;
    }
    // With full motion the camera is off its rest position in all 20 frames; with reduced motion
    // in none.
    EXPECT_EQ(moved, reduceMotion ? 0 : 20);
    game.Step(120);
    EXPECT_TRUE(game.CameraAtRest());
  }
}

TEST(MomentFeedback, TheLastRivalBeatenEasesTimeBackBeforeTheVictoryScreenUnlessMotionIsReduced) {
  for (const bool reduceMotion : {false, true}) {
    SCOPED_TRACE(reduceMotion ? "reduce motion" : "full motion");
    FeedbackGame game(reduceMotion);
    game.Controller().WinLevel();
    EXPECT_EQ(game.PitchesOf("Victory").size(), 1u);
    // Time slows within WinLevel, before the next frame.
    EXPECT_EQ(Time::timeScale() < 1, !reduceMotion);
    // The final check of this test, that no "Fail" sounded, shows that this call had no effect.
    game.Controller().Fail();  // too late: the level is won
    const double start = Time::time();
    int frames = 0;
    float slowest = Time::timeScale();
    // The frame limit keeps a victory screen that never comes from hanging the test; the ASSERT
    // after the loop then fails.
    while (!game.Showing<VictoryScreen>() && frames < 600) {
      game.Step();
      ++frames;
      slowest = std::min(slowest, Time::timeScale());
    }
    ASSERT_TRUE(game.Showing<VictoryScreen>());
    // The wait is measured in game time, so it is one second in both runs, while the number of
    // frames differs: about 60 at full speed, over 75 when slowed.
    EXPECT_NEAR(Time::time() - start, 1.0, 0.05);  // a second of game time
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    if (reduceMotion) {
      EXPECT_EQ(slowest, 1.0f);
      EXPECT_LE(frames, 61);
    } else {
      EXPECT_LT(slowest, 0.3f);
      EXPECT_GT(frames, 75);  // slowed, the second lasts longer
    }
    EXPECT_TRUE(game.PitchesOf("Fail").empty());
  }
}

// The floating texts showing `text`, as their tweens tint them.
std::vector<const TextPrefab*> ShownTexts(const std::string& text) {
  std::vector<const TextPrefab*> shown;
  // The pool keeps its texts after they fade, so a matching word is not enough: the tween must
  // still be playing. Entries whose object is gone are passed over.
  for (const Ref<TextPrefab>& entry : TextManager::Instance().pool->instantiatedPrefabs)
    if (const TextPrefab* prefab = entry.Get();
        prefab && prefab->tween->IsPlaying() && prefab->text->text == text)
      shown.push_back(prefab);
  return shown;
}

// Leaves out alpha, which is checked on its own where it matters.
bool SameHue(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Hits `building` with soldiers of `team` until it is theirs, as arrivals would.
void TakeFor(Building& building, Colors team) {
  // Makes a soldier from the template, so none of the level's own soldiers is recoloured or used
  // up.
  Soldier& soldier =
      *Instantiate(*ContentOf(Engine::Current()).Template("Soldier"), {0, 0, 30}, glm::quat(1, 0, 0, 0))
           .GetComponent<Soldier>();
  soldier.currentColor = team;
  // The limit ends the loop if the building never changes hands; the caller's checks then fail.
  for (int hit = 0; hit < 100 && building.currentColor != team; ++hit) building.ConquerBuilding(soldier);
  Destroy(soldier.gameObject());
}

// Every change of owner that concerns the player is played up once, in the taker's colour;
// one among rivals is left to the building's own animation.
TEST(MomentFeedback, ACaptureConcerningThePlayerFloatsItsWordBurstsShakesSoundsAndBuzzesOnce) {
  enum class Owner { Neutral, Player, Rival };
  struct Case {
    const char* name;
    Owner before;
    bool playerTakes;
    const char* text;  // nullptr: nothing said
    const char* sound;
    // Compared only when sound is set; in the last row, which expects no haptic, its value is not
    // used.
    HapticKind haptic;
    bool burstAndShake;
  };
  const Case cases[] = {
      {"the player takes a neutral building", Owner::Neutral, true, "CAPTURED!", "Capture",
       HapticKind::MediumImpact, true},
      {"the player takes a rival's", Owner::Rival, true, "CAPTURED!", "Capture", HapticKind::MediumImpact,
       true},
      {"a rival takes the player's", Owner::Player, false, "LOST!", "Lost", HapticKind::LightImpact, false},
      {"a rival takes a neutral one", Owner::Neutral, false, nullptr, nullptr, HapticKind::LightImpact,
       false},
  };
  // Each case gets a new game, because a capture changes the building's owner and adds to the
  // recorded sounds.
  for (const bool reduceMotion : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (reduceMotion ? ", reduce motion" : ""));
      FeedbackGame game(reduceMotion);
      game.Step();
      const Colors player = MyPlayer::instance->currentColor;
      const Colors rival = FindFirst<EnemyAI>()->currentColor;
      Building* building = nullptr;
      // Takes the last building that has the wanted owner; the ASSERT below catches a level
      // without one.
      for (const Ref<Building>& entry : AiManager::Instance().buildings) {
        const Colors owner = entry->currentColor;
        if ((c.before == Owner::Neutral && owner == Colors::NEUTRAL) ||
            (c.before == Owner::Player && owner == player) || (c.before == Owner::Rival && owner == rival))
          building = entry.Get();
      }
      ASSERT_NE(building, nullptr);
      const Colors taker = c.playerTakes ? player : rival;
      const ParticleSystem& burst = *EffectsController::Instance().ps;
      // Counted before the capture, as the checks below are on what it adds.
      const size_t particlesBefore = burst.particles().size();
      const size_t hapticsBefore = game.Haptics().size();
      // No frame is stepped between this and the checks below, so what they find was set off
      // within the hit that changed the owner.
      TakeFor(*building, taker);

      const Color color = ColorEntry(TeamColors().TextConfig, taker);
      // Looks for both words in every case, so a wrong word fails as well as a missing one.
      for (const char* word : {"CAPTURED!", "LOST!"}) {
        const auto shown = ShownTexts(word);
        if (c.text && std::string(word) == c.text) {
          ASSERT_EQ(shown.size(), 1u) << word;
          EXPECT_TRUE(SameHue(shown[0]->tween->fromColor, color));
          EXPECT_EQ(shown[0]->tween->fromColor.a, 1.0f);
          EXPECT_GT(shown[0]->transform().position().y, building->transform().position().y + 4);
        } else {
          EXPECT_TRUE(shown.empty()) << word;
        }
      }
      // Both sounds are counted for the same reason: the one not expected must have been played 0
      // times.
      for (const char* sound : {"Capture", "Lost"})
        EXPECT_EQ(game.PitchesOf(sound).size(), c.sound && std::string(sound) == c.sound ? 1u : 0u) << sound;
      if (c.sound) {
        // Exactly one more, however many hits the building took: the hits before the last do not
        // buzz.
        ASSERT_EQ(game.Haptics().size(), hapticsBefore + 1);
        EXPECT_EQ(game.Haptics().back(), c.haptic);
      } else {
        EXPECT_EQ(game.Haptics().size(), hapticsBefore);
      }
      // Reduce motion holds back the shake alone; the burst, word, sound and haptic are expected
      // in both runs.
      EXPECT_EQ(CameraShakeUI::Instance().shaking(), c.burstAndShake && !reduceMotion);
      if (c.burstAndShake) {
        ASSERT_EQ(burst.particles().size(), particlesBefore + EffectsController::ExplosionParticles);
        EXPECT_EQ(burst.startColor, color);
        // Reads the height from the component, so retuning burstHeight does not break the test.
        const glm::vec3 over =
            building->transform().position() + glm::vec3(0, FindFirst<MomentFeedback>()->burstHeight, 0);
        EXPECT_LT(glm::distance(burst.transform().position(), over), 1e-4f);
      } else {
        EXPECT_EQ(burst.particles().size(), particlesBefore);
      }
      // Nothing more follows from the same capture.
      game.Step(3);
      if (c.text) EXPECT_EQ(ShownTexts(c.text).size(), 1u);
      if (c.sound) EXPECT_EQ(game.PitchesOf(c.sound).size(), 1u);
    }
}

TEST(MomentFeedback, HitsOnABuildingSoundFromItAndARecruitsWordAfterACaptureIsWhiteAgain) {
  FeedbackGame game;
  game.Step();
  MyPlayer& leader = *MyPlayer::instance;
  Building* neutral = nullptr;
  for (const Ref<Building>& entry : AiManager::Instance().buildings)
    if (entry->currentColor == Colors::NEUTRAL) neutral = entry.Get();
  ASSERT_NE(neutral, nullptr);
  // Tints a pooled text in the player's colour, which the recruit's word must not inherit later.
  TakeFor(*neutral, leader.currentColor);
  for (const RecordedSound& sound : game.Sounds())
    if (sound.sound.id == "Hit") EXPECT_EQ(sound.placement.position, neutral->transform().position());
  // Without any "Hit" the loop above would check nothing and pass.
  ASSERT_FALSE(game.PitchesOf("Hit").empty());

  // The pool reuses its texts once they have faded.
  game.Step(90);
  Soldier* recruit = nullptr;
  for (const Ref<Soldier>& entry : AiManager::Instance().soldiers)
    if (entry->currentColor == Colors::NEUTRAL) recruit = entry.Get();
  ASSERT_NE(recruit, nullptr);
  recruit->SetPlayer(leader);
  const auto shown = ShownTexts("+1");
  ASSERT_EQ(shown.size(), 1u);
  // A reused text gets its colour set anew: white, not the capture's tint.
  EXPECT_EQ(shown[0]->tween->fromColor, Color::White());
}

TEST(MomentFeedback, APopupOverTheVictorysSlowMotionPausesItAndTheEaseGoesOnOnceItCloses) {
  FeedbackGame game;
  game.Controller().WinLevel();
  // Gets the ease under way, so the popup interrupts it part of the way through.
  game.Step(5);
  game.Click("InGame Screen/Content/Settings Button");
  game.Step(2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Two seconds of frames, twice the whole slow motion: an ease that kept writing the time scale
  // would lift it off 0 here. The ASSERT stops at the first such frame.
  for (int i = 0; i < 120; ++i) {
    game.Step();
    ASSERT_EQ(Time::timeScale(), 0.0f) << "frame " << i;
  }
  // The wait for the victory screen stands still as well, since it runs on game time.
  EXPECT_FALSE(game.Showing<VictoryScreen>());
  game.Click("Popups/Settings Popup/Content/Card/Done Button");
  game.Step();
  EXPECT_GT(Time::timeScale(), 0.0f);
  // Below 1 shows that closing the popup gave back the slowed scale and did not reset it to
  // normal.
  EXPECT_LT(Time::timeScale(), 1.0f);  // still easing
  EXPECT_TRUE(game.StepUntil([&] { return game.Showing<VictoryScreen>(); }));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(MomentFeedback, AFightSoundsOnceFromTheSoldierThatStartedIt) {
  FeedbackGame game;
  Soldier* own = nullptr;
  Soldier* neutral = nullptr;
  // Keeps the last neutral soldier and the last of the player's; which ones they are does not
  // matter.
  for (const Ref<Soldier>& entry : AiManager::Instance().soldiers) {
    Soldier* soldier = entry.Get();
    if (soldier->currentColor == Colors::NEUTRAL)
      neutral = soldier;
    else if (soldier->currentColor == MyPlayer::instance->currentColor)
      own = soldier;
  }
  ASSERT_TRUE(own && neutral);
  const glm::vec3 where = own->transform().position();  // the fight's first step moves it
  own->EngageFight(*neutral);
  ASSERT_EQ(game.PitchesOf("Fight").size(), 1u);
  // The fight's sound has to be the latest one recorded, at the place saved before the fight
  // began.
  EXPECT_EQ(game.Sounds().back().placement.position, where);
}

TEST(MomentFeedback, ButtonsClickScreensWhooshAndCoinsLandingClimbInPitchWhileSpendingIsQuiet) {
  FeedbackGame game;
  EXPECT_EQ(game.PitchesOf("Whoosh").size(), 1u);  // the in-game screen; the first menu was quiet
  game.Click("InGame Screen/Content/Settings Button");
  EXPECT_EQ(game.PitchesOf("Click").size(), 1u);
  CoinManager& wallet = CoinManager::Instance();
  // Three separate earnings with no frame between them, so the second and third fall within the
  // pitch's pause.
  for (int i = 0; i < 3; ++i) wallet.EarnCoins(1);
  // Spends coins just earned, so the wallet can pay; a sound for it would make a fourth pitch
  // below.
  wallet.SpendCoins(2);
  const std::vector<float> pitches = game.PitchesOf("Coin");
  ASSERT_EQ(pitches.size(), 3u);
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  EXPECT_FLOAT_EQ(pitches[1], 1.05f);
  EXPECT_FLOAT_EQ(pitches[2], 1.1f);
}

}  // namespace
}  // namespace vantle::testing
