/*
 * Reads the switch once at creation, then answers from the cached flag and writes the store on
 * each toggle.
 */
#include "effects/MotionSettings.h"

#include "platform/store/Preferences.h"

namespace vantle {

void MotionSettings::OnCreate() {
  Manager<MotionSettings>::OnCreate();
  reduceMotion_ = Preferences::GetInt(kSettingKey, 0) != 0;
}

void MotionSettings::ToggleReduceMotion() {
  reduceMotion_ = !reduceMotion_;
  Preferences::SetInt(kSettingKey, reduceMotion_ ? 1 : 0);
}

}  // namespace vantle
