// The beaten leaders: the player's squashed on every defeat, a rival's fall seen and heard.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "feedback/LeaderFall.h"
#include "feedback/PlayFail.h"
#include "flow/GameFixture.h"
#include "flow/VantlePlayer.h"
#include "gameplay/EnemyAI.h"
#include "platform/audio/Audio.h"
#include "platform/motion/Tween.h"
#include "platform/objects/Engine.h"

namespace vantle::testing {
namespace {

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST(PlayFail, EveryDeathPlaysTheFailureAnimationAgain) {
  Engine engine;
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  };
  GameObject& leader = engine.CreateObject("Leader");
  auto& tween = leader.AddComponent<Tween>();
  tween.kind = TweenKind::Scale;
  tween.fromVector = glm::vec3(1);
  tween.toVector = {1.3f, 0.2f, 1.3f};
  tween.duration = 0.5f;
  leader.AddComponent<PlayFail>().fail = tween;
  step(1);
  EXPECT_FALSE(tween.IsPlaying());

  for (int death = 1; death <= 3; ++death) {
    SCOPED_TRACE(death);
    tween.GoTo(0);  // as a fresh attempt leaves it
    VantlePlayer::Instance().Die();
    EXPECT_TRUE(tween.IsPlaying());
    step(31);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(Near(leader.transform().localScale(), tween.toVector));
  }
  // Once the leader is gone (its level unloaded), a death still reaches every other handler.
  Destroy(leader);
  step(1);
  VantlePlayer::Instance().Die();
  EXPECT_EQ(VantlePlayer::Instance().currentPlayerState, VantlePlayer::PlayerState::Dead);
}

// Degrees between the figure's up and the world's.
float Tilt(const Transform& figure) {
  const glm::vec3 up = figure.rotation() * glm::vec3(0, 1, 0);
  return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

TEST(LeaderFall, ABeatenRivalTipsOverOnceWithItsSoundAndLiesThereWhileItsFlagStandsUpright) {
  GameFixture game;
  game.StartPlay();
  game.Step();
  EnemyAI& rival = *FindFirst<EnemyAI>();
  const LeaderFall& fall = *rival.gameObject().GetComponent<LeaderFall>();
  Transform& figure = *fall.figure;
  auto falls = [&] {
    std::vector<RecordedSound> played;
    for (const RecordedSound& sound :
         static_cast<RecordingAudio&>(game.engine.Service<Audio>().backend()).sounds())
      if (sound.sound.id == fall.sound) played.push_back(sound);
    return played;
  };
  game.Step(30);
  EXPECT_TRUE(falls().empty());
  EXPECT_LT(Tilt(figure), 1.0f);

  rival.Lose();
  float last = 0;
  bool growing = true;
  for (int frame = 0; frame < 18; ++frame) {  // 0.3 s: still falling, not yet landed
    game.Step();
    growing = growing && Tilt(figure) >= last - 1e-3f;
    last = Tilt(figure);
  }
  EXPECT_TRUE(growing);
  EXPECT_GT(last, 40.0f);
  game.Step(120);
  EXPECT_NEAR(Tilt(figure), fall.angle, 0.5f);
  const auto played = falls();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_TRUE(played[0].placement.positional);
  EXPECT_LT(glm::distance(played[0].placement.position, rival.transform().position()), 1e-4f);
  // The white flag is not part of the fall.
  EXPECT_TRUE(rival.flag->gameObject().activeSelf());
  EXPECT_LT(Tilt(rival.flag->transform()), 1e-3f);
}

}  // namespace
}  // namespace vantle::testing
