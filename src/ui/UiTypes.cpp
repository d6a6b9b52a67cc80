#include "ui/UiTypes.h"

#include "platform/content/Registration.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/LevelText.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle {

void RegisterUiTypes() {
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
      .Operation("EarnCoinsFromVictory", &VictoryScreen::EarnCoinsFromVictory)
      .Operation("NoThanks", &VictoryScreen::NoThanks);
  Register<LevelText>("LevelText");
  Register<FailedScreen, UiWindow>("FailedScreen").Operation("Restart", &FailedScreen::Restart);
}

}  // namespace vantle
