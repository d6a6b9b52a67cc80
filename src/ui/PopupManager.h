#pragma once
// PopupManager: shows the popups under its object one at a time, first in first out. A
// popup is requested by queueing it; whenever none is showing, the manager shows the head of
// the queue, which stays queued while it shows. The close of the popup being shown removes
// the head, so the next one shows on the next frame while the closed one still fades. A
// close of anything else (a second tap on a popup that is already fading) changes nothing.
// The same popup queued twice shows twice.
//
// While a popup shows over play (the in-game screen is current, whether it came before the
// popup or after), game time stands still; it runs again when the last queued popup closes.
// Escape closes the popup being shown, Enter presses its main button.

#include <deque>
#include <optional>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "ui/UiPopup.h"

namespace vantle {

class PopupManager : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("pauseDuringPlay", pauseDuringPlay);
  }

  // Collects the popups below (switched-off ones too), wakes each once so it sets itself up,
  // and listens to their closes.
  void OnCreate() override;
  void OnStart() override { HideAll(); }
  void OnUpdate() override;
  void OnDestroy() override;

  void AddPopupToQueue(UiPopup& popup);
  // Shows `popup` now, with every popup that shares its object; nothing when it is already
  // the current one.
  void ShowPopup(UiPopup& popup);
  // Every popup off at once; none current.
  void HideAll();
  // Registered on every popup's onClose.
  void OnPopupClose();

  // A popup is being shown (and not yet closing): Escape belongs to it.
  bool IsShowing() const;
  // A popup is shown, queued or still fading out: the screen under it leaves the keys and the
  // stick alone (the menu starts no play from them).
  bool IsUp() const;
  static bool AnyUp() {
    const PopupManager* manager = instance.Get();
    return manager && manager->IsUp();
  }

  static inline Ref<PopupManager> instance;
  std::vector<Ref<UiPopup>> popups;  // every popup under this object, in hierarchy order
  Ref<UiPopup> currentPopup;         // the one being shown; empty when idle
  std::deque<Ref<UiPopup>> popupQueue;
  bool pauseDuringPlay = true;  // stop game time while a popup shows over the in-game screen

 private:
  void ReadKeys();
  void PauseIfPlaying();
  void Resume();

  std::optional<float> pausedFrom_;  // the time scale to go back to, while paused
};

}  // namespace vantle
