#pragma once
// VibrationManager: the phone's haptic patterns (three impact strengths, success, failure)
// behind one on/off switch. Light impacts are spaced at least 0.05 s of game time apart;
// requests in between are dropped. The player's switch is kept in the preference store
// ("Vibration", 1 on, 0 off); until the player first touches it, the configured value holds.

#include "core/Manager.h"
#include "platform/audio/Haptics.h"

namespace vantle {

class VibrationManager : public Manager<VibrationManager> {
 public:
  static constexpr float kSmallVibrationSpacing = 0.05f;
  static constexpr const char* kSettingKey = "Vibration";

  template <typename V>
  void Fields(V& v) {
    v("useVibration", useVibration);
  }

  void OnCreate() override;  // reads the stored switch
  void OnUpdate() override;

  void SmallVibration();
  void MediumVibration();
  void StrongVibration();
  void Victory();
  void Fail();
  void ToggleVibration();

  bool useVibration = true;

 private:
  void Play(HapticKind kind);

  float _currentDelay = 0;  // counts down by game time, without a lower bound
};

}  // namespace vantle
