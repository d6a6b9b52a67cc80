#include "platform/store/SqliteOpen.h"

#include "platform/store/SqliteFiles.h"
#include "platform/store/SqliteStatement.h"

namespace vantle::sqlite {

namespace {

bool IsUnreadable(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ;
}

// Another connection holds a lock: reading around it could meet a half-written file.
bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// "file:" names for sqlite3_open_v2 with SQLITE_OPEN_URI; every byte a URI could read as
// something else is %-escaped, and an absolute path gets an empty authority.
std::string Uri(const std::string& path, const char* query) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = path.starts_with("/") ? "file://" : "file:";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '.' || c == '_' || c == '-' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?" + query;
}

Opened Connect(const std::string& name, int flags) {
  Opened opened;
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  opened.db.reset(db);  // SQLite hands out a handle even when opening fails
  if (!db) {
    opened.check = {Outcome::kUnavailable, "out of memory"};
    return opened;
  }
  sqlite3_extended_result_codes(db, 1);
  // Until the file is accepted nothing may write to it, not even a checkpoint on close, and a
  // log beside it must stay for whoever looks at the file next.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (code != SQLITE_OK) opened.check = Failure(db);
  return opened;
}

Opened ReadWrite(const std::string& path, const std::function<Check(sqlite3*)>& inspect,
                 const std::function<Check(sqlite3*)>& configure) {
  Opened opened = Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!opened.check.Ok()) return opened;
  opened.check = inspect(opened.db.get());
  if (!opened.check.Ok()) return opened;
  opened.read = true;
  // SQLite opens a file it may not write read-only without a word.
  if (sqlite3_db_readonly(opened.db.get(), "main") == 1) {
    opened.check = {Outcome::kReadOnly, "the file is read-only"};
    return opened;
  }
  opened.check = configure(opened.db.get());
  if (opened.check.Ok()) sqlite3_db_config(opened.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return opened;
}

Opened ReadOnly(const std::string& path, bool immutable, const std::function<Check(sqlite3*)>& inspect) {
  Opened opened =
      Connect(Uri(path, immutable ? "immutable=1" : "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  opened.immutable = immutable;
  if (opened.check.Ok()) opened.check = inspect(opened.db.get());
  opened.read = opened.check.Ok();
  return opened;
}

}  // namespace

Check Unreadable(std::string problem) { return {Outcome::kUnreadable, std::move(problem)}; }

Check Failure(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db);
  return {IsUnreadable(code) ? Outcome::kUnreadable : Outcome::kUnavailable, sqlite3_errmsg(db)};
}

Check EachRow(sqlite3* db, const char* sql, const std::function<Check(sqlite3_stmt*)>& onRow) {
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

Check CheckTables(sqlite3* db, const std::string& table, bool& hasTable) {
  std::vector<std::string> tables;
  Check check = EachRow(db,
                        "SELECT name FROM sqlite_master WHERE type = 'table' "
                        "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name",
                        [&](sqlite3_stmt* row) {
                          tables.push_back(ColumnText(row, 0));
                          return Check{};
                        });
  if (!check.Ok()) return check;
  hasTable = tables == std::vector<std::string>{table};
  if (!tables.empty() && !hasTable) return Unreadable("holds tables other than " + table);
  return check;
}

Check CheckColumns(sqlite3* db, const std::string& table, const std::vector<Column>& expected) {
  Statement statement =
      Prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid");
  if (!statement) return Failure(db);
  sqlite3_bind_text(statement.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<Column> found;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    found.push_back({ColumnText(statement.get(), 0), ColumnText(statement.get(), 1),
                     sqlite3_column_int(statement.get(), 2), sqlite3_column_int(statement.get(), 3)});
  }
  if (code != SQLITE_DONE) return Failure(db);
  if (found != expected) return Unreadable("the " + table + " table has the wrong columns");
  return {};
}

Opened OpenStore(const std::string& path, bool writable, const std::function<Check(sqlite3*)>& inspect,
                 const std::function<Check(sqlite3*)>& configure) {
  Opened first;
  if (writable) {
    first = ReadWrite(path, inspect, configure);
    if (first.check.Ok() || first.check.outcome == Outcome::kUnreadable) return first;
    const bool busy = IsBusy(sqlite3_extended_errcode(first.db.get()));
    first.db.reset();
    if (busy) return first;
    if (!HasContent(path)) {
      first.check.outcome = Outcome::kUnavailable;  // nothing there to read: a new store that cannot be made
      return first;
    }
    if (first.read) {
      first.check.outcome = Outcome::kReadOnly;  // read, then refused writes: the values stand
      return first;
    }
  } else {
    first.check = {Outcome::kUnavailable, "another copy of the game holds it"};
  }
  // Reading needed a write the file or its folder refuses (a write-ahead log cannot be made
  // without write access or space): read the file as it is, writing nothing.
  for (bool immutable : {false, true}) {
    Opened again = ReadOnly(path, immutable, inspect);
    if (again.check.outcome == Outcome::kUnreadable) return again;
    if (again.read) {
      again.db.reset();
      again.check = {Outcome::kReadOnly, first.check.problem};
      return again;
    }
  }
  first.check.outcome = Outcome::kUnavailable;
  return first;
}

}  // namespace vantle::sqlite
