#pragma once
// UiPopup: the base of the dialogs shown one at a time by the PopupManager. Like a window it
// appears at once (opaque, its appear tweens restarted) and closes by fading its canvas
// group in unscaled time, after which its object is switched off.
//
// `mainButton` is what Enter presses while the popup shows; Escape closes it (the
// PopupManager reads both keys).

#include <vector>

#include "core/SafeEvent.h"
#include "platform/interface/Button.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/motion/Tween.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"

namespace vantle {

class UiPopup : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("canvasGroup", canvasGroup);
    v("tweens", tweens);
    v("hide", hide);
    v("hideSpeed", hideSpeed);
    v("mainButton", mainButton);
  }

  void OnUpdate() override;  // the fade

  virtual void Show();
  virtual void Close();
  void Play();
  void Rewind();
  // Queues this popup on the PopupManager.
  void AddPopup();
  // Set-up helpers: every Tween of the subtree, the group on this object.
  void GetTweens();
  void Reset();

  // Shown and not closing.
  bool IsOpen() const { return !hide && gameObject().activeSelf(); }

  SafeEvent<> onShow;
  SafeEvent<> onClose;
  Ref<CanvasGroup> canvasGroup;
  std::vector<Ref<Tween>> tweens;  // appear animations, restarted from their start on every Show
  bool hide = false;               // closing (or closed) since the last Close
  float hideSpeed = 10;            // alpha lost per unscaled second: 0.1 s from opaque
  Ref<Button> mainButton;          // pressed by Enter; none: Enter does nothing
};

}  // namespace vantle
