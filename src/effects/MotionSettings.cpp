#include "effects/MotionSettings.h"

#include "core/PersistentInt.h"
#include "platform/store/Preferences.h"

namespace vantle {

void MotionSettings::OnCreate() {
  Manager<MotionSettings>::OnCreate();
  // Outside input: another number is brought to 0 or 1, whichever is nearer, and logged.
  reduceMotion_ = ReadStoredInt(kSettingKey, 0, 0, 1) != 0;
}

void MotionSettings::ToggleReduceMotion() {
  reduceMotion_ = !reduceMotion_;
  Preferences::SetInt(kSettingKey, reduceMotion_ ? 1 : 0);
}

}  // namespace vantle
