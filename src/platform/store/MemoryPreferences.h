#pragma once
// Preferences held in memory only: for tests, for runs that want no file, and as the
// in-memory copy behind a file-backed store.

#include "platform/store/PreferenceStore.h"

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace vantle {

// What one key holds: an integer or a text.
using PreferenceValue = std::variant<int32_t, std::string>;

class MemoryPreferences final : public PreferenceStore {
 public:
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  // There is nowhere to write to, so saving only forgets that there were changes.
  bool Save() override;
  // True after any write call until Save().
  bool HasUnsavedChanges() const override { return unsaved_; }
  // Saving never fails, so it counts as saving.
  StoreAccess Access() const override { return StoreAccess::kSaving; }

  // The value at `key` with its kind, or nothing.
  std::optional<PreferenceValue> Find(const std::string& key) const;

 private:
  std::map<std::string, PreferenceValue> values_;
  bool unsaved_ = false;
};

}  // namespace vantle
