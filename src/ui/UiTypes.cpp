/*
 * Ties the interface's C++ types to the names that content uses for them. RegisterUiTypes is the
 * single entry: it registers the windows and screens, then calls the two helpers for the popups
 * and the in-play elements. Each entry gives a type its name, its base where one is stated, the
 * methods a control may call by name, and limits for some numeric fields. The quoted names are
 * separate from the C++ ones, so renaming a method in code does not rename the operation.
 */
#include "ui/UiTypes.h"

#include "platform/content/Registration.h"
#include "ui/AlertPopup.h"
#include "ui/BuildingHint.h"
#include "ui/EditorOnly.h"
#include "ui/FailedScreen.h"
#include "ui/FirstLevelGuide.h"
#include "ui/GatherHint.h"
#include "ui/InGameScreen.h"
#include "ui/InGameUIChecker.h"
#include "ui/InterfaceSounds.h"
#include "ui/LettroColorAnimation.h"
#include "ui/LevelHint.h"
#include "ui/LevelHintBanner.h"
#include "ui/LevelProgressionWidget.h"
#include "ui/LevelText.h"
#include "ui/LookAtCamera.h"
#include "ui/MenuScreen.h"
#include "ui/PopupManager.h"
#include "ui/QuitPopup.h"
#include "ui/RewardVideoButton.h"
#include "ui/RewardedVideoPopup.h"
#include "ui/RivalMarkers.h"
#include "ui/SaveNote.h"
#include "ui/ScreenMusic.h"
#include "ui/SettingSwitch.h"
#include "ui/SettingsPopup.h"
#include "ui/SettingsWidget.h"
#include "ui/TutorialHint.h"
#include "ui/UiFeedback.h"
#include "ui/UpdateUIPosition.h"
#include "ui/UpgradePopup.h"
#include "ui/UpgradePopupEntry.h"
#include "ui/VictoryScreen.h"

namespace vantle {

namespace {
// Holds the popups and what goes with them: their manager, the settings switch and the menu's
// settings panel.
void RegisterPopupTypes() {
  // Show and Close are virtual, so calling them through these pointers on a derived popup runs its
  // override, such as SettingsPopup::Show.
  Register<UiPopup>("UiPopup")
      .Operation("Show", &UiPopup::Show)
      .Operation("Close", &UiPopup::Close)
      .Operation("Play", &UiPopup::Play)
      .Operation("Rewind", &UiPopup::Rewind)
      .Operation("AddPopup", &UiPopup::AddPopup)
      .Operation("GetTweens", &UiPopup::GetTweens)
      .Operation("Reset", &UiPopup::Reset);
  // The second type argument names the base, here the UiPopup entry made just above.
  Register<AlertPopup, UiPopup>("AlertPopup");
  Register<RewardedVideoPopup, UiPopup>("RewardedVideoPopup")
      .Operation("Success", &RewardedVideoPopup::Success)
      .Operation("Fail", &RewardedVideoPopup::Fail);
  // The toggles are registered on the popup and again on SettingsWidget below, because
  // SettingIcons is a plain struct that both hold and not a component with an entry of its own.
  Register<SettingsPopup, UiPopup>("SettingsPopup")
      .Operation("AddPopupToQueue", &SettingsPopup::AddPopupToQueue)
      .Operation("SetupVibrationIcon", &SettingsPopup::SetupVibrationIcon)
      .Operation("ToggleVibration", &SettingsPopup::ToggleVibration)
      .Operation("ToggleSound", &SettingsPopup::ToggleSound)
      .Operation("ToggleMusic", &SettingsPopup::ToggleMusic)
      .Operation("ToggleReduceMotion", &SettingsPopup::ToggleReduceMotion);
  Register<QuitPopup, UiPopup>("QuitPopup")
      .Operation("Ask", &QuitPopup::Ask)
      .Operation("Quit", &QuitPopup::Quit);
  // A new setting needs a line here and a case in SettingSwitch::IsOn, which answers false for a
  // value it does not handle.
  RegisterEnum<PlayerSetting>("PlayerSetting", {{"Vibration", PlayerSetting::Vibration},
                                                {"Sound", PlayerSetting::Sound},
                                                {"ReduceMotion", PlayerSetting::ReduceMotion},
                                                {"Music", PlayerSetting::Music}});
  // The range's name matches the key in SettingSwitch::Fields. Its lower limit is 0 because a
  // negative inset would move the knob out past the track's end.
  Register<SettingSwitch>("SettingSwitch")
      .Operation("Refresh", &SettingSwitch::Refresh)
      .Range("knobInset", 0, 100);
  Register<PopupManager>("PopupManager")
      .Operation("HideAll", &PopupManager::HideAll)
      .Operation("OnPopupClose", &PopupManager::OnPopupClose);
  // No base is named: the panel is a plain component that slides by its own tween, so it has Open
  // and Close where the popups have Show and Close.
  Register<SettingsWidget>("SettingsWidget")
      .Operation("Open", &SettingsWidget::Open)
      .Operation("Close", &SettingsWidget::Close)
      .Operation("ToggleSettings", &SettingsWidget::ToggleSettings)
      .Operation("SetupVibrationIcon", &SettingsWidget::SetupVibrationIcon)
      .Operation("ToggleVibration", &SettingsWidget::ToggleVibration)
      .Operation("ToggleSound", &SettingsWidget::ToggleSound)
      .Operation("ToggleMusic", &SettingsWidget::ToggleMusic)
      .Operation("ToggleReduceMotion", &SettingsWidget::ToggleReduceMotion);
  Register<RewardVideoButton>("RewardVideoButton").Operation("Reset", &RewardVideoButton::Reset);
  Register<EditorOnly>("EditorOnly");
}

void RegisterHudTypes() {
  Register<InGameUIChecker>("InGameUIChecker");
  Register<UiFeedback>("UiFeedback");
  Register<BuildingHint>("BuildingHint");
  Register<UpdateUIPosition>("UpdateUIPosition");
  Register<LookAtCamera>("LookAtCamera")
      .Operation("Setup", &LookAtCamera::Setup)
      .Operation("DisableGameobject", &LookAtCamera::DisableGameobject)
      .Operation("EnableGameobject", &LookAtCamera::EnableGameobject);
  Register<LettroColorAnimation>("LettroColorAnimation").Operation("Reset", &LettroColorAnimation::Reset);
  Register<TutorialHint>("TutorialHint");
  Register<FirstLevelGuide>("FirstLevelGuide");
  // An interval of 0 is within the limits, while showFor starts at 0.5.
  Register<GatherHint>("GatherHint")
      .Range("interval", 0, 600)
      .Range("dwell", 0, 10)
      .Range("showFor", 0.5, 30);
  Register<LevelHint>("LevelHint");
  Register<LevelHintBanner>("LevelHintBanner")
      .Range("fontSize", 8, 200)
      .Range("lineLength", 8, 200)
      .Range("lineHeight", 8, 400)
      .Range("padding", 0, 400)
      .Range("duration", 1, 30)
      .Range("fadeTime", 0.05, 2);
  Register<LevelProgressionWidget>("LevelProgressionWidget");
  Register<RivalMarkers>("RivalMarkers");
  Register<SaveNote>("SaveNote");
  Register<UpgradePopupEntry>("UpgradePopupEntry");
  // Show needs a list of options, so the operation offered is ShowPlayerUpgrades, which takes no
  // arguments and fetches the list itself. Despite its name the type does not derive from UiPopup,
  // and no base is given.
  Register<UpgradePopup>("UpgradePopup")
      .Operation("ShowPlayerUpgrades", &UpgradePopup::ShowPlayerUpgrades)
      .Operation("Hide", &UpgradePopup::Hide);
}
}  // namespace

void RegisterUiTypes() {
  // Show here is the virtual member without arguments, not the static Show<T>() that shares its
  // name. At the limits of hideSpeed a fade from opaque takes 10 s (0.1) or 1 ms (1000).
  Register<UiWindow>("UiWindow")
      .Operation("Show", &UiWindow::Show)
      .Operation("Hide", &UiWindow::Hide)
      .Operation("Play", &UiWindow::Play)
      .Operation("CleanTweens", &UiWindow::CleanTweens)
      .Operation("GetTweens", &UiWindow::GetTweens)
      .Operation("Reset", &UiWindow::Reset)
      .Range("hideSpeed", 0.1, 1000);
  Register<MenuScreen, UiWindow>("MenuScreen").Operation("StartGame", &MenuScreen::StartGame);
  Register<InGameScreen, UiWindow>("InGameScreen");
  Register<VictoryScreen, UiWindow>("VictoryScreen")
      .Operation("TryGet80Coins", &VictoryScreen::TryGet80Coins)
      .Operation("Earn80Coins", &VictoryScreen::Earn80Coins)
      .Operation("EarnCoinsFromVictory", &VictoryScreen::EarnCoinsFromVictory)
      .Operation("NoThanks", &VictoryScreen::NoThanks);
  Register<LevelText>("LevelText");
  // Not a screen but a component that watches them, so it has no UiWindow base; it polls, and
  // needs no operation.
  Register<ScreenMusic>("ScreenMusic");
  Register<InterfaceSounds>("InterfaceSounds").Operation("PlayClick", &InterfaceSounds::PlayClick);
  Register<FailedScreen, UiWindow>("FailedScreen").Operation("Restart", &FailedScreen::Restart);
  // Both helpers are local to this source file and are reached only through these calls.
  RegisterPopupTypes();
  RegisterHudTypes();
}

}  // namespace vantle
