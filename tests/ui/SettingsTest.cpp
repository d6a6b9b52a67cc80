// The settings views, the pause under a popup and the rewarded-video reward, in the shipped
// world scene: the in-game settings button, the menu's slide-out panel, the victory screen's
// video button in editor mode.
#include <gtest/gtest.h>

#include "economy/InterfacePosition.h"
#include "effects/MotionSettings.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "flow/GameFixture.h"
#include "platform/audio/Audio.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"
#include "services/AdManager.h"
#include "ui/PopupManager.h"
#include "ui/SettingsPopup.h"
#include "ui/SettingsWidget.h"

namespace vantle::testing {
namespace {

// Works the shipped scene as a player would, clicking buttons by their path in the object tree,
// then reads both what the views show and the state behind them: managers, stored preferences and
// the audio backend. Renaming or moving an object in the scene breaks the path that names it here.
// A queued popup opens in a later frame, so a Step separates the click that asks for it from the
// first use of its contents. Coin checks count from a starting balance of 225.
constexpr const char* kWidget = "Menu Screen/Content/Settings";

// Tests tell a switch's state by the name of its sprite; the icon has to be assigned, since it is
// read directly.
std::string Sprite(const Ref<Image>& icon) { return icon->sprite; }

TEST(Settings, APopupOverPlayStopsGameTimeAndCoinsInFlightUntilItCloses) {
  GameFixture game;
  game.StartPlay();
  CoinManager::Instance().EarnCoinFromPosition(5, glm::vec3(0), false);
  // Few enough frames that coins are still on their way when the popup opens, which the checks
  // below depend on.
  game.Step(3);
  const int coins = game.Coins();
  game.Click("InGame Screen/Content/Settings Button");
  game.Step();
  ASSERT_TRUE(SettingsPopup::instance->IsOpen());
  EXPECT_EQ(Time::timeScale(), 0.0f);

  Transform* coin = nullptr;  // one coin in the air
  for (Transform* child : game.Controller().transform().Find("Coin Feedback")->children())
    if (child->gameObject().activeSelf()) coin = child;
  // Without a coin in the air the check for stillness would have nothing to observe.
  ASSERT_NE(coin, nullptr);
  const glm::vec3 before = InterfacePosition::LocalPosition(*coin);
  const double gameTime = Time::time();
  // Frames go on running while the popup is open; only game time is held, so it can be compared
  // for exact equality afterwards.
  game.Step(60);
  EXPECT_EQ(InterfacePosition::LocalPosition(*coin), before) << "a coin slid while the game stood still";
  EXPECT_EQ(game.Coins(), coins);
  EXPECT_EQ(Time::time(), gameTime);

  // Pressed while the time scale is 0, so the popup has to take clicks without the help of game
  // time.
  game.Click("Popups/Settings Popup/Content/Card/Done Button");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The flights held up by the pause finish and the full 5 arrive, so none was lost with the popup
  // open.
  EXPECT_TRUE(game.StepUntil([&] { return game.Coins() == 225 + 5; }, 120));
}

TEST(Settings, TheMenuPanelSlidesOutAndBackAndItsSwitchesShowTheirState) {
  GameFixture game;
  game.ReachMenu();
  auto& widget = *game.Controller().transform().Find(kWidget)->gameObject().GetComponent<SettingsWidget>();
  const RectTransform& panel = *widget.tweenAnimator->GetComponent<RectTransform>();
  // A copy on purpose: panel is a reference to the live rectangle, which is about to slide.
  const glm::vec2 closed = panel.anchoredPosition;
  game.Click(std::string(kWidget) + "/Settings Button");
  game.Step(30);
  EXPECT_TRUE(widget.open);
  EXPECT_NE(panel.anchoredPosition, closed);
  EXPECT_TRUE(Showing<MenuScreen>()) << "a tap on the settings button starts no game";

  EXPECT_EQ(Sprite(widget.icons.vibrationIcon), "vibration-on");
  game.Click(std::string(kWidget) + "/Panel/Vibration Switch");
  EXPECT_FALSE(VibrationManager::Instance().useVibration);
  EXPECT_EQ(Sprite(widget.icons.vibrationIcon), "vibration-off");
  game.Click(std::string(kWidget) + "/Panel/Motion Switch");
  EXPECT_TRUE(MotionSettings::Instance().reduceMotion());
  EXPECT_EQ(Sprite(widget.icons.motionIcon), "motion-reduced");
  EXPECT_EQ(Preferences::GetInt("ReduceMotion"), 1);

  game.Click(std::string(kWidget) + "/Settings Button");
  // The slide needs to be over, because the panel is then compared with its closed position
  // exactly and not within a tolerance.
  game.Step(30);
  EXPECT_FALSE(widget.open);
  EXPECT_EQ(panel.anchoredPosition, closed);
}

TEST(Settings, TheSoundSwitchMutesTheDeviceAndBothViewsAgree) {
  GameFixture game;
  game.StartPlay();
  game.Click("InGame Screen/Content/Settings Button");
  game.Step();
  SettingsPopup& popup = *SettingsPopup::instance;
  EXPECT_EQ(Sprite(popup.icons.soundIcon), "sound-on");
  game.Click("Popups/Settings Popup/Content/Card/Sound Row");
  EXPECT_FALSE(SoundManager::Instance().soundOn());
  // Asks the device itself, beneath the manager's own flag. The cast relies on the fixture running
  // with a RecordingAudio backend.
  EXPECT_TRUE(static_cast<RecordingAudio&>(game.engine.Service<Audio>().backend()).muted());
  EXPECT_EQ(Sprite(popup.icons.soundIcon), "sound-off");
  // Sound is stored as 1 for on, so muting leaves 0, whereas ReduceMotion holds 1 when motion is
  // reduced.
  EXPECT_EQ(Preferences::GetInt("Sound"), 0);
  game.Click("Popups/Settings Popup/Content/Card/Vibration Row");
  EXPECT_EQ(Sprite(popup.icons.vibrationIcon), "vibration-off");
}

TEST(Settings, InEditorModeAWatchedVideoFlies80CoinsAndReturnsToTheMenu) {
  GameFixture game;
  // Videos are offered in editor mode alone, so it is switched on before play and the cool-down
  // begin to count.
  game.engine.SetEditor(true);
  game.StartPlay();
  game.Step(200);  // past the first cool-down
  game.Controller().Victory();
  ASSERT_TRUE(Showing<VictoryScreen>());
  Transform* videoButton = game.Controller().transform().Find("Victory Screen/Content/Video Button");
  ASSERT_NE(videoButton, nullptr);
  // The victory screen brings its video button up to date in a frame, so one has to pass before
  // the button is read.
  game.Step();
  EXPECT_TRUE(videoButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(game.Controller()
                  .transform()
                  .Find("Victory Screen/Content/Video Button/Watch")
                  ->gameObject()
                  .activeSelf());

  game.Click("Victory Screen/Content/Video Button");
  // The request only queues the popup; its Watched button can be clicked once the manager has
  // shown it.
  game.Step();
  game.Click("Popups/Rewarded Video Popup/Content/Card/Watched Button");
  game.Click("Popups/Rewarded Video Popup/Content/Card/Watched Button");  // twice, while it fades
  EXPECT_TRUE(Showing<MenuScreen>());
  EXPECT_TRUE(game.StepUntil([&] { return game.Coins() == 225 + VictoryScreen::VideoReward; }, 180));
  // StepUntil stops as soon as the sum is right, so by itself it would miss a second payout; these
  // further frames give one time to arrive.
  game.Step(60);
  EXPECT_EQ(game.Coins(), 225 + VictoryScreen::VideoReward);
}

TEST(Settings, OutsideEditorModeTheVictoryScreenOffersNoVideo) {
  GameFixture game;
  game.StartPlay();
  game.Controller().Victory();
  game.Step();
  // Reads the button's own switch, so the result does not depend on whether the screen around it
  // is visible.
  EXPECT_FALSE(
      game.Controller().transform().Find("Victory Screen/Content/Video Button")->gameObject().activeSelf());
}

}  // namespace
}  // namespace vantle::testing
