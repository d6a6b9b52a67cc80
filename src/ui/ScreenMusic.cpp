/*
 * Polls the controller's current screen and turns each change into one choice of sting and mood.
 * The pause is worked out separately, afresh every frame.
 */
#include "ui/ScreenMusic.h"

#include "effects/MusicPlayer.h"
#include "flow/VantleController.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/PopupManager.h"
#include "ui/VictoryScreen.h"

namespace vantle {

void ScreenMusic::OnUpdate() {
  const VantleController* controller = VantleController::Current();
  const UiWindow* screen = controller ? controller->currentScreen.Get() : nullptr;
  // Polled rather than told: the controller shows its first screen before anything here starts.
  if (screen && screen != shown_.Get()) ScreenShown(*screen);
  // Stored after the comparison, so a screen that stays up starts its music once. Without a
  // controller this empties, and the next screen counts as new.
  shown_ = controller ? controller->currentScreen : Ref<UiWindow>();
  // Sent every frame in both directions, so closing the popup lifts the pause without an event. A
  // popup over the menu leaves the music alone.
  MusicPlayer::Instance().SetPaused(dynamic_cast<const InGameScreen*>(screen) && PopupManager::AnyUp());
}

void ScreenMusic::ScreenShown(const UiWindow& screen) {
  MusicPlayer& music = MusicPlayer::Instance();
  if (dynamic_cast<const MenuScreen*>(&screen)) {
    music.PlayMood(menuMood);
  } else if (dynamic_cast<const InGameScreen*>(&screen)) {
    music.PlayMood(playMood);
  } else if (dynamic_cast<const VictoryScreen*>(&screen)) {
    music.PlaySting(victorySting);
    music.PlayMood(endMood);
  } else if (dynamic_cast<const FailedScreen*>(&screen)) {
    music.PlaySting(failSting);
    music.PlayMood(endMood);
  }
}

}  // namespace vantle
