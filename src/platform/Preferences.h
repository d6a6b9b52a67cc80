/*
 * Forwards each preference call to the store of the engine that is current at that moment. Nothing
 * is kept between calls, so after a change of engine the same call reaches the other store.
 */
#pragma once
// The current engine's preference store.

#include "platform/Engine.h"

namespace vantle::Preferences {

inline int32_t GetInt(const std::string& key, int32_t fallback = 0) {
  return Engine::Current().preferences().GetInt(key, fallback);
}
inline std::string GetString(const std::string& key, const std::string& fallback = "") {
  return Engine::Current().preferences().GetString(key, fallback);
}
inline void SetInt(const std::string& key, int32_t value) {
  Engine::Current().preferences().SetInt(key, value);
}
inline void SetString(const std::string& key, const std::string& value) {
  Engine::Current().preferences().SetString(key, value);
}
inline bool HasKey(const std::string& key) { return Engine::Current().preferences().HasKey(key); }
inline void DeleteKey(const std::string& key) { Engine::Current().preferences().DeleteKey(key); }
// Hands back the store's own result, which a caller has to look at, since nothing is reported
// here.
inline bool Save() { return Engine::Current().preferences().Save(); }

}  // namespace vantle::Preferences
