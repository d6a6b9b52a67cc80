#pragma once
// Preferences in a SQLite file. The whole store is loaded into memory at open; reads and
// writes use that copy and Save() writes only the keys changed since the last save, in one
// transaction, with a write-ahead log and full sync so a saved value survives a crash or
// power loss.
//
// What the file holds is outside input:
// - A row whose value does not read as its kind (an 'int' holding 'abc' or 99999999999, an
//   unknown kind, a key that is not a text) costs that key alone: it is logged by name and
//   left out, so reading it gives the fallback. The file is not set aside for it.
// - A file that is not a readable store (not SQLite, damaged, a foreign table shape) is never
//   silently emptied: it is logged, renamed aside to "<path>.corrupt-YYYYMMDD-HHMMSS" (UTC;
//   "-2", "-3"... when taken) together with its -wal, -shm and -journal files, and a fresh
//   empty store takes its place. Only the content decides that: a refused write, a full disk
//   or a lock never sets a file aside.
//
// Access (StoreAccess), decided at open and said once in the log when it is not kSaving:
// - kReadOnly: the file can be read but not written (read-only file or folder, no space for
//   its log): its values are loaded and played, nothing is written this run.
// - kHeldByAnother: another copy of the game holds "<path>.lock" (an flock, dropped by the
//   system when that process ends, however it ends): this one loads the values as they are
//   and writes nothing for the whole run, so neither overwrites the other's progress.
// - kUnavailable: nothing could be read (no folder, no permission): the values of this run
//   live in memory.
// A failed write is logged once; the same failure again is not logged again, and the first
// save that works after failures says so. The constructor never throws for file problems.

#include "platform/store/MemoryPreferences.h"
#include "platform/store/PreferenceStore.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace vantle {

namespace sqlite {
class FileLock;
}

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
  // error is logged (unless it is the failure logged last) and every change stays pending
  // for the next Save(). False without a word when Access() is not kSaving.
  bool Save() override;
  bool HasUnsavedChanges() const override { return cleared_ || !changed_.empty(); }
  StoreAccess Access() const override { return access_; }
  bool SaveFailing() const override { return !saveProblem_.empty(); }

  const std::string& Path() const { return path_; }
  // Where an unreadable file was moved at open; empty when nothing was set aside.
  std::string SetAsidePath() const { return setAsidePath_; }
  // False when running on the in-memory copy only (any access but kSaving).
  bool IsOpen() const { return db_ != nullptr; }

  // The first free set-aside name for `path` at time `when`.
  static std::string SetAsideCandidate(const std::string& path, std::chrono::system_clock::time_point when);

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  using Database = std::unique_ptr<sqlite3, CloseDatabase>;

  void Open();
  // One transaction with every pending change; the error text, or empty on success.
  std::string WriteChanges();

  std::string path_;
  std::string setAsidePath_;
  std::unique_ptr<sqlite::FileLock> lock_;
  Database db_;
  StoreAccess access_ = StoreAccess::kUnavailable;
  MemoryPreferences memory_;
  // Keys written or deleted since the last save; `cleared_` when DeleteAll() came first.
  std::set<std::string> changed_;
  bool cleared_ = false;
  // The save failure logged last; empty while saves work.
  std::string saveProblem_;
};

}  // namespace vantle
