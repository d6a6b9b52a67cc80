/*
 * Writes a level's line to the banner once per stored key. PlayStarted is reached from OnStart
 * when play already runs, or from the controller's screen event, and Seen stops a repeat. shownOn_
 * is set only after this component has written the banner, which is how OnDisable knows whether it
 * has a line to hide.
 */
#include "ui/LevelHint.h"

#include "core/PersistentInt.h"
#include "flow/VantleController.h"
#include "platform/objects/Log.h"
#include "platform/store/Preferences.h"
#include "ui/InGameScreen.h"
#include "ui/LevelHintBanner.h"

namespace vantle {

namespace {
// The banner rests switched off under the in-game screen, so it is looked for there.
LevelHintBanner* Banner() {
  InGameScreen* screen = InGameScreen::instance.Get();
  if (!screen) return nullptr;
  const std::vector<LevelHintBanner*> banners = screen->GetComponentsInChildren<LevelHintBanner>(true);
  return banners.empty() ? nullptr : banners.front();
}
}  // namespace

void LevelHint::OnStart() {
  VantleController* controller = VantleController::Current();
  if (!controller) return;
  // An empty key would make StoreKey plain "Hint", one shared entry for every hint without a key.
  if (key.empty()) {
    Log::Error("LevelHint on '{}' has no key; it never shows", gameObject().name());
    return;
  }
  controller->onScreenLoaded.Register(*this, &LevelHint::OnScreenLoaded);
  if (VantleController::GameplayRunning()) PlayStarted();
}

void LevelHint::OnDisable() {
  if (LevelHintBanner* banner = shownOn_.Get(); banner && banner->Showing()) banner->Hide();
  shownOn_.Reset();
}

void LevelHint::OnScreenLoaded(UiWindow* window) {
  if (dynamic_cast<InGameScreen*>(window)) PlayStarted();
}

bool LevelHint::Seen() const { return ReadStoredInt(StoreKey(), 0, 0, 1) != 0; }

void LevelHint::PlayStarted() {
  if (Seen()) return;
  LevelHintBanner* banner = Banner();
  // Leaving before the key is stored keeps the hint unseen, so a later start of play can still
  // show it.
  if (!banner) return;
  banner->Show(text);
  shownOn_ = banner;
  Preferences::SetInt(StoreKey(), 1);
  Preferences::Save();  // kept even if the game stops before its next save
}

}  // namespace vantle
