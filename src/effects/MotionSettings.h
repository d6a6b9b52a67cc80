#pragma once
// MotionSettings: the player's "reduce motion" switch, kept in the preference store
// ("ReduceMotion", 1 on, 0 off; off by default). Effects that move the camera or bend the
// clock read it and hold back when it is on.

#include "core/Manager.h"

namespace vantle {

class MotionSettings : public Manager<MotionSettings> {
 public:
  static constexpr const char* kSettingKey = "ReduceMotion";

  void OnCreate() override;  // reads the stored switch
  bool reduceMotion() const { return reduceMotion_; }
  // The switch of the loaded settings (made on first use).
  static bool Reduced() { return Instance().reduceMotion(); }
  void ToggleReduceMotion();

 private:
  bool reduceMotion_ = false;
};

}  // namespace vantle
