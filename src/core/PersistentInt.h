#pragma once
// PersistentInt: an integer kept in the preference store under `key`, within [minimum,
// maximum]. The first read loads it (the default when the store has none) and caches it;
// later reads use the cache. A write stores at once and leaves the cache to be loaded again
// by the next first read.
//
// The store is outside input (a file anyone can edit): a stored value outside the range is
// brought to its nearer end, one that is no integer reads as the default, and either is
// logged naming the key. Writes are kept in the range too, so sums of a few values in range
// never overflow.

#include <cstdint>
#include <limits>
#include <string>

namespace vantle {

// The integer the store holds at `key`, brought into [minimum, maximum] as PersistentInt
// does; `fallback` when the key is missing or holds no integer (logged in that second case).
int32_t ReadStoredInt(const std::string& key, int32_t fallback, int32_t minimum, int32_t maximum);

class PersistentInt {
 public:
  PersistentInt(std::string key, int32_t defaultValue, int32_t minimum = std::numeric_limits<int32_t>::min(),
                int32_t maximum = std::numeric_limits<int32_t>::max())
      : key(std::move(key)), defaultValue(defaultValue), minimum(minimum), maximum(maximum) {}

  int32_t Value();
  // Stores `newValue` brought into the range.
  void SetValue(int32_t newValue);

  std::string key;
  int32_t defaultValue = 0;
  int32_t minimum = std::numeric_limits<int32_t>::min();
  int32_t maximum = std::numeric_limits<int32_t>::max();
  int32_t value = 0;  // the cache; 0 until loaded or written
  bool initialized = false;
};

}  // namespace vantle
