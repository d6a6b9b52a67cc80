#pragma once
// Opening a store's SQLite file and deciding what it is: readable and writable, readable only,
// not a readable store at all, or out of reach. Shared by the preference and the event store.
//
// Only the file's content decides "unreadable" (not SQLite, damaged, someone else's tables):
// a refused write, a full disk, a lock or a missing folder never does, so a healthy file is
// never set aside for what the machine around it does.

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantle::sqlite {

enum class Outcome {
  kReady,       // read and ready for writes
  kUnreadable,  // the content is no readable store: set it aside
  kReadOnly,    // the content was read, but nothing can be written (permissions, full disk)
  kUnavailable  // nothing could be read (no folder, no permission to read, locked)
};

struct Check {
  Outcome outcome = Outcome::kReady;
  std::string problem;
  bool Ok() const { return outcome == Outcome::kReady; }
};

Check Unreadable(std::string problem);
// The connection's last error, sorted by what it says about the file.
Check Failure(sqlite3* db);

// Steps `sql` to the end, handing each row to `onRow`, which may stop it with a failed Check.
Check EachRow(sqlite3* db, const char* sql, const std::function<Check(sqlite3_stmt*)>& onRow);
Check Run(sqlite3* db, const char* sql);

// PRAGMA quick_check answers "ok".
Check CheckIntegrity(sqlite3* db);
// The file holds no tables (a new file) or exactly `table`; `hasTable` tells which.
Check CheckTables(sqlite3* db, const std::string& table, bool& hasTable);

struct Column {
  std::string name, type;
  int notNull = 0, primaryKey = 0;
  bool operator==(const Column&) const = default;
};
// `table` has exactly these columns, in this order.
Check CheckColumns(sqlite3* db, const std::string& table, const std::vector<Column>& expected);

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct Opened {
  Database db;             // open for writing when the check is ready; closed otherwise
  Check check;             // kReadOnly keeps the problem that stopped writing
  bool read = false;       // `inspect` accepted the content (its values may be used)
  bool immutable = false;  // read as an unchanging file: a write-ahead log beside it was not read
};

// Opens `path` (creating it) and runs `inspect` on it, then `configure`. Nothing is written
// before `inspect` has accepted the file. When the file cannot be read or prepared for lack of
// write access or space, it is read again without writing anything (read-only, then as an
// immutable file) and `inspect` runs on that: a readable file then comes back kReadOnly.
// `writable` false skips the writing attempt altogether (another copy holds the store).
Opened OpenStore(const std::string& path, bool writable, const std::function<Check(sqlite3*)>& inspect,
                 const std::function<Check(sqlite3*)>& configure);

}  // namespace vantle::sqlite
