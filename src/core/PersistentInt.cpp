#include "core/PersistentInt.h"

#include "platform/store/Preferences.h"

namespace vantle {

int32_t PersistentInt::Value() {
  if (!initialized) {
    value = Preferences::GetInt(key, defaultValue);
    initialized = true;
  }
  return value;
}

void PersistentInt::SetValue(int32_t newValue) {
  value = newValue;
  Preferences::SetInt(key, newValue);
}

}  // namespace vantle
