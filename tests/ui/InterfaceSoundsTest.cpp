// Every control of the shipped interface sounds and taps: each button of every screen and
// popup, the settings switches of both views among them, plays the click when tapped and
// gives one light haptic while the vibration switch is on, none while it is off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/VibrationManager.h"
#include "flow/GameFixture.h"
#include "platform/audio/Audio.h"
#include "platform/interface/RectTransform.h"
#include "platform/store/Preferences.h"
#include "ui/AlertPopup.h"
#include "ui/InterfaceSounds.h"
#include "ui/QuitPopup.h"
#include "ui/RewardedVideoPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/UiPopup.h"

namespace vantle::testing {
namespace {

struct SoundsGame : GameFixture {
  explicit SoundsGame(bool vibration) {
    // The setting is stored before the menu is reached, and the test then checks that the manager
    // took it up.
    Preferences::SetInt(VibrationManager::kSettingKey, vibration ? 1 : 0);
    ReachMenu();
  }
  size_t Clicks() {
    // This counts from the start of the game, so a caller compares the numbers before and after a
    // tap. The cast is unchecked and needs the fixture's audio backend to be a RecordingAudio.
    size_t clicks = 0;
    for (const RecordedSound& sound :
         static_cast<RecordingAudio&>(engine.Service<Audio>().backend()).sounds())
      if (sound.sound.id == "Click") ++clicks;
    return clicks;
  }
  // Queues `popup` and waits until it takes taps.
  void Open(UiPopup& popup) {
    popup.AddPopup();
    // A failed wait leaves only this method. The walk goes on, and its own checks on the button
    // follow.
    ASSERT_TRUE(StepUntil([&] { return popup.IsOpen(); }));
    Step(20);
  }
};

// One tap in a walk through the game: what brings its button up, then the button.
struct Tap {
  const char* path;
  // An empty function means that the button is already up after the tap before it.
  std::function<void(SoundsGame&)> before;
};

// The order matters, because each entry starts from the screen the previous tap left behind. The
// list is built once and serves both runs; its functions capture nothing, so no state passes from
// one game to the next.
const std::vector<Tap>& Walk() {
  const auto settle = [](SoundsGame& game) { game.Step(20); };
  // Close has just shut the popup, so it is opened again to reach Done, the other way out. This
  // extra tap comes before the counts are taken and is not part of them.
  const auto openSettings = [](SoundsGame& game) {
    game.Click("InGame Screen/Content/Settings Button");
    game.Step(20);
  };
  // Each switch is listed twice in a row, so the second tap undoes the first and the settings end
  // as they began.
  static const std::vector<Tap> walk = {
      {"Menu Screen/Content/Settings/Settings Button", {}},  // the panel slides out
      {"Menu Screen/Content/Settings/Panel/Vibration Switch", settle},
      {"Menu Screen/Content/Settings/Panel/Vibration Switch", {}},
      {"Menu Screen/Content/Settings/Panel/Sound Switch", {}},
      {"Menu Screen/Content/Settings/Panel/Sound Switch", {}},
      {"Menu Screen/Content/Settings/Panel/Motion Switch", {}},
      {"Menu Screen/Content/Settings/Panel/Motion Switch", {}},
      {"Menu Screen/Content/Settings/Settings Button", {}},  // and back
      {"Menu Screen/Content/Upgrades Button", settle},
      {"Menu Screen/Content/Upgrades/Card/Row 1/Buy", settle},
      {"Menu Screen/Content/Upgrades/Card/Close", {}},
      {"Popups/Quit Popup/Content/Card/No Button",
       [](SoundsGame& game) {
         game.Step(30);
         game.Open(*QuitPopup::instance);
       }},
      {"Popups/Quit Popup/Content/Card/Close", [](SoundsGame& game) { game.Open(*QuitPopup::instance); }},
      {"Popups/Alert Popup/Content/Card/OK Button",
       [](SoundsGame& game) { game.Open(*AlertPopup::instance); }},
      {"Popups/Alert Popup/Content/Card/Close", [](SoundsGame& game) { game.Open(*AlertPopup::instance); }},
      {"Popups/Rewarded Video Popup/Content/Card/Skip Button",
       [](SoundsGame& game) { game.Open(*RewardedVideoPopup::instance); }},
      {"Popups/Rewarded Video Popup/Content/Card/Close",
       [](SoundsGame& game) { game.Open(*RewardedVideoPopup::instance); }},
      {"InGame Screen/Content/Settings Button",
       [](SoundsGame& game) {
         game.Step(30);
         // Pushing the stick starts play, which brings up the in-game screen with its own settings
         // button.
         game.PushStick();
         game.Step(20);
       }},
      {"Popups/Settings Popup/Content/Card/Vibration Row", settle},
      {"Popups/Settings Popup/Content/Card/Vibration Row", {}},
      {"Popups/Settings Popup/Content/Card/Sound Row", {}},
      {"Popups/Settings Popup/Content/Card/Sound Row", {}},
      {"Popups/Settings Popup/Content/Card/Motion Row", {}},
      {"Popups/Settings Popup/Content/Card/Motion Row", {}},
      {"Popups/Settings Popup/Content/Card/Close", {}},
      {"Popups/Settings Popup/Content/Card/Done Button", openSettings},
      {"Failed Screen/Content/Retry Button",
       [](SoundsGame& game) {
         game.Step(20);
         game.Controller().Fail();
         ASSERT_TRUE(game.StepUntil([&] { return game.Showing<FailedScreen>(); }));
         game.Step(30);
       }},
      {"Victory Screen/Content/Claim Button",
       [](SoundsGame& game) {
         // The retry from the previous entry has to bring the in-game screen back before the level
         // can be won.
         ASSERT_TRUE(game.StepUntil([&] { return game.Showing<InGameScreen>(); }));
         game.Step(20);
         game.Controller().Victory();
         game.Step(30);
       }},
  };
  return walk;
}

TEST(InterfaceSounds, EveryButtonOfEveryScreenAndPopupClicksAndTapsOnlyWhileVibrationIsOn) {
  for (const bool vibration : {true, false}) {
    SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
    SoundsGame game(vibration);
    ASSERT_EQ(VibrationManager::Instance().useVibration, vibration);
    for (const Tap& tap : Walk()) {
      SCOPED_TRACE(tap.path);
      // Calling an empty std::function would throw, so entries without a preparation skip it.
      if (tap.before) tap.before(game);
      Transform* button = game.Controller().transform().Find(tap.path);
      ASSERT_NE(button, nullptr);
      // Find succeeding shows only that the button exists; it could still sit on a hidden screen.
      ASSERT_TRUE(button->gameObject().activeInHierarchy()) << "not on screen";
      // Both counts are taken after the preparation, so clicks and haptics it caused are left out.
      const size_t clicks = game.Clicks();
      const size_t haptics = game.Haptics().size();
      game.Click(tap.path);
      EXPECT_EQ(game.Clicks(), clicks + 1);
      // The vibration switch taps once it is on: a tap that turns it on buzzes, one that turns
      // it off does not.
      const std::vector<HapticKind> played(game.Haptics().begin() + static_cast<long>(haptics),
                                           game.Haptics().end());
      // The switch is read after the tap. Starting with vibration on, the first tap on its switch
      // turns it off and expects no haptic, and the second turns it on and expects one. Starting
      // with it off, the two results swap.
      if (VibrationManager::Instance().useVibration)
        EXPECT_EQ(played, std::vector<HapticKind>{HapticKind::LightImpact});
      else
        EXPECT_TRUE(played.empty()) << played.size() << " haptics";
      game.Step();
    }
    EXPECT_EQ(VibrationManager::Instance().useVibration, vibration);  // every switch went back
  }
}

TEST(InterfaceSounds, AButtonThatCameLaterClicksOnceAndACopyOfAWiredOneDoesNotClickTwice) {
  SoundsGame game(true);
  Transform& root = game.Controller().transform();
  GameObject& late = game.engine.CreateObject("Late Button");
  late.transform().SetParent(&root, false);
  late.AddComponent<RectTransform>();
  Button& button = late.AddComponent<Button>();
  // The button was made after the menu was up, so it gets this many frames to be found and given
  // its click.
  game.Step(InterfaceSounds::kWireFrames);
  // The copy has to come after the original is wired. Copied earlier, it could not bring any
  // wiring along, and the double click this test looks for could not occur.
  GameObject& copy = game.engine.Instantiate(late, &root);
  // The same wait again gives the copy its own chance to be wired, which is when a second click
  // could be added.
  game.Step(InterfaceSounds::kWireFrames);
  for (Button* each : {&button, copy.GetComponent<Button>()}) {
    const size_t clicks = game.Clicks();
    // The click goes straight to the component, so neither button has to be found by its path.
    each->Click();
    EXPECT_EQ(game.Clicks(), clicks + 1);
  }
}

}  // namespace
}  // namespace vantle::testing
