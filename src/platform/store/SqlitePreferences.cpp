#include "platform/store/SqlitePreferences.h"

#include "platform/objects/Log.h"
#include "platform/store/SqliteFiles.h"
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace vantle {

namespace {

// The value column has no declared type, so SQLite keeps integers and texts as given.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'text')), "
    "value NOT NULL)";

using sqlite::ColumnText;
using sqlite::Prepare;
using sqlite::Statement;

// How far an open got. A file that is unreadable gets set aside; one that is unavailable
// (locked, no permission, no directory) is left alone.
enum class Outcome { kReady, kUnreadable, kUnavailable };

struct Check {
  Outcome outcome = Outcome::kReady;
  std::string problem;
  bool Ok() const { return outcome == Outcome::kReady; }
};

Check Unreadable(std::string problem) { return {Outcome::kUnreadable, std::move(problem)}; }

bool IsUnreadable(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ;
}

Check Failure(sqlite3* db) {
  int code = sqlite3_extended_errcode(db);
  return {IsUnreadable(code) ? Outcome::kUnreadable : Outcome::kUnavailable, sqlite3_errmsg(db)};
}

// Steps `sql` to the end, handing each row to `onRow`, which may stop it with a failed Check.
template <typename OnRow>
Check EachRow(sqlite3* db, const char* sql, OnRow onRow) {
  Statement statement = Prepare(db, sql);
  if (!statement) return Failure(db);
  int code = SQLITE_OK;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    Check check = onRow(statement.get());
    if (!check.Ok()) return check;
  }
  return code == SQLITE_DONE ? Check{} : Failure(db);
}

Check Run(sqlite3* db, const char* sql) {
  return EachRow(db, sql, [](sqlite3_stmt*) { return Check{}; });
}

Check CheckIntegrity(sqlite3* db) {
  std::vector<std::string> report;
  Check check = EachRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
    report.push_back(ColumnText(row, 0));
    return Check{};
  });
  if (check.Ok() && (report.size() != 1 || report.front() != "ok")) {
    return Unreadable("integrity check: " + (report.empty() ? std::string("no answer") : report.front()));
  }
  return check;
}

// A store holds no tables yet (a new file) or exactly ours; anything else is someone else's file.
Check CheckTables(sqlite3* db, bool& hasTable) {
  std::vector<std::string> tables;
  Check check = EachRow(db,
                        "SELECT name FROM sqlite_master WHERE type = 'table' "
                        "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name",
                        [&](sqlite3_stmt* row) {
                          tables.push_back(ColumnText(row, 0));
                          return Check{};
                        });
  if (!check.Ok()) return check;
  hasTable = tables == std::vector<std::string>{"preferences"};
  if (!tables.empty() && !hasTable) return Unreadable("holds tables other than preferences");
  return check;
}

Check CheckColumns(sqlite3* db) {
  struct Column {
    std::string name, type;
    int notNull = 0, primaryKey = 0;
    bool operator==(const Column&) const = default;
  };
  const std::vector<Column> expected = {{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};
  std::vector<Column> found;
  Check check =
      EachRow(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('preferences') ORDER BY cid",
              [&](sqlite3_stmt* row) {
                found.push_back({ColumnText(row, 0), ColumnText(row, 1), sqlite3_column_int(row, 2),
                                 sqlite3_column_int(row, 3)});
                return Check{};
              });
  if (check.Ok() && found != expected) return Unreadable("the preferences table has the wrong columns");
  return check;
}

Check LoadRow(sqlite3_stmt* row, MemoryPreferences& into) {
  std::string key = ColumnText(row, 0);
  std::string kind = ColumnText(row, 1);
  int type = sqlite3_column_type(row, 2);
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return Unreadable("a key is not a text");
  if (kind == "text" && type == SQLITE_TEXT) {
    into.SetString(key, ColumnText(row, 2));
    return {};
  }
  sqlite3_int64 number = sqlite3_column_int64(row, 2);
  if (kind == "int" && type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<int32_t>::max()) {
    into.SetInt(key, static_cast<int32_t>(number));
    return {};
  }
  return Unreadable("key '" + key + "' holds no valid " + kind + " value");
}

Check Inspect(sqlite3* db, MemoryPreferences& into) {
  bool hasTable = false;
  Check check = CheckIntegrity(db);
  if (check.Ok()) check = CheckTables(db, hasTable);
  if (check.Ok() && hasTable) check = CheckColumns(db);
  if (check.Ok() && hasTable) {
    check = EachRow(db, "SELECT key, kind, value FROM preferences",
                    [&](sqlite3_stmt* row) { return LoadRow(row, into); });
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
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return true;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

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

std::string Stamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  auto day = floor<days>(when);
  year_month_day date{day};
  hh_mm_ss time{floor<seconds>(when - day)};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u-%02lld%02lld%02lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()));
  return text;
}

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool Taken(const std::string& name) {
  if (Exists(name)) return true;
  for (const char* suffix : sqlite::kCompanions) {
    if (Exists(name + suffix)) return true;
  }
  return false;
}

}  // namespace

// Opening and inspecting a file, not yet accepted as the store.
struct SqlitePreferences::Opened {
  Check check;
  Database db;
  MemoryPreferences values;
  bool loaded = false;
};

void SqlitePreferences::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close(db); }

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) { Open(); }

SqlitePreferences::~SqlitePreferences() {
  if (HasUnsavedChanges()) Save();
}

SqlitePreferences::Opened SqlitePreferences::TryOpen() const {
  Opened opened;
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  opened.db.reset(db);  // SQLite hands out a handle even when opening fails
  if (code != SQLITE_OK) {
    opened.check = Failure(db);
    return opened;
  }
  sqlite3_extended_result_codes(db, 1);
  // Until the file is accepted nothing may write to it, not even a checkpoint on close.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  opened.check = Inspect(db, opened.values);
  opened.loaded = opened.check.Ok();
  if (opened.check.Ok()) opened.check = Configure(db);
  if (opened.check.Ok()) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return opened;
}

void SqlitePreferences::Open() {
  Opened opened = TryOpen();
  if (opened.check.outcome == Outcome::kUnreadable) {
    std::string problem = opened.check.problem;
    opened = {};  // closes the file before it is moved
    if (!SetAside(problem)) return;
    opened = TryOpen();
  }
  // Values read from a file that then refused writes are still this run's preferences.
  if (opened.loaded) memory_ = std::move(opened.values);
  if (!opened.check.Ok()) {
    Log::Error("preferences: cannot open {} ({}); changes will not be saved", path_, opened.check.problem);
    return;
  }
  db_ = std::move(opened.db);
}

bool SqlitePreferences::SetAside(const std::string& problem) {
  std::string aside = SetAsideCandidate(path_, std::chrono::system_clock::now());
  const sqlite::MoveResult move = sqlite::MoveDatabase(path_, aside);
  if (move.moved) setAsidePath_ = aside;
  if (move.error) {
    Log::Error(
        "preferences: {} is not a readable store ({}) and setting it aside as {} failed ({}); "
        "changes will not be saved",
        path_, problem, aside, move.error.message());
    return false;
  }
  Log::Error("preferences: {} is not a readable store ({}); set it aside as {} and starting empty", path_,
             problem, aside);
  return true;
}

std::string SqlitePreferences::SetAsideCandidate(const std::string& path,
                                                 std::chrono::system_clock::time_point when) {
  std::string base = path + ".corrupt-" + Stamp(when);
  std::string candidate = base;
  for (int counter = 2; Taken(candidate); ++counter) candidate = base + "-" + std::to_string(counter);
  return candidate;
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

void SqlitePreferences::DeleteKey(const std::string& key) {
  memory_.DeleteKey(key);
  changed_.insert(key);
}

void SqlitePreferences::DeleteAll() {
  memory_.DeleteAll();
  changed_.clear();
  cleared_ = true;
}

bool SqlitePreferences::Save() {
  if (!HasUnsavedChanges()) return true;
  if (!db_) {
    Log::Error("preferences: {} is not open; changes are not saved", path_);
    return false;
  }
  std::string problem = WriteChanges();
  if (!problem.empty()) {
    if (!sqlite3_get_autocommit(db_.get())) Run(db_.get(), "ROLLBACK");
    Log::Error("preferences: saving {} failed ({}); changes stay pending", path_, problem);
    return false;
  }
  changed_.clear();
  cleared_ = false;
  memory_.Save();
  return true;
}

std::string SqlitePreferences::WriteChanges() {
  sqlite3* db = db_.get();
  Check check = Run(db, "BEGIN IMMEDIATE");
  if (check.Ok() && cleared_) check = Run(db, "DELETE FROM preferences");
  if (!check.Ok()) return check.problem;
  Statement put = Prepare(db, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
  Statement remove = Prepare(db, "DELETE FROM preferences WHERE key = ?1");
  if (!put || !remove) return sqlite3_errmsg(db);
  for (const auto& key : changed_) {
    std::optional<PreferenceValue> value = memory_.Find(key);
    if (!(value ? Put(put.get(), key, *value) : Remove(remove.get(), key))) return sqlite3_errmsg(db);
  }
  check = Run(db, "COMMIT");
  return check.problem;
}

}  // namespace vantle
