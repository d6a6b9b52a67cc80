// The game's flow between the menu, play, victory and failure, on the shipped world scene.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "economy/LevelReward.h"
#include "flow/GameManager.h"
#include "flow/VantlePlayer.h"
#include "gameplay/Player.h"
#include "platform/content/ContentLibrary.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

using Status = ProgressionStatus;

// Counts the calls of the player's notifications and notes which screen showed at each.
class PlayerWatcher : public Component {
 public:
  void OnReset() { ++resets; }
  // Reads the current screen inside the call itself, which is the only moment that can tell
  // whether the failure screen came before the notification.
  void OnDie() {
    ++deaths;
    const VantleController* controller = VantleController::Current();
    failureShownAtDeath = controller && dynamic_cast<FailedScreen*>(controller->currentScreen.Get());
  }
  int resets = 0;
  int deaths = 0;
  bool failureShownAtDeath = false;
};

// Counts only from the moment it is called, so tests call it after play has begun. The watcher is
// kept across scene loads, because otherwise it would go with the level and miss the resets that
// follow.
PlayerWatcher& Watch(Engine& engine) {
  auto& watcher = engine.CreateObject("Watcher").AddComponent<PlayerWatcher>();
  engine.DontDestroyOnLoad(watcher.gameObject());
  VantlePlayer::Instance().onReset.Register(watcher, &PlayerWatcher::OnReset);
  VantlePlayer::Instance().onDie.Register(watcher, &PlayerWatcher::OnDie);
  return watcher;
}

TEST(GameFlow, StartUpShowsTheMenuOverTheLevelOfTheCounter) {
  GameFixture game;
  game.ReachMenu();
  VantleController& controller = game.Controller();
  ASSERT_EQ(controller.allScreens.size(), 4u);  // the three switched off at start included
  EXPECT_NE(dynamic_cast<MenuScreen*>(controller.allScreens[0].Get()), nullptr);
  EXPECT_EQ(game.ActiveScene(), "Level-1");
  EXPECT_EQ(game.MenuCaption(), "LEVEL 1");
  EXPECT_EQ(GameManager::Instance().currentGameState, GameState::MENU);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  // The in-game screen starts switched on, so leaders find it, and fades out behind the menu.
  EXPECT_FALSE(InGameScreen::instance.IsEmpty());
  // The menu is already current while the in-game screen is still fading, so its object is
  // switched off only some frames later.
  game.Step(7);
  EXPECT_FALSE(InGameScreen::instance->gameObject().activeSelf());
  // Reaching the menu records nothing; the first event belongs to the start of play.
  EXPECT_TRUE(game.Progression().empty());
}

TEST(GameFlow, AStartShowsPlayOnceAndSendsOneStartEventWhateverTheInputsDo) {
  struct Case {
    const char* name;
    bool tap;         // a press off the controls in the first frame
    glm::vec2 stick;  // held for the whole fade-out and beyond
    int frames;
  };
  // The last case meets three ways to start at once, a tap and both axes past the threshold, and
  // holds the stick for 20 frames while the menu fades out; still one start may come of it.
  for (const Case& c : {Case{"a stick push", false, {0, 1}, 1}, Case{"a sideways push", false, {-1, 0}, 1},
                        Case{"a tap and both axes held", true, {0.8f, 0.8f}, 20}}) {
    SCOPED_TRACE(c.name);
    GameFixture game;
    game.ReachMenu();
    if (c.tap) Input::OnPointerDown(0, {270, 480});
    game.PushStick(c.stick, c.frames);
    EXPECT_TRUE(game.Showing<InGameScreen>());
    EXPECT_EQ(GameManager::Instance().currentGameState, GameState::INGAME);
    EXPECT_EQ(VantlePlayer::Instance().currentPlayerState, VantlePlayer::PlayerState::Alive);
    // The event carries the counter, which begins at 0, and not the caption's "LEVEL 1".
    EXPECT_EQ(game.Progression(), (std::vector<ProgressionEvent>{{Status::Start, "0"}}));
    game.Step(10);
    EXPECT_FALSE(MenuScreen::instance->gameObject().activeSelf());  // faded out
  }
}

TEST(GameFlow, TheMenuStartsOnlyOnAPressOffTheControlsOrAStickPastItsThreshold) {
  struct Case {
    const char* name;
    bool tapOnCoinCounter;
    glm::vec2 stick;
    bool starts;
  };
  // The threshold is strict and applies to each axis in both directions: 0.2 does not start play,
  // 0.21 does, and so does -0.21 sideways.
  for (const Case& c : {Case{"a tap on the coin counter", true, {0, 0}, false},
                        Case{"vertical at exactly 0.2", false, {0, 0.2f}, false},
                        Case{"horizontal at exactly -0.2", false, {-0.2f, 0}, false},
                        Case{"vertical at 0.21", false, {0, 0.21f}, true},
                        Case{"horizontal at -0.21", false, {-0.21f, 0}, true}}) {
    SCOPED_TRACE(c.name);
    GameFixture game;
    game.ReachMenu();
    // The counter's panel catches the pointer: top right of the 540x960 default screen.
    if (c.tapOnCoinCounter) Input::OnPointerDown(0, {480, 930});
    game.PushStick(c.stick);
    EXPECT_EQ(game.Showing<InGameScreen>(), c.starts);
    // A start that did not happen must not leave an event behind either.
    EXPECT_EQ(game.Progression().size(), c.starts ? 1u : 0u);
  }
}

TEST(GameFlow, VictoryRecordsTheLevelPlayedThenMovesTheCounterOn) {
  GameFixture game;
  game.StartPlay();
  game.Controller().Victory();
  EXPECT_TRUE(game.Showing<VictoryScreen>());
  EXPECT_EQ(GameManager::Instance().currentGameState, GameState::VICTORY);
  // The event has to be sent before the counter moves: it names level 0, the one just played,
  // while the counter already reads 1 afterwards.
  EXPECT_EQ(game.Progression().back(), (ProgressionEvent{Status::Complete, "0"}));
  EXPECT_EQ(game.Level(), 1);
  // The new counter is stored at once, so it does not depend on a later save.
  EXPECT_EQ(Preferences::GetInt("Level"), 1);
  EXPECT_EQ(game.Haptics(), (std::vector<HapticKind>{HapticKind::Success}));
  EXPECT_EQ(VictoryScreen::instance->coinLabel->text, "+20");

  // Nothing guards a second victory: it records again and moves on again.
  game.Controller().Victory();
  EXPECT_EQ(game.Progression().back(), (ProgressionEvent{Status::Complete, "1"}));
  EXPECT_EQ(game.Level(), 2);
}

TEST(GameFlow, NoThanksReturnsToTheMenuWhichResetsThePlayerAndLoadsTheNextLevel) {
  GameFixture game;
  game.StartPlay();
  // Registered after play began, so the single reset counted below is the one caused by going back
  // to the menu.
  PlayerWatcher& watcher = Watch(game.engine);
  game.Controller().Victory();
  game.Click("Victory Screen/Content/No Thanks Button");
  EXPECT_TRUE(game.Showing<MenuScreen>());
  EXPECT_EQ(GameManager::Instance().currentGameState, GameState::MENU);
  EXPECT_EQ(game.MenuCaption(), "LEVEL 2");
  EXPECT_EQ(watcher.resets, 1);
  // The caption and the reset follow the click at once, but the scene change needs a frame to take
  // effect.
  game.Step();
  EXPECT_EQ(game.ActiveScene(), "Level-2");
  // A default Scene stands for no scene found, so the old level is really unloaded and not just
  // inactive.
  EXPECT_EQ(game.engine.scenes().GetSceneByName("Level-1"), Scene());
  // 225 is the balance before the victory, so the 20 coins on offer were not added.
  EXPECT_EQ(game.Coins(), 225);  // leaving without the reward pays nothing
}

TEST(GameFlow, TheVictoryRewardIsTwentyCoinsWhateverTheButtonAsksFor) {
  // The amount passed in has no influence: 0, 20 and 80 all lead from 225 to 245.
  for (int asked : {0, 20, 80}) {
    SCOPED_TRACE(asked);
    GameFixture game;
    game.StartPlay();
    game.Controller().Victory();
    VictoryScreen::instance->EarnCoinsFromVictory(asked);
    VictoryScreen::instance->EarnCoinsFromVictory(asked);  // one reward per showing
    // The balance is read two seconds later, after the coins have had time to arrive.
    game.Step(120);
    EXPECT_EQ(game.Coins(), 245);
  }
}

TEST(GameFlow, ARunLevelsMultiplierAndBonusMakeTheRewardShownAndPaidUntilTheNextStart) {
  struct Case {
    int multiplier, bonus;
    const char *shown, *breakdown;
    int paid;
  };
  // The multiplier applies to the base of 20 only and the bonus is added afterwards: 20 x 6 + 30
  // gives 150, not 300. A part that changes nothing is left out of the breakdown, so a plain level
  // shows none.
  for (const Case& c :
       {Case{1, 0, "+20", "", 20}, Case{3, 0, "+60", "20 x 3", 60}, Case{1, 30, "+50", "20 + 30 HOUSE", 50},
        Case{6, 30, "+150", "20 x 6 + 30 HOUSE", 150}}) {
    SCOPED_TRACE(c.shown);
    GameFixture game;
    game.StartPlay();
    // The multiplier and bonus are set after StartPlay, because a start puts the reward back to
    // plain and would wipe values set earlier.
    LevelReward& reward = LevelReward::Instance();
    reward.SetMultiplier(c.multiplier);
    reward.AddBonus(c.bonus);
    game.Controller().Victory();
    EXPECT_EQ(VictoryScreen::instance->coinLabel->text, c.shown);
    EXPECT_EQ(VictoryScreen::instance->breakdownLabel->text, c.breakdown);
    game.Click("Victory Screen/Content/Claim Button");
    game.Step(240);
    EXPECT_EQ(game.Coins(), 225 + c.paid) << "every coin of the reward lands";
    // Play is started again from the menu to show that the reward's extras last through the payout
    // and end with the next start.
    game.PushStick();
    ASSERT_TRUE(game.Showing<InGameScreen>());
    EXPECT_EQ(reward.Total(VictoryScreen::Reward), 20) << "a new start is a plain level again";
  }
}

TEST(GameFlow, DyingShowsTheFailureScreenBeforeTellingOnDie) {
  GameFixture game;
  game.StartPlay();
  PlayerWatcher& watcher = Watch(game.engine);
  VantlePlayer::Instance().Die();
  EXPECT_TRUE(game.Showing<FailedScreen>());
  EXPECT_EQ(GameManager::Instance().currentGameState, GameState::FAILED);
  EXPECT_EQ(VantlePlayer::Instance().currentPlayerState, VantlePlayer::PlayerState::Dead);
  EXPECT_EQ(watcher.deaths, 1);
  // Noted by the watcher during onDie; checking the screen only after Die returned could not tell
  // the order.
  EXPECT_TRUE(watcher.failureShownAtDeath);
  EXPECT_EQ(game.Progression().back(), (ProgressionEvent{Status::Fail, "0"}));
  EXPECT_EQ(game.Haptics(), (std::vector<HapticKind>{HapticKind::Failure}));
  // A failure leaves the counter alone, so the same level comes up again.
  EXPECT_EQ(game.Level(), 0);
}

TEST(GameFlow, RetryReloadsTheSameLevelAndPlaysOnFromIt) {
  GameFixture game;
  game.StartPlay();
  PlayerWatcher& watcher = Watch(game.engine);
  VantlePlayer::Instance().Die();
  // The scene's handle is kept because the name cannot tell a reload from no reload: both are
  // "Level-1", but the fresh copy has another handle.
  const Scene before = game.engine.scenes().GetSceneByName("Level-1");

  // Restart alone leaves the screen and the state alone.
  FailedScreen::instance->Restart();
  EXPECT_TRUE(game.Showing<FailedScreen>());
  EXPECT_EQ(GameManager::Instance().currentGameState, GameState::FAILED);
  EXPECT_EQ(watcher.resets, 1);
  game.Step();
  const Scene reloaded = game.engine.scenes().GetSceneByName("Level-1");
  EXPECT_NE(reloaded, Scene());
  EXPECT_NE(reloaded, before);
  EXPECT_EQ(game.ActiveScene(), "Level-1");

  // The retry button restarts and then starts play again.
  game.Click("Failed Screen/Content/Retry Button");
  // One reset came from the direct Restart above and the second from the button, which restarts
  // before it starts play.
  EXPECT_EQ(watcher.resets, 2);
  EXPECT_TRUE(game.Showing<InGameScreen>());
  EXPECT_EQ(GameManager::Instance().currentGameState, GameState::INGAME);
  EXPECT_EQ(VantlePlayer::Instance().currentPlayerState, VantlePlayer::PlayerState::Alive);
  EXPECT_EQ(game.Progression().back(), (ProgressionEvent{Status::Start, "0"}));
  game.Step();
  EXPECT_EQ(game.ActiveScene(), "Level-1");
}

// Every level's leaders listen to the world's in-game screen; those of the levels gone must
// not pile up in its list.
TEST(GameFlow, TheInGameScreenListensOnlyToTheLeadersOfTheLevelOnShow) {
  GameFixture game;
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    game.StartPlay();
    // Compares the listeners with the players alive now. A leader of an unloaded level left in the
    // list would make it too long from the second round on.
    EXPECT_EQ(InGameScreen::instance->onShow.size(), game.engine.FindAll<Player>().size());
    game.Controller().Victory();
    // Going back to the menu brings in the next level, over which StartPlay of the next round then
    // waits.
    game.Click("Victory Screen/Content/No Thanks Button");
  }
}

TEST(GameFlow, TheMenuCaptionShowsTheCounterPlusOne) {
  for (const auto& [stored, caption] : {std::pair{0, "LEVEL 1"}, std::pair{11, "LEVEL 12"}}) {
    GameFixture game;
    // Written after the engine is set up and before its first frame, so the stored counter is
    // there when the loading scene picks the level.
    Preferences::SetInt("Level", stored);
    game.ReachMenu();
    EXPECT_EQ(game.MenuCaption(), caption);
  }
}

TEST(GameFlow, ALevelSceneRunByItselfIgnoresVictoryFailureAndRestart) {
  // Set up by hand, since GameFixture loads the first scene of the build and so brings in the
  // controller that this test has to do without.
  Engine engine;
  RegisterTypes();
  SetContent(engine, std::make_unique<ContentLibrary>(engine, "content"));
  ASSERT_TRUE(ContentOf(engine).RegisterBuild(engine.scenes()).empty());
  engine.scenes().LoadSceneAsync("Level-1");
  engine.Frame(1.0 / 60);
  GameManager& manager = GameManager::Instance();
  // With no controller to show a menu, the level counts as being in play from its first frame.
  EXPECT_EQ(manager.currentGameState, GameState::INGAME);
  EXPECT_TRUE(VantleController::GameplayRunning());

  PlayerWatcher& watcher = Watch(engine);
  // None of these three calls may change the state, the counter or the events, because there are
  // no screens to lead through.
  manager.Victory();
  manager.Restart();
  VantlePlayer::Instance().Die();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(manager.currentGameState, GameState::INGAME);
  EXPECT_EQ(LevelManager::Instance().Level(), 0);
  EXPECT_TRUE(engine.Service<AnalyticsService>().events().empty());
  EXPECT_EQ(watcher.resets, 0);
  // Dying still happens to the player itself.
  EXPECT_EQ(VantlePlayer::Instance().currentPlayerState, VantlePlayer::PlayerState::Dead);
  EXPECT_EQ(watcher.deaths, 1);
}

}  // namespace
}  // namespace vantle::testing
