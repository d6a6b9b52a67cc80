/*
 * Keeps preferences in one map from key to an integer-or-text variant, so a key has a single value
 * and kind at a time. Lookups use find, so reading a missing key does not create it. Writes and
 * deletions raise `unsaved_`, and Save lowers it.
 */
#include "platform/store/MemoryPreferences.h"

namespace vantle {

int32_t MemoryPreferences::GetInt(const std::string& key, int32_t fallback) const {
  auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  // get_if gives null when the key holds text, which leads to the fallback rather than an
  // exception.
  const auto* value = std::get_if<int32_t>(&found->second);
  return value ? *value : fallback;
}

std::string MemoryPreferences::GetString(const std::string& key, const std::string& fallback) const {
  auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  const auto* value = std::get_if<std::string>(&found->second);
  return value ? *value : fallback;
}

void MemoryPreferences::SetInt(const std::string& key, int32_t value) {
  values_.insert_or_assign(key, value);
  unsaved_ = true;
}

void MemoryPreferences::SetString(const std::string& key, const std::string& value) {
  values_.insert_or_assign(key, value);
  unsaved_ = true;
}

bool MemoryPreferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

// Counts as a change even when the key was absent.
void MemoryPreferences::DeleteKey(const std::string& key) {
  values_.erase(key);
  unsaved_ = true;
}

void MemoryPreferences::DeleteAll() {
  values_.clear();
  unsaved_ = true;
}

bool MemoryPreferences::Save() {
  unsaved_ = false;
  return true;
}

std::optional<PreferenceValue> MemoryPreferences::Find(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

}  // namespace vantle
