// Level progress reported to analytics and to the social network.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "flow/GameFixture.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/VantlePlayer.h"
#include "platform/services/Analytics.h"
#include "platform/services/Social.h"
#include "services/AnalyticsManager.h"
#include "services/FacebookManager.h"
#include "services/GAInit.h"

namespace vantle::testing {
namespace {

// Runs the analytics and social managers against an engine whose services record each event, then
// compares those records with expected lists. Most of the setup is order: the engine exists first,
// a manager comes into being through Instance(), and a frame must pass before the social SDK has
// answered. Level results enter through AnalyticsManager, and a completion fans out to both
// services. The last tests change the setting, using the whole shipped scene or the SDK's own show
// and hide signals.
struct ServicesFixture {
  Engine engine;
  AnalyticsService& analytics = engine.Service<AnalyticsService>();
  SocialService& social = engine.Service<SocialService>();
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
};

TEST(Analytics, GAInitStartsTheServiceBeforeItsFirstFrame) {
  ServicesFixture f;
  CreateObject("ga").AddComponent<GAInit>();
  // Adding the component starts nothing by itself; the service comes up in the frame stepped next.
  EXPECT_FALSE(f.analytics.initialized());
  f.Step();
  EXPECT_TRUE(f.analytics.initialized());
}

TEST(Analytics, WinningTheFirstLevelSendsTheSocialEventThenTheCompletion) {
  ServicesFixture f;
  LevelManager::Instance();  // level 0
  FacebookManager::Instance();
  f.Step();  // the SDK answers on the main loop
  ASSERT_TRUE(f.social.IsInitialized());
  EXPECT_EQ(f.social.activations(), 1);
  EXPECT_TRUE(f.social.advertiserTracking());

  // The level is read at this call, so it must come before NextLevel(); the other order would
  // report level 1 for a win on level 0.
  AnalyticsManager::Instance().RegisterCompletion(LevelManager::Instance().Level());
  LevelManager::Instance().NextLevel();
  EXPECT_EQ(f.social.events(), (std::vector<AppEvent>{{"fb_mobile_level_achieved", {{"fb_level", 0}}}}));
  EXPECT_EQ(f.analytics.events(), (std::vector<ProgressionEvent>{{ProgressionStatus::Complete, "0"}}));
  EXPECT_EQ(LevelManager::Instance().Level(), 1);
}

TEST(Analytics, StartAndFailGoOnlyToAnalytics) {
  ServicesFixture f;
  FacebookManager::Instance();
  f.Step();
  AnalyticsManager::Instance().RegisterStart(4);
  AnalyticsManager::Instance().RegisterFail(4);
  EXPECT_EQ(f.analytics.events(),
            (std::vector<ProgressionEvent>{{ProgressionStatus::Start, "4"}, {ProgressionStatus::Fail, "4"}}));
  // The social SDK is up by now, so an empty list means start and fail are not forwarded, not that
  // the network was unready.
  EXPECT_TRUE(f.social.events().empty());
}

TEST(Analytics, AFailedSocialStartIsLoggedAndWinsStillReachAnalytics) {
  ServicesFixture f;
  // Arranged before the manager exists, because the answer arrives in the Step below; the log
  // capture must be alive by then too.
  f.social.SetInitWillFail(true);
  LogCapture log;
  FacebookManager::Instance();
  f.Step();
  EXPECT_TRUE(log.HasError("Failed to Initialize the Facebook SDK"));
  EXPECT_EQ(f.social.activations(), 0);
  AnalyticsManager::Instance().RegisterCompletion(0);
  EXPECT_TRUE(f.social.events().empty());
  EXPECT_EQ(f.analytics.events().size(), 1u);
}

// The shipped world scene: its services start with it and last across levels, so the first
// win reaches the social network and the app is reported active once per run.
TEST(Social, EveryWinOfTheShippedGameReachesTheSocialNetworkWhichStartsOnce) {
  GameFixture game;
  SocialService& social = game.engine.Service<SocialService>();
  // Holds the whole history, so a lost, repeated or misordered event fails: after the second win
  // it must read level 0, then level 1.
  std::vector<AppEvent> expected;
  for (int level = 0; level < 2; ++level) {
    game.StartPlay();
    game.Controller().Victory();
    expected.push_back({"fb_mobile_level_achieved", {{"fb_level", level}}});
    EXPECT_EQ(social.events(), expected);
    game.Click("Victory Screen/Content/No Thanks Button");
  }
  EXPECT_EQ(social.activations(), 1);
  for (const Component* service :
       std::initializer_list<const Component*>{&FacebookManager::Instance(), &AnalyticsManager::Instance()})
    EXPECT_EQ(service->gameObject().scene().name(), "World-1") << TypeRegistry::NameOf(*service);
  // Two levels have been played by now, so a count above one would mean a level change had added a
  // second copy.
  EXPECT_EQ(game.engine.FindAll<GameManager>().size(), 1u);
  EXPECT_EQ(game.engine.FindAll<VantlePlayer>().size(), 1u);
}

TEST(Social, HidingTheGameStopsGameTimeAndShowingRestoresExactlyOne) {
  ServicesFixture f;
  FacebookManager::Instance();
  f.Step();
  // An unusual scale tells the outcomes apart: showing the game sets 1 and does not bring back the
  // 0.3 in force before hiding.
  Time::SetTimeScale(0.3f);
  f.social.SimulateGameShown(false);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  f.social.SimulateGameShown(true);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(Social, AManagerMadeWhenTheSdkIsReadyActivatesAtOnce) {
  ServicesFixture f;
  FacebookManager& first = FacebookManager::Instance();
  f.Step();
  Destroy(first.gameObject());
  f.Step();
  // No Step follows, so the second activation has to happen inside this call; with the first
  // manager's one that makes 2.
  FacebookManager::Instance();
  EXPECT_EQ(f.social.activations(), 2);
}

}  // namespace
}  // namespace vantle::testing
