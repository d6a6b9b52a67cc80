// The soundtrack through the shipped game: each screen's mood, the stings of the end screens,
// the quieter music under the settings popup over play, and the Music switch in both views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/MotionSettings.h"
#include "effects/MusicPlayer.h"
#include "effects/SoundManager.h"
#include "flow/GameFixture.h"
#include "platform/audio/Audio.h"
#include "platform/interface/Image.h"
#include "platform/store/Preferences.h"
#include "ui/SettingSwitch.h"
#include "ui/SettingsPopup.h"
#include "ui/SettingsWidget.h"

namespace vantle::testing {
namespace {

// The same settings appear in two views, this popup over play and the panel on the menu. Tests
// append a row's name to one of these paths, which are looked up from the game flow controller.
constexpr const char* kPopupCard = "Popups/Settings Popup/Content/Card";
constexpr const char* kPanel = "Menu Screen/Content/Settings/Panel";

// The cast is unchecked, so it holds only while the fixture's audio service runs on a
// RecordingAudio.
const RecordingAudio& Device(GameFixture& game) {
  return static_cast<RecordingAudio&>(game.engine.Service<Audio>().backend());
}

// The music the device was asked to start, in order.
std::vector<std::string> MusicStarted(GameFixture& game) {
  // Repeats are kept: going from the menu to play and on to an end screen lists "MusicMenu" twice.
  // Stings play on the music bus too, so they appear here among the moods.
  std::vector<std::string> ids;
  for (const RecordedSound& sound : Device(game).sounds())
    if (sound.sound.bus == AudioBus::Music) ids.push_back(sound.sound.id);
  return ids;
}

// The gain of the voice last started for `id`; 0 once it stopped.
float Gain(GameFixture& game, const std::string& id) {
  // One id can have several records, so the search runs from the newest. It ends at the first
  // match even if that voice has stopped, and an id that was never started also gives 0.
  const std::vector<RecordedSound>& sounds = Device(game).sounds();
  for (auto sound = sounds.rbegin(); sound != sounds.rend(); ++sound)
    if (sound->sound.id == id) return sound->playing ? sound->gain : 0.0f;
  return 0;
}

TEST(ScreenMusic, EachScreenPlaysItsMoodAndTheEndScreensTheirStingOverTheEndMood) {
  using Ids = std::vector<std::string>;
  GameFixture game;
  game.ReachMenu();
  game.Step(60);
  EXPECT_EQ(MusicPlayer::Instance().mood(), "MusicMenu");
  // Taken a second into the menu, this level is the yardstick for the same mood when it returns
  // under the victory sting.
  const float menuLevel = Gain(game, "MusicMenu");
  EXPECT_GT(menuLevel, 0);

  game.PushStick();
  ASSERT_TRUE(Showing<InGameScreen>());
  game.Step(60);
  EXPECT_EQ(MusicStarted(game), (Ids{"MusicMenu", "MusicPlay"}));
  EXPECT_EQ(Gain(game, "MusicMenu"), 0) << "the menu's mood faded out";
  EXPECT_GT(Gain(game, "MusicPlay"), 0);

  game.Controller().Victory();
  ASSERT_TRUE(Showing<VictoryScreen>());
  game.Step(30);
  // The end mood is the menu's track started afresh, so Gain now reads this second voice and not
  // the one that faded out earlier.
  EXPECT_EQ(MusicStarted(game), (Ids{"MusicMenu", "MusicPlay", "StingVictory", "MusicMenu"}));
  EXPECT_LT(Gain(game, "MusicMenu"), menuLevel) << "the end mood ducks under the sting";

  game.Click("Victory Screen/Content/Claim Button");
  ASSERT_TRUE(game.StepUntil([&] { return Showing<MenuScreen>(); }));
  game.StartPlay();
  game.Step(60);
  game.Controller().Fail();
  ASSERT_TRUE(Showing<FailedScreen>());
  game.Step();
  // The recording covers the whole run since the first menu, so only its last two entries belong
  // to the failure screen.
  const Ids started = MusicStarted(game);
  EXPECT_EQ(Ids(started.end() - 2, started.end()), (Ids{"StingFail", "MusicMenu"}));
}

TEST(ScreenMusic, ThePopupOverPlayMakesTheMusicQuieterAndReduceMotionLeavesItAlone) {
  GameFixture game;
  game.StartPlay();
  game.Step(60);
  const MusicPlayer& music = MusicPlayer::Instance();
  // Two measures are followed: the gain the device was given, and the player's own level for the
  // loop, which is 1 at full and `pauseLevel` under the popup.
  const float playing = Gain(game, "MusicPlay");
  ASSERT_FLOAT_EQ(music.LoopLevel("MusicPlay"), 1);
  game.Click("InGame Screen/Content/Settings Button");
  game.Step(60);
  EXPECT_TRUE(music.paused());
  EXPECT_NEAR(music.LoopLevel("MusicPlay"), music.pauseLevel, 1e-4f);
  EXPECT_LT(Gain(game, "MusicPlay"), playing);

  // Reduced motion is switched on while the music is held down, so the level a second later shows
  // whether the setting disturbs it.
  game.Click(std::string(kPopupCard) + "/Motion Row");
  ASSERT_TRUE(MotionSettings::Reduced());
  game.Step(60);
  EXPECT_NEAR(music.LoopLevel("MusicPlay"), music.pauseLevel, 1e-4f);

  game.Click(std::string(kPopupCard) + "/Done Button");
  game.Step(60);
  EXPECT_FALSE(music.paused());
  EXPECT_FLOAT_EQ(music.LoopLevel("MusicPlay"), 1);
  // The gain must return to what it was before the popup, with reduced motion still on.
  EXPECT_NEAR(Gain(game, "MusicPlay"), playing, 1e-4f);
}

TEST(ScreenMusic, TheMusicSwitchInEitherViewSilencesOnlyTheMusicIsStoredAndBothViewsAgree) {
  GameFixture game;
  game.ReachMenu();
  game.Step(60);
  const auto& widget = *game.Controller()
                            .transform()
                            .Find("Menu Screen/Content/Settings")
                            ->gameObject()
                            .GetComponent<SettingsWidget>();
  // The switch is looked up afresh by path on each call, so one helper serves both views.
  const auto shown = [&](const std::string& path) {
    return game.Controller().transform().Find(path)->gameObject().GetComponent<SettingSwitch>()->shownOn();
  };

  game.Click(std::string(kPanel) + "/Music Switch");
  EXPECT_FALSE(MusicPlayer::Instance().musicOn());
  EXPECT_EQ(Preferences::GetInt(MusicPlayer::kSettingKey), 0);
  EXPECT_EQ(Gain(game, "MusicMenu"), 0);
  // The sound setting and the device's mute would silence effects as well, so the music must go
  // quiet without either being touched.
  EXPECT_TRUE(SoundManager::Instance().soundOn());
  EXPECT_FALSE(Device(game).muted());
  EXPECT_EQ(widget.icons.musicIcon->sprite, "music-off");
  EXPECT_FALSE(shown(std::string(kPanel) + "/Music Switch/Switch"));

  game.StartPlay();
  game.Click("InGame Screen/Content/Settings Button");
  game.Step();
  // The popup's switch has not been touched yet, so the state it shows can only come from the
  // setting changed on the menu.
  EXPECT_EQ(SettingsPopup::instance->icons.musicIcon->sprite, "music-off");
  EXPECT_FALSE(shown(std::string(kPopupCard) + "/Music Row/Switch"));
  game.Click(std::string(kPopupCard) + "/Music Row");
  EXPECT_TRUE(MusicPlayer::Instance().musicOn());
  EXPECT_EQ(Preferences::GetInt(MusicPlayer::kSettingKey), 1);
  EXPECT_EQ(SettingsPopup::instance->icons.musicIcon->sprite, "music-on");
  EXPECT_TRUE(shown(std::string(kPopupCard) + "/Music Row/Switch"));
  game.Click(std::string(kPopupCard) + "/Done Button");
  game.Step(60);
  // Play began with the music off, so switching it back on must bring in the play mood, not just
  // whatever sounded before the switch.
  EXPECT_GT(Gain(game, "MusicPlay"), 0);
}

}  // namespace
}  // namespace vantle::testing
