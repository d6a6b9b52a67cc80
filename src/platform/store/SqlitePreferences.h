#pragma once
// Preferences in a SQLite file. The whole store is loaded into memory at open; reads and
// writes use that copy and Save() writes only the keys changed since the last save, in one
// transaction, with a write-ahead log and full sync so a saved value survives a crash or
// power loss.
//
// A file that is not a readable store is never silently emptied: it is logged, renamed
// aside to "<path>.corrupt-YYYYMMDD-HHMMSS" (UTC; "-2", "-3"... when taken) together with
// its -wal, -shm and -journal files, and a fresh empty store takes its place. When the
// file cannot be opened or set aside at all, the store runs on its in-memory copy: values
// work for this run, Save() logs and returns false. The constructor never throws for file
// problems.

#include "platform/store/MemoryPreferences.h"
#include "platform/store/PreferenceStore.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace vantle {

class SqlitePreferences final : public PreferenceStore {
 public:
  // Opens `path`, creating the file and its table when missing.
  explicit SqlitePreferences(std::string path);
  // Saves pending changes, so a clean exit keeps them; a failure is logged.
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  // True at once when nothing is pending. On failure the transaction is rolled back, an
  // error is logged and every change stays pending for the next Save().
  bool Save() override;
  bool HasUnsavedChanges() const override { return cleared_ || !changed_.empty(); }

  const std::string& Path() const { return path_; }
  // Where an unreadable file was moved at open; empty when nothing was set aside.
  std::string SetAsidePath() const { return setAsidePath_; }
  // False when running on the in-memory copy only.
  bool IsOpen() const { return db_ != nullptr; }

  // The first free set-aside name for `path` at time `when`.
  static std::string SetAsideCandidate(const std::string& path, std::chrono::system_clock::time_point when);

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  using Database = std::unique_ptr<sqlite3, CloseDatabase>;

  struct Opened;

  void Open();
  Opened TryOpen() const;
  // Moves the unreadable file and its companions aside; false (logged) when that fails.
  bool SetAside(const std::string& problem);
  // One transaction with every pending change; the error text, or empty on success.
  std::string WriteChanges();

  std::string path_;
  std::string setAsidePath_;
  Database db_;
  MemoryPreferences memory_;
  // Keys written or deleted since the last save; `cleared_` when DeleteAll() came first.
  std::set<std::string> changed_;
  bool cleared_ = false;
};

}  // namespace vantle
