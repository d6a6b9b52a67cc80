#pragma once
// UiWindow: the base of the full-screen windows. A window shows at once (opaque, its appear
// tweens restarted) and hides by fading its canvas group's alpha in unscaled time, after which
// its object is switched off. Show<T>() is the one way to switch screens: it shows every
// window of kind T held by the game-flow controller, hides the others and makes the last one
// shown the current screen.

#include <functional>
#include <vector>

#include "core/SafeEvent.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/motion/Tween.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class UiWindow : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("canvasGroup", canvasGroup);
    v("tweens", tweens);
    v("hide", hide);
    v("hideSpeed", hideSpeed);
  }

  // A plain window drops empty tween entries; the screens replace this step with their own.
  void OnCreate() override { CleanTweens(); }
  void OnUpdate() override;  // the fade

  virtual void Show();
  virtual void Hide();
  void Play();
  void CleanTweens();
  // Set-up helpers for building a window: every Tween of the subtree, the group on this object.
  void GetTweens();
  void Reset();

  // Shows every window of kind T (T or derived) and hides the rest; nothing changes when the
  // controller holds no window of that kind, or when there is no controller.
  template <typename T>
  static void Show() {
    ShowMatching([](UiWindow& window) { return dynamic_cast<T*>(&window) != nullptr; });
  }
  // The first window of kind T in the controller's list, or nullptr.
  template <typename T>
  static T* Get() {
    return static_cast<T*>(FindFirst([](UiWindow& window) { return dynamic_cast<T*>(&window) != nullptr; }));
  }

  SafeEvent<> onShow;
  SafeEvent<> onHide;
  Ref<CanvasGroup> canvasGroup;
  std::vector<Ref<Tween>> tweens;  // appear animations, restarted from their start on every Show
  bool hide = false;               // fading (or faded) since the last Hide
  float hideSpeed = 10;            // alpha lost per unscaled second: 0.1 s from opaque [0.1, 1000]

 private:
  using KindTest = std::function<bool(UiWindow&)>;
  static void ShowMatching(const KindTest& isKind);
  static UiWindow* FindFirst(const KindTest& isKind);
};

}  // namespace vantle
