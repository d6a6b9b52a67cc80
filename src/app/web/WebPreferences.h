#pragma once
// The preference store in a browser: the SQLite store in memory, with its access as the
// browser's storage has it. Its files reach IndexedDB only through WebStorage's flush, so a
// store that writes fine in memory still saves nothing when that storage is missing, failing
// or held by another tab; the save note says so through Access() and SaveFailing().

#include <memory>
#include <string>

#include "app/web/WebStorage.h"
#include "platform/store/PreferenceStore.h"

namespace vantle {

class WebPreferences final : public PreferenceStore {
 public:
  explicit WebPreferences(std::unique_ptr<PreferenceStore> inMemory) : store_(std::move(inMemory)) {}

  // The browser's storage as it is now; the game calls it once a frame.
  void Follow(BrowserSave state) { browser_ = state; }

  int32_t GetInt(const std::string& key, int32_t fallback = 0) const override {
    return store_->GetInt(key, fallback);
  }
  std::string GetString(const std::string& key, const std::string& fallback = "") const override {
    return store_->GetString(key, fallback);
  }
  void SetInt(const std::string& key, int32_t value) override { store_->SetInt(key, value); }
  void SetString(const std::string& key, const std::string& value) override { store_->SetString(key, value); }
  bool HasKey(const std::string& key) const override { return store_->HasKey(key); }
  void DeleteKey(const std::string& key) override { store_->DeleteKey(key); }
  void DeleteAll() override { store_->DeleteAll(); }
  // Written in memory all the same: a flush that works again finds every change there.
  bool Save() override { return store_->Save() && Access() == StoreAccess::kSaving; }
  bool HasUnsavedChanges() const override { return store_->HasUnsavedChanges(); }
  StoreAccess Access() const override;
  bool SaveFailing() const override;

 private:
  std::unique_ptr<PreferenceStore> store_;
  BrowserSave browser_ = BrowserSave::kSaving;
};

}  // namespace vantle
