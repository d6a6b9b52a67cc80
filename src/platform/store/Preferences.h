#pragma once
// The engine's preference store, and the current engine's values through it.

#include <memory>

#include "platform/objects/Engine.h"
#include "platform/store/PreferenceStore.h"

namespace vantle::Preferences {

// The engine's store: an in-memory one until SetStore gives it another. It lives in one of
// the engine's service slots, so it goes with the engine after every object.
PreferenceStore& StoreOf(Engine& engine);
// Makes `store` the engine's store; nullptr goes back to an in-memory one.
void SetStore(Engine& engine, std::unique_ptr<PreferenceStore> store);

inline int32_t GetInt(const std::string& key, int32_t fallback = 0) {
  return StoreOf(Engine::Current()).GetInt(key, fallback);
}
inline std::string GetString(const std::string& key, const std::string& fallback = "") {
  return StoreOf(Engine::Current()).GetString(key, fallback);
}
inline void SetInt(const std::string& key, int32_t value) { StoreOf(Engine::Current()).SetInt(key, value); }
inline void SetString(const std::string& key, const std::string& value) {
  StoreOf(Engine::Current()).SetString(key, value);
}
inline bool HasKey(const std::string& key) { return StoreOf(Engine::Current()).HasKey(key); }
inline void DeleteKey(const std::string& key) { StoreOf(Engine::Current()).DeleteKey(key); }
inline bool Save() { return StoreOf(Engine::Current()).Save(); }
inline StoreAccess Access() { return StoreOf(Engine::Current()).Access(); }
inline bool SaveFailing() { return StoreOf(Engine::Current()).SaveFailing(); }

}  // namespace vantle::Preferences
