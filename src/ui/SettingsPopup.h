#pragma once
// SettingsPopup: the settings dialog (vibration, sound, music and reduce-motion switches), queued by
// the in-game screen's settings button. Showing it sets every icon to its switch's state.

#include "ui/SettingIcons.h"
#include "ui/UiPopup.h"

namespace vantle {

class SettingsPopup : public UiPopup {
 public:
  template <typename V>
  void Fields(V& v) {
    UiPopup::Fields(v);
    icons.Fields(v);
  }

  void OnCreate() override { instance = Ref<SettingsPopup>(this); }
  void Show() override;

  void AddPopupToQueue() { AddPopup(); }
  void SetupVibrationIcon() { icons.SetupVibrationIcon(); }
  void ToggleVibration() { icons.ToggleVibration(); }
  void ToggleSound() { icons.ToggleSound(); }
  void ToggleMusic() { icons.ToggleMusic(); }
  void ToggleReduceMotion() { icons.ToggleReduceMotion(); }

  static inline Ref<SettingsPopup> instance;
  SettingIcons icons;
};

}  // namespace vantle
