// The feedback bound to the moments of play in the shipped world scene: the player beaten,
// the last rival beaten, the interface's clicks and the coins landing, with and without the
// player's reduce-motion switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "effects/CameraShake.h"
#include "effects/EffectsController.h"
#include "effects/MomentFeedback.h"
#include "effects/MotionSettings.h"
#include "flow/VantlePlayer.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "gameplay/TeamColors.h"
#include "platform/audio/Audio.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

// Triggers moments of play directly, by calls on the game's own objects or clicks in its
// interface, and then reads what the player would hear, feel and see. Sounds come from a recording
// audio backend whose list covers the whole game so far, so expected counts include anything
// played since the start. Shakes are read as camera transforms away from their rest positions, and
// slow motion as the global time scale. The reduce-motion setting has to be stored before play
// starts, and the camera helpers need the world scene to be loaded.
struct FeedbackGame : GameFixture {
  explicit FeedbackGame(bool reduceMotion = false) {
    if (reduceMotion) Preferences::SetInt(MotionSettings::kSettingKey, 1);
    StartPlay();
  }
  const std::vector<RecordedSound>& Sounds() {
    // The cast is unchecked: it relies on the fixture's engine playing through a RecordingAudio
    // backend.
    return static_cast<RecordingAudio&>(engine.Service<Audio>().backend()).sounds();
  }
  // Pitches come in the order played, so the size doubles as the number of times a sound was
  // heard.
  std::vector<float> PitchesOf(const std::string& id) {
    std::vector<float> pitches;
    for (const RecordedSound& sound : Sounds())
      if (sound.sound.id == id) pitches.push_back(sound.pitch);
    return pitches;
  }
  Transform& Camera() { return *FindFirst<CameraShake>()->camTransform; }
  Transform& Shaker() { return *CameraShakeUI::Instance().camTransform; }
  // The comparison is exact, without a tolerance, so a finished shake must put both transforms
  // back on their rest positions and not merely near them.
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
    // Checked before any step, so the sound must start within the call to Die.
    EXPECT_EQ(game.PitchesOf("Fail").size(), 1u);
    int moved = 0;
    for (int i = 0; i < 20; ++i) {
      game.Step();
      if (!game.CameraAtRest()) ++moved;
    }
    // Full motion must displace a camera on each of the 20 frames, so the shake starts on the
    // first one and outlasts the twentieth. Reduced motion must not move either transform even
    // once.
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
    EXPECT_EQ(Time::timeScale() < 1, !reduceMotion);
    game.Controller().Fail();  // too late: the level is won
    const double start = Time::time();
    int frames = 0;
    // Starting from the scale left by WinLevel counts a drop made at once, before the first step.
    float slowest = Time::timeScale();
    while (!game.Showing<VictoryScreen>() && frames < 600) {
      game.Step();
      ++frames;
      slowest = std::min(slowest, Time::timeScale());
    }
    ASSERT_TRUE(game.Showing<VictoryScreen>());
    // The delay is measured in scaled time, so it is one second in both modes. Slow motion changes
    // only how many frames that second takes.
    EXPECT_NEAR(Time::time() - start, 1.0, 0.05);  // a second of game time
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The physics step is checked together with the scale, so a step altered for the slow motion
    // must be restored too.
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    if (reduceMotion) {
      EXPECT_EQ(slowest, 1.0f);
      // One second at sixty frames a second is 60 frames, with one more allowed for rounding.
      EXPECT_LE(frames, 61);
    } else {
      EXPECT_LT(slowest, 0.3f);
      EXPECT_GT(frames, 75);  // slowed, the second lasts longer
    }
    EXPECT_TRUE(game.PitchesOf("Fail").empty());
  }
}

TEST(MomentFeedback,
     HitsOnABuildingSoundThereAndTakenByThePlayerItBurstsInItsColourWithAShakeSoundAndHaptic) {
  FeedbackGame game;
  game.Step();
  MyPlayer& leader = *MyPlayer::instance;
  // The moment inside a capture: the last hit has emptied the building and given it the
  // leader's colour, and the building is not yet handed over.
  Building* taken = nullptr;
  // The loop does not stop at the first match, so the last neutral building in the list is the one
  // used.
  for (const Ref<Building>& entry : AiManager::Instance().buildings)
    if (entry->currentColor == Colors::NEUTRAL) taken = entry.Get();
  ASSERT_NE(taken, nullptr);
  Soldier* stationed = nullptr;
  // The attacker is borrowed from a building the leader already owns, which must have soldiers
  // stationed for there to be one.
  for (const Ref<Building>& entry : AiManager::Instance().buildings)
    if (entry->currentColor == leader.currentColor && !entry->instantiatedPrefab.empty())
      stationed = entry->instantiatedPrefab.front().Get();
  ASSERT_NE(stationed, nullptr);
  taken->ConquerBuilding(*stationed);  // a hit, not yet the last
  ASSERT_EQ(game.PitchesOf("Hit").size(), 1u);
  EXPECT_EQ(game.Sounds().back().placement.position, taken->transform().position());

  taken->currentColor = leader.currentColor;
  taken->currentHealth = 0;
  // Earlier play may already have caused haptics, so the check is for exactly one more than this
  // count.
  const size_t hapticsBefore = game.Haptics().size();
  // The event carries no building, so the feedback has to single out the one prepared above. No
  // step follows, which means that sound, haptic, shake and burst must all come from within this
  // call.
  leader.onGetBuilding.Call();

  ASSERT_EQ(game.Haptics().size(), hapticsBefore + 1);
  EXPECT_EQ(game.Haptics().back(), HapticKind::MediumImpact);
  ASSERT_EQ(game.PitchesOf("Capture").size(), 1u);
  EXPECT_TRUE(game.Sounds().back().placement.positional);
  EXPECT_TRUE(CameraShakeUI::Instance().shaking());
  const ParticleSystem& burst = *EffectsController::Instance().ps;
  EXPECT_EQ(burst.startColor, ColorEntry(TeamColors().TextConfig, leader.currentColor));
  // The height is read from the component, so retuning it in the scene does not break the test.
  const glm::vec3 over =
      taken->transform().position() + glm::vec3(0, FindFirst<MomentFeedback>()->burstHeight, 0);
  EXPECT_LT(glm::distance(burst.transform().position(), over), 1e-4f);
  // No frame has passed since the burst, so no particle can have expired and the count is exact.
  EXPECT_EQ(burst.particles().size(), size_t(EffectsController::ExplosionParticles));
}

TEST(MomentFeedback, APopupOverTheVictorysSlowMotionPausesItAndTheEaseGoesOnOnceItCloses) {
  FeedbackGame game;
  game.Controller().WinLevel();
  // Five frames put the popup in the middle of the ease, which lasts more than 75 frames when
  // undisturbed.
  game.Step(5);
  game.Click("InGame Screen/Content/Settings Button");
  game.Step(2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // 120 frames are two seconds of real time, twice the victory's delay. A countdown that ignored
  // the pause would have shown the victory screen by now.
  for (int i = 0; i < 120; ++i) {
    game.Step();
    ASSERT_EQ(Time::timeScale(), 0.0f) << "frame " << i;
  }
  EXPECT_FALSE(game.Showing<VictoryScreen>());
  game.Click("Popups/Settings Popup/Content/Card/Done Button");
  game.Step();
  // Above 0 the pause is over; below 1 the ease has resumed where it was held instead of jumping
  // to full speed.
  EXPECT_GT(Time::timeScale(), 0.0f);
  EXPECT_LT(Time::timeScale(), 1.0f);  // still easing
  EXPECT_TRUE(game.StepUntil([&] { return game.Showing<VictoryScreen>(); }));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(MomentFeedback, AFightSoundsOnceFromTheSoldierThatStartedIt) {
  FeedbackGame game;
  Soldier* own = nullptr;
  Soldier* neutral = nullptr;
  for (const Ref<Soldier>& entry : AiManager::Instance().soldiers) {
    Soldier* soldier = entry.Get();
    if (soldier->currentColor == Colors::NEUTRAL)
      neutral = soldier;
    else if (soldier->currentColor == MyPlayer::instance->currentColor)
      own = soldier;
  }
  ASSERT_TRUE(own && neutral);
  const glm::vec3 where = own->transform().position();  // the fight's first step moves it
  // Two soldiers enter the fight but one sound is expected, placed where the one that engaged
  // stood.
  own->EngageFight(*neutral);
  ASSERT_EQ(game.PitchesOf("Fight").size(), 1u);
  EXPECT_EQ(game.Sounds().back().placement.position, where);
}

TEST(MomentFeedback, ButtonsClickScreensWhooshAndCoinsLandingClimbInPitchWhileSpendingIsQuiet) {
  FeedbackGame game;
  EXPECT_EQ(game.PitchesOf("Whoosh").size(), 1u);  // the in-game screen; the first menu was quiet
  game.Click("InGame Screen/Content/Settings Button");
  EXPECT_EQ(game.PitchesOf("Click").size(), 1u);
  CoinManager& wallet = CoinManager::Instance();
  // The coins are earned one call at a time with no frame between them, and each raises the pitch
  // by 0.05: 1.0, 1.05, 1.1.
  for (int i = 0; i < 3; ++i) wallet.EarnCoins(1);
  wallet.SpendCoins(2);
  const std::vector<float> pitches = game.PitchesOf("Coin");
  // The count is still three after the spending above, which shows that SpendCoins played no coin
  // sound.
  ASSERT_EQ(pitches.size(), 3u);
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  EXPECT_FLOAT_EQ(pitches[1], 1.05f);
  EXPECT_FLOAT_EQ(pitches[2], 1.1f);
}

}  // namespace
}  // namespace vantle::testing
