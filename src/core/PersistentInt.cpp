#include "core/PersistentInt.h"

#include <algorithm>

#include "platform/objects/Log.h"
#include "platform/objects/Quoted.h"
#include "platform/store/Preferences.h"

namespace vantle {

// A key can carry a name from content (an upgrade table's): the log cuts it as any outside text.
int32_t ReadStoredInt(const std::string& key, int32_t fallback, int32_t minimum, int32_t maximum) {
  if (!Preferences::HasKey(key)) return fallback;
  // A key of the other kind reads as whatever fallback is asked for: two different ones tell.
  const int32_t stored = Preferences::GetInt(key, 0);
  if (stored == 0 && Preferences::GetInt(key, 1) == 1) {
    Log::Error("The stored {} is not a number; using {}", Excerpt(key), fallback);
    return fallback;
  }
  const int32_t kept = std::clamp(stored, minimum, maximum);
  if (kept != stored)
    Log::Error("The stored {} of {} is outside {}..{}; using {}", Excerpt(key), stored, minimum, maximum,
               kept);
  return kept;
}

int32_t PersistentInt::Value() {
  if (!initialized) {
    value = ReadStoredInt(key, defaultValue, minimum, maximum);
    initialized = true;
  }
  return value;
}

void PersistentInt::SetValue(int32_t newValue) {
  // The initialized flag is left alone: before the first Value() the next read goes through the
  // store, afterwards this cached number is returned.
  value = std::clamp(newValue, minimum, maximum);
  Preferences::SetInt(key, value);
}

}  // namespace vantle
