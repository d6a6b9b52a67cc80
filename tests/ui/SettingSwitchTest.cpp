// The switches of both settings views in the shipped world scene, tapped through the pointer:
// each shows its setting by the knob's side, the word and the track's colour, right after a
// tap and after a change made in the other view or anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "effects/MotionSettings.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "flow/GameFixture.h"
#include "platform/interface/Image.h"
#include "platform/interface/Interface.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "ui/SettingSwitch.h"
#include "ui/VictoryScreen.h"

namespace vantle::testing {
namespace {

constexpr const char* kPanel = "Menu Screen/Content/Settings/Panel/";
constexpr const char* kCard = "Popups/Settings Popup/Content/Card/";

struct Case {
  const char* name;
  const char* panelButton;  // under kPanel
  const char* popupRow;     // under kCard
  PlayerSetting setting;
  bool startsOn;
  std::function<void()> toggleElsewhere;  // the service itself, as no view would
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases{
      {"vibration", "Vibration Switch", "Vibration Row", PlayerSetting::Vibration, true,
       [] { VibrationManager::Instance().ToggleVibration(); }},
      {"sound", "Sound Switch", "Sound Row", PlayerSetting::Sound, true,
       [] { SoundManager::Instance().ToggleSound(); }},
      {"reduce motion", "Motion Switch", "Motion Row", PlayerSetting::ReduceMotion, false,
       [] { MotionSettings::Instance().ToggleReduceMotion(); }},
  };
  return cases;
}

Transform& Find(const std::string& path) {
  Transform* found = VantleController::Current()->transform().Find(path);
  if (!found) throw std::runtime_error("no " + path);
  return *found;
}

// A press and release of the mouse on the centre of `path`'s rect, as the window hands them on.
void Tap(const std::string& path) {
  const glm::vec2 at = Find(path).gameObject().GetComponent<RectTransform>()->screenRect().center();
  Interface::HandlePointer(PointerPhase::Down, -1, at);
  Interface::HandlePointer(PointerPhase::Up, -1, at);
}

bool Green(const Color& c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
bool Grey(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.15f; }

// What the switch under `holder` shows, read from its drawn parts; a failure names the part
// that reads wrong.
void ExpectShows(const std::string& holder, bool on) {
  SCOPED_TRACE(holder + (on ? " on" : " off"));
  Transform& track = Find(holder + "/Switch");
  const Rect trackRect = track.gameObject().GetComponent<RectTransform>()->canvasRect();
  const Rect knob = Find(holder + "/Switch/Knob").gameObject().GetComponent<RectTransform>()->canvasRect();
  Transform& wordObject = Find(holder + "/Switch/Word");
  const Rect word = wordObject.gameObject().GetComponent<RectTransform>()->canvasRect();

  EXPECT_EQ(knob.center().x > trackRect.center().x, on) << "the knob rests at the wrong end";
  EXPECT_TRUE(knob.min.x >= trackRect.min.x && knob.max.x <= trackRect.max.x) << "the knob leaves the track";
  EXPECT_TRUE(on ? word.max.x <= knob.min.x : word.min.x >= knob.max.x) << "the word lies under the knob";
  EXPECT_EQ(wordObject.gameObject().GetComponent<TextLabel>()->text, on ? "ON" : "OFF");
  const Color colour = track.gameObject().GetComponent<Image>()->color;
  EXPECT_TRUE(on ? Green(colour) : Grey(colour)) << colour.r << " " << colour.g << " " << colour.b;
}

TEST(SettingSwitch, BothViewsShowEachSettingByKnobWordAndColourAtOnce) {
  GameFixture game;
  game.ReachMenu();
  Tap("Menu Screen/Content/Settings/Settings Button");
  game.Step(30);  // the panel slides out

  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string button = std::string(kPanel) + c.panelButton;
    ExpectShows(button, c.startsOn);
    // A tap on the switch itself, not only on the rest of the button.
    Tap(button + "/Switch");
    EXPECT_EQ(SettingSwitch::IsOn(c.setting), !c.startsOn);
    ExpectShows(button, !c.startsOn);
    Tap(button);
    ExpectShows(button, c.startsOn);
    c.toggleElsewhere();
    game.Step();
    ExpectShows(button, !c.startsOn);
  }
  ASSERT_TRUE(Showing<MenuScreen>()) << "a tap on the panel started play";

  // Play: the popup shows what the panel left, and its rows toggle at once.
  Tap("Menu Screen/Content/Settings/Settings Button");
  game.PushStick();
  ASSERT_TRUE(Showing<InGameScreen>());
  Tap("InGame Screen/Content/Settings Button");
  game.Step();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string row = std::string(kCard) + c.popupRow;
    ExpectShows(row, !c.startsOn);
    Tap(row + "/Switch");
    EXPECT_EQ(SettingSwitch::IsOn(c.setting), c.startsOn);
    ExpectShows(row, c.startsOn);
  }
  Tap(std::string(kCard) + "Done Button");

  // Back on the menu the panel shows what the popup left.
  game.Controller().Victory();
  game.Click("Victory Screen/Content/No Thanks Button");
  ASSERT_TRUE(game.StepUntil([&] { return Showing<MenuScreen>(); }));
  game.Step();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ExpectShows(std::string(kPanel) + c.panelButton, c.startsOn);
  }
}

}  // namespace
}  // namespace vantle::testing
