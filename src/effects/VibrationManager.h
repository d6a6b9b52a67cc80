#pragma once
// VibrationManager: the phone's haptic patterns (three impact strengths, success, failure)
// behind one on/off switch. Light impacts are spaced at least 0.05 s of game time apart;
// requests in between are dropped. The switch is held in memory only: every start of the
// game begins with the configured value.

#include "core/Manager.h"
#include "platform/audio/Haptics.h"

namespace vantle {

class VibrationManager : public Manager<VibrationManager> {
 public:
  static constexpr float kSmallVibrationSpacing = 0.05f;

  template <typename V>
  void Fields(V& v) {
    v("useVibration", useVibration);
  }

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
