#pragma once
// PersistentInt: an integer kept in the preference store under `key`. The first read loads
// it (the default when the store has none) and caches it; later reads use the cache. A write
// stores at once and leaves the cache to be loaded again by the next first read.

#include <cstdint>
#include <string>

namespace vantle {

class PersistentInt {
 public:
  PersistentInt(std::string key, int32_t defaultValue) : key(std::move(key)), defaultValue(defaultValue) {}

  int32_t Value();
  void SetValue(int32_t newValue);

  std::string key;
  int32_t defaultValue = 0;
  int32_t value = 0;  // the cache; 0 until loaded or written
  bool initialized = false;
};

}  // namespace vantle
