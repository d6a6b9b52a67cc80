/*
 * Opens the SQLite event log, appends to it and reads it back, treating a null `db_` as an
 * ordinary state in which Append refuses and All returns nothing. Construction does all the
 * opening: first the file lock, then Inspect on the content, then Configure, with one more attempt
 * once an unreadable file has been moved aside. A successful Append stamps the event with the time
 * and the session id given at construction, then trims the log to its cap. The connection is
 * declared after the lock, so it is closed before the lock is dropped.
 */
#include "platform/store/EventStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <random>

#include "platform/objects/Log.h"
#include "platform/store/SqliteFiles.h"
#include "platform/store/SqliteOpen.h"
#include "platform/store/SqliteStatement.h"

namespace vantle {

namespace {

using sqlite::Check;
using sqlite::ColumnText;
using sqlite::Outcome;
using sqlite::Prepare;
using sqlite::Statement;

// Whole seconds only, so events written within one second share a time; their order has to come
// from the id.
std::string NowUtc() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// AUTOINCREMENT never hands out a used id again, even after trimming, so id order stays insertion
// order. A change of columns here needs the same change in Inspect, or existing stores are set
// aside as unreadable.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "session TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, payload TEXT NOT NULL)";

// No tables yet (a new file), or exactly the events table of kSchema.
Check Inspect(sqlite3* db) {
  bool hasTable = false;
  Check check = sqlite::CheckIntegrity(db);
  if (check.Ok()) check = sqlite::CheckTables(db, "events", hasTable);
  // A new file passes with hasTable still false; checking its columns would find none and reject
  // it.
  if (check.Ok() && hasTable) {
    // Each entry is name, declared type, NOT NULL flag and primary key position, in table order.
    // The id has 0 for NOT NULL because the schema does not spell it out for the key.
    check = sqlite::CheckColumns(db, "events",
                                 {{"id", "INTEGER", 0, 1},
                                  {"time", "TEXT", 1, 0},
                                  {"session", "TEXT", 1, 0},
                                  {"kind", "TEXT", 1, 0},
                                  {"name", "TEXT", 1, 0},
                                  {"payload", "TEXT", 1, 0}});
  }
  return check;
}

// Runs only after Inspect has accepted the file, since both statements may write to it. On an
// existing store the CREATE changes nothing.
Check Configure(sqlite3* db) {
  Check check = sqlite::Run(db, "PRAGMA journal_mode=WAL");
  if (check.Ok()) check = sqlite::Run(db, kSchema);
  return check;
}

}  // namespace

// sqlite3_close refuses while a statement is still unfinalised, so no method may keep one beyond
// its own call.
void EventStore::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }

EventStore::EventStore(std::string path, std::string session, int64_t maxBytes)
    : path_(std::move(path)), session_(std::move(session)), maxBytes_(maxBytes) {
  Open();
}

// Defined here because the header only forward-declares FileLock, and deleting it needs the
// complete type.
EventStore::~EventStore() = default;

void EventStore::Open() {
  // Taken before the database is touched, so a file in use by another copy is neither inspected
  // nor moved aside. Only kTaken ends the attempt: with kUnlockable the store is still opened,
  // without a lock.
  lock_ = std::make_unique<sqlite::FileLock>(path_);
  if (lock_->state() == sqlite::FileLock::State::kTaken) {
    Log::Error("Event store {}: another copy of the game holds it (lock {}); events of this run are not kept",
               path_, lock_->path());
    return;
  }
  sqlite::Opened opened = sqlite::OpenStore(path_, true, Inspect, Configure);
  if (opened.check.outcome == Outcome::kUnreadable) {
    // Copied out because the next line destroys the check that holds it.
    const std::string problem = opened.check.problem;
    opened = {};  // closes the file before it is moved
    std::string aside;
    if (!sqlite::SetAside("Event store", path_, "unreadable", problem, "events of this run are not kept",
                          aside))
      return;
    opened = sqlite::OpenStore(path_, true, Inspect, Configure);
  }
  // A second kUnreadable is only logged, so a run sets aside one file at most. Just kReady fills
  // `db_`, where Closer takes over the released handle.
  switch (opened.check.outcome) {
    case Outcome::kReady:
      db_.reset(opened.db.release());
      return;
    case Outcome::kReadOnly:
      Log::Error(
          "Event store {} can be read but not written ({}); it stays as it is, events of this run are not "
          "kept",
          path_, opened.check.problem);
      return;
    case Outcome::kUnreadable:
    case Outcome::kUnavailable:
      Log::Error("Event store {} cannot be opened ({}); it stays as it is, events of this run are not kept",
                 path_, opened.check.problem);
      return;
  }
}

int64_t EventStore::UsedBytes() const {
  auto pragma = [&](const char* sql) {
    Statement statement = Prepare(db_.get(), sql);
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0)
                                                                    : 0;
  };
  return (pragma("PRAGMA page_count") - pragma("PRAGMA freelist_count")) * pragma("PRAGMA page_size");
}

void EventStore::Trim() {
  // Drop the oldest tenth of the events until the file fits again; freed pages are reused.
  for (int round = 0; round < 20 && UsedBytes() > maxBytes_; ++round) {
    // Integer division makes 25 events lose 2; below ten the quotient is 0 and MAX still removes
    // one. The limit of 20 rounds ends the loop even if deletes fail and the size never falls.
    sqlite3_exec(db_.get(),
                 "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT "
                 "MAX(1, (SELECT COUNT(*) FROM events) / 10))",
                 nullptr, nullptr, nullptr);
  }
}

bool EventStore::Append(const std::string& kind, const std::string& name, const std::string& payload) {
  if (!db_) return false;
  Statement insert =
      Prepare(db_.get(), "INSERT INTO events (time, session, kind, name, payload) VALUES (?, ?, ?, ?, ?)");
  const std::string time = NowUtc();
  const std::string* values[] = {&time, &session_, &kind, &name, &payload};
  // Parameters count from 1, and `values` must keep the order of the INSERT's columns. Passing the
  // size keeps text after an embedded zero byte.
  for (int i = 0; i < 5; ++i)
    sqlite3_bind_text(insert.get(), i + 1, values[i]->c_str(), static_cast<int>(values[i]->size()),
                      SQLITE_TRANSIENT);
  if (!insert || sqlite3_step(insert.get()) != SQLITE_DONE) {
    // Told once, and again only when the failure changes (a full disk fails every event).
    const std::string problem = sqlite3_errmsg(db_.get());
    if (problem != writeProblem_)
      Log::Error("Event store {}: the event could not be written ({})", path_, problem);
    writeProblem_ = problem;
    return false;
  }
  if (!writeProblem_.empty()) Log::Info("Event store {}: events are written again", path_);
  writeProblem_.clear();
  // Trimming comes after the insert so that the new event counts towards the cap; its outcome does
  // not change the result.
  Trim();
  return true;
}

std::vector<StoredEvent> EventStore::All() const {
  std::vector<StoredEvent> events;
  if (!db_) return events;
  Statement select =
      Prepare(db_.get(), "SELECT id, time, session, kind, name, payload FROM events ORDER BY id");
  // The SELECT lists its columns in the field order of StoredEvent, which this positional
  // initialisation relies on.
  while (select && sqlite3_step(select.get()) == SQLITE_ROW)
    events.push_back({sqlite3_column_int64(select.get(), 0), ColumnText(select.get(), 1),
                      ColumnText(select.get(), 2), ColumnText(select.get(), 3), ColumnText(select.get(), 4),
                      ColumnText(select.get(), 5)});
  return events;
}

// Seconds since the epoch, a dash and eight hex digits; the random part tells apart two sessions
// started in the same second.
std::string EventStore::NewSessionId() {
  std::random_device device;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  char text[48];
  std::snprintf(text, sizeof text, "%lld-%08x",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now).count()),
                device());
  return text;
}

}  // namespace vantle
