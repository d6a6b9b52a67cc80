#pragma once
// The preference store: integer and text values by key. Reads and writes go to an in-memory
// copy; Save() writes every change since the last save in one transaction. The interface
// lets a browser build put another backend behind it.

#include <cstdint>
#include <string>

namespace vantle {

// Whether the store's changes can reach what keeps it.
enum class StoreAccess {
  kSaving,         // Save() writes (and says in the log when a write fails)
  kReadOnly,       // the saved values were read, but nothing can be written this run
  kHeldByAnother,  // another copy of the game holds the store: its values were read, none is written
  kUnavailable,    // nothing could be read or written: this run's values live in memory only
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // A key holds one value, an integer or a text; writing one kind replaces the other.
  // Reading a key of the other kind, or a missing key, gives `fallback`.
  virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;

  // Makes every change since the last save durable. False (and a logged error) when the
  // backend could not write; the changes stay pending and the next Save() tries again.
  virtual bool Save() = 0;
  // True while changes wait for Save().
  virtual bool HasUnsavedChanges() const = 0;
  // Whether Save() can write at all. Unless it is kSaving the store said why, once, in the log;
  // Save() then returns false without repeating it.
  virtual StoreAccess Access() const = 0;
  // True from a Save() that could not write its changes (a full disk) until one that could;
  // false while Access() is not kSaving, which says why already.
  virtual bool SaveFailing() const { return false; }
};

}  // namespace vantle
