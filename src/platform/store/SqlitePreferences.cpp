/*
 * Serves preference reads and writes from an in-memory copy of one SQLite table and writes changes
 * back in a transaction. Opening takes the lock, then inspects the file while loading its rows,
 * and only a file accepted as writable leaves a connection behind for saving. Setters and deletes
 * touch memory and note the key as pending. A save looks up what memory now holds for those keys
 * and writes or deletes the matching rows. Pending state is dropped only after the commit, so a
 * failed save can simply be repeated.
 */
#include "platform/store/SqlitePreferences.h"

#include "platform/objects/Log.h"
#include "platform/objects/Quoted.h"
#include "platform/store/SqliteFiles.h"
#include "platform/store/SqliteOpen.h"
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include <limits>
#include <vector>

namespace vantle {

namespace {

// The value column has no declared type, so SQLite keeps integers and texts as given.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'text')), "
    "value NOT NULL)";

using sqlite::Check;
using sqlite::ColumnText;
using sqlite::EachRow;
using sqlite::Outcome;
using sqlite::Prepare;
using sqlite::Run;
using sqlite::Statement;

// One row into `into`. A row that does not read as its kind costs that key alone: it is left
// out (so the key reads as its fallback) and its problem goes to `skipped`.
void LoadRow(sqlite3_stmt* row, MemoryPreferences& into, std::vector<std::string>& skipped) {
  // The storage classes first: reading a column as text converts it.
  const int keyType = sqlite3_column_type(row, 0);
  const int type = sqlite3_column_type(row, 2);
  const std::string key = ColumnText(row, 0);
  const std::string kind = ColumnText(row, 1);
  if (keyType != SQLITE_TEXT) {
    skipped.push_back("a key that is not a text (" + Quoted(key) + ")");
    return;
  }
  if (kind == "text" && type == SQLITE_TEXT) {
    into.SetString(key, ColumnText(row, 2));
    return;
  }
  // Converting a text here does no harm, because the storage class noted above must also be an
  // integer. The 64-bit read lets the range test see the true number: 99999999999 exceeds
  // 2147483647 and is reported, where a 32-bit read would have cut it to some other value.
  const sqlite3_int64 number = sqlite3_column_int64(row, 2);
  if (kind == "int" && type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<int32_t>::max()) {
    into.SetInt(key, static_cast<int32_t>(number));
    return;
  }
  // The two known kinds are shown bare; any other text came from the file and is quoted.
  const std::string shownKind = kind == "int" || kind == "text" ? kind : Quoted(kind);
  skipped.push_back("key " + Quoted(key) + " holds no valid " + shownKind + " value (" +
                    Quoted(ColumnText(row, 2)) + ")");
}

// Runs from the broadest test to the narrowest and stops at the first failure, so rows are read
// only from a sound file with the expected table shape. A new file without tables passes and loads
// nothing. The column list must stay in step with kCreateTable, or existing stores would be judged
// unreadable and set aside.
Check Inspect(sqlite3* db, MemoryPreferences& into, std::vector<std::string>& skipped) {
  bool hasTable = false;
  Check check = sqlite::CheckIntegrity(db);
  if (check.Ok()) check = sqlite::CheckTables(db, "preferences", hasTable);
  if (check.Ok() && hasTable) {
    check = sqlite::CheckColumns(db, "preferences",
                                 {{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}});
  }
  if (check.Ok() && hasTable) {
    check = EachRow(db, "SELECT key, kind, value FROM preferences", [&](sqlite3_stmt* row) {
      LoadRow(row, into, skipped);
      return Check{};
    });
  }
  return check;
}

Check Configure(sqlite3* db) {
  std::string mode;
  Check check = EachRow(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) {
    mode = ColumnText(row, 0);
    return Check{};
  });
  if (check.Ok() && mode != "wal") Log::Info("preferences: journal mode is {}, not wal", mode);
  if (check.Ok()) check = Run(db, "PRAGMA synchronous=FULL");
  if (check.Ok()) check = Run(db, kCreateTable);
  return check;
}

// A failed step is left as it is so the caller can still read the error.
bool Step(sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) return false;
  // SQLite refuses new bindings on a stepped statement until it is reset, and the same statement
  // serves the next key.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return true;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Writes the kind and a value of the matching storage class together, which is the pairing LoadRow
// demands when the row is read back.
bool Put(sqlite3_stmt* statement, const std::string& key, const PreferenceValue& value) {
  BindText(statement, 1, key);
  if (const auto* number = std::get_if<int32_t>(&value)) {
    sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(statement, 3, *number);
  } else {
    sqlite3_bind_text(statement, 2, "text", -1, SQLITE_STATIC);
    BindText(statement, 3, std::get<std::string>(value));
  }
  return Step(statement);
}

bool Remove(sqlite3_stmt* statement, const std::string& key) {
  BindText(statement, 1, key);
  return Step(statement);
}

}  // namespace

void SqlitePreferences::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close(db); }

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) { Open(); }

SqlitePreferences::~SqlitePreferences() {
  // Runs while the members are still alive. Afterwards they go in reverse order of declaration, so
  // the connection closes before the lock is given up.
  if (HasUnsavedChanges()) Save();
}

void SqlitePreferences::Open() {
  lock_ = std::make_unique<sqlite::FileLock>(path_);
  // A lock file that could not be made still counts as ours: saving goes on and is only logged
  // below. Just a lock held elsewhere stops the writing.
  const bool mine = lock_->state() != sqlite::FileLock::State::kTaken;
  MemoryPreferences values;
  std::vector<std::string> skipped;
  const auto inspect = [&](sqlite3* db) {
    // One open may inspect the file up to three times (read-write, read-only, immutable), so
    // leftovers of an abandoned attempt must go first.
    values = {};
    skipped.clear();
    return Inspect(db, values, skipped);
  };
  sqlite::Opened opened = sqlite::OpenStore(path_, mine, inspect, Configure);
  // A file whose lock is held elsewhere is never moved, as the holder may be using it.
  if (opened.check.outcome == Outcome::kUnreadable && mine) {
    const std::string problem = opened.check.problem;
    opened = {};  // closes the file before it is moved
    if (!sqlite::SetAside("preferences:", path_, "corrupt", problem, "changes will not be saved",
                          setAsidePath_)) {
      access_ = StoreAccess::kUnavailable;
      return;
    }
    opened = sqlite::OpenStore(path_, true, inspect, Configure);
  }
  if (opened.read) {
    memory_ = std::move(values);
    for (const std::string& problem : skipped)
      Log::Error("preferences: {}: {}; it reads as its default, the other keys stand", path_, problem);
  }
  const bool missedLog = opened.immutable && sqlite::HasContent(path_ + "-wal");
  const std::string lastSaves =
      missedLog ? " (its write-ahead log could not be read, so the newest saves may be missing)" : "";
  if (!mine) {
    access_ = StoreAccess::kHeldByAnother;
    if (opened.read) {
      Log::Error(
          "preferences: another copy of the game holds {} (lock {}); this copy plays the saved progress{} "
          "and "
          "saves nothing this run",
          path_, lock_->path(), lastSaves);
    } else {
      Log::Error(
          "preferences: another copy of the game holds {} (lock {}), and it could not be read here ({}); "
          "this "
          "copy saves nothing this run",
          path_, lock_->path(), opened.check.problem);
    }
    return;
  }
  switch (opened.check.outcome) {
    case Outcome::kReady:
      access_ = StoreAccess::kSaving;
      // The two handles have different deleter types, so ownership passes through the raw pointer.
      db_.reset(opened.db.release());
      if (lock_->state() != sqlite::FileLock::State::kHeld)
        Log::Info("preferences: no lock file {} ({}); a second copy of the game would go unnoticed",
                  lock_->path(), lock_->problem());
      return;
    case Outcome::kReadOnly:
      access_ = StoreAccess::kReadOnly;
      Log::Error(
          "preferences: {} can be read but not written ({}); playing the saved progress{} read-only, changes "
          "of this run are not saved",
          path_, opened.check.problem, lastSaves);
      return;
    case Outcome::kUnreadable:  // set aside, and the fresh file is no store either
    case Outcome::kUnavailable:
      access_ = StoreAccess::kUnavailable;
      Log::Error("preferences: cannot open {} ({}); changes will not be saved", path_, opened.check.problem);
      return;
  }
}

std::string SqlitePreferences::SetAsideCandidate(const std::string& path,
                                                 std::chrono::system_clock::time_point when) {
  return sqlite::SetAsideCandidate(path, "corrupt", when);
}

int32_t SqlitePreferences::GetInt(const std::string& key, int32_t fallback) const {
  return memory_.GetInt(key, fallback);
}

std::string SqlitePreferences::GetString(const std::string& key, const std::string& fallback) const {
  return memory_.GetString(key, fallback);
}

bool SqlitePreferences::HasKey(const std::string& key) const { return memory_.HasKey(key); }

void SqlitePreferences::SetInt(const std::string& key, int32_t value) {
  memory_.SetInt(key, value);
  changed_.insert(key);
}

void SqlitePreferences::SetString(const std::string& key, const std::string& value) {
  memory_.SetString(key, value);
  changed_.insert(key);
}

// The key stays in the pending set although memory no longer has it; WriteChanges takes that
// absence as the order to delete the row.
void SqlitePreferences::DeleteKey(const std::string& key) {
  memory_.DeleteKey(key);
  changed_.insert(key);
}

void SqlitePreferences::DeleteAll() {
  memory_.DeleteAll();
  // Earlier pending keys are covered by the table-wide delete. After SetInt("a", 1), DeleteAll()
  // and SetInt("b", 2), only "b" is pending, so the save empties the table and inserts one row.
  changed_.clear();
  cleared_ = true;
}

bool SqlitePreferences::Save() {
  if (!HasUnsavedChanges()) return true;
  if (!db_) return false;  // the open said why, once
  std::string problem = WriteChanges();
  if (!problem.empty()) {
    // Autocommit is off only inside a transaction. When BEGIN itself failed, or SQLite has already
    // rolled back, there is nothing to undo.
    if (!sqlite3_get_autocommit(db_.get())) Run(db_.get(), "ROLLBACK");
    // Saves are tried again every second: the same failure is told once, a new one again.
    if (problem != saveProblem_)
      Log::Error("preferences: saving {} failed ({}); changes stay pending and are tried again", path_,
                 problem);
    saveProblem_ = problem;
    return false;
  }
  if (!saveProblem_.empty())
    Log::Info("preferences: saving {} works again; no pending change was lost", path_);
  saveProblem_.clear();
  changed_.clear();
  cleared_ = false;
  memory_.Save();
  return true;
}

std::string SqlitePreferences::WriteChanges() {
  sqlite3* db = db_.get();
  // IMMEDIATE takes the write lock at the start, so a busy database fails here before any row is
  // touched.
  Check check = Run(db, "BEGIN IMMEDIATE");
  if (check.Ok() && cleared_) check = Run(db, "DELETE FROM preferences");
  if (!check.Ok()) return check.problem;
  Statement put = Prepare(db, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
  Statement remove = Prepare(db, "DELETE FROM preferences WHERE key = ?1");
  if (!put || !remove) return sqlite3_errmsg(db);
  for (const auto& key : changed_) {
    std::optional<PreferenceValue> value = memory_.Find(key);
    // Memory decides at save time: a key set three times is written once with its last value.
    // Removing a row that was never stored also succeeds.
    if (!(value ? Put(put.get(), key, *value) : Remove(remove.get(), key))) return sqlite3_errmsg(db);
  }
  check = Run(db, "COMMIT");
  return check.problem;
}

}  // namespace vantle
