#pragma once
// SettingsWidget: the menu's slide-out settings panel, outside the popup queue. Its tween
// slides the panel out (forward) and back (backward); ToggleSettings does one or the other
// and flips `open`. Escape or a push of the stick past half its range slides an open panel
// back, and the menu going off parks it closed.

#include <vector>

#include "platform/motion/Tween.h"
#include "platform/objects/Component.h"
#include "ui/SettingIcons.h"

namespace vantle {

class SettingsWidget : public Component {
 public:
  static constexpr float CloseStick = 0.5f;  // the stick must pass this length to close it

  template <typename V>
  void Fields(V& v) {
    v("open", open);
    v("tweenAnimator", tweenAnimator);
    icons.Fields(v);
  }

  // Each time the menu shows it again: a switch may have changed in play.
  void OnEnable() override;
  void OnUpdate() override;  // Escape and the stick
  void OnDisable() override;

  // Play the slide without changing `open`.
  void Open();
  void Close();
  void ToggleSettings();
  void SetupVibrationIcon() { icons.SetupVibrationIcon(); }
  void ToggleVibration() { icons.ToggleVibration(); }
  void ToggleSound() { icons.ToggleSound(); }
  void ToggleMusic() { icons.ToggleMusic(); }
  void ToggleReduceMotion() { icons.ToggleReduceMotion(); }

  // A panel is out on a shown screen: Escape belongs to it.
  static bool AnyOpen();

  bool open = false;
  Ref<Tween> tweenAnimator;  // forward slides the panel out, backward slides it back
  SettingIcons icons;

 private:
  // The panels active and enabled, kept by OnEnable/OnDisable: the menu asks AnyOpen every
  // frame, and a search of the scenes each time would walk every object.
  static inline std::vector<SettingsWidget*> awake_;
};

}  // namespace vantle
