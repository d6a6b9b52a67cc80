#include "platform/store/EventStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>

#include "platform/objects/Log.h"
#include "platform/store/SqliteFiles.h"
#include "platform/store/SqliteStatement.h"

namespace vantle {

namespace {

using sqlite::ColumnText;
using sqlite::Prepare;
using sqlite::Statement;

std::string NowUtc() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "session TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, payload TEXT NOT NULL)";

}  // namespace

void EventStore::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }

EventStore::EventStore(std::string path, std::string session, int64_t maxBytes)
    : path_(std::move(path)), session_(std::move(session)), maxBytes_(maxBytes) {
  Open();
}

EventStore::~EventStore() = default;

void EventStore::Open() {
  for (int attempt = 0; attempt < 2 && !db_; ++attempt) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    // Until the file is accepted, closing it must neither fold a log into it nor delete that
    // log: both go aside as they are.
    if (raw) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (opened == SQLITE_OK &&
        sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
      sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
      db_ = std::move(db);
      return;
    }
    const std::string problem = raw ? sqlite3_errmsg(raw) : "cannot open";
    db.reset();
    if (attempt == 0 && std::filesystem::exists(path_)) {
      // Not an event store: keep its bytes, and any log SQLite kept of them, aside and start afresh.
      const std::string aside = path_ + ".unreadable-" + std::to_string(std::time(nullptr));
      const std::error_code error = sqlite::MoveDatabase(path_, aside).error;
      Log::Error("Event store {} is unreadable ({}); set aside as {}", path_, problem, aside);
      if (error) break;
    } else {
      Log::Error("Event store {} cannot be opened ({}); events of this run are not kept", path_, problem);
      break;
    }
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
  for (int i = 0; i < 5; ++i)
    sqlite3_bind_text(insert.get(), i + 1, values[i]->c_str(), static_cast<int>(values[i]->size()),
                      SQLITE_TRANSIENT);
  if (!insert || sqlite3_step(insert.get()) != SQLITE_DONE) {
    Log::Error("Event store {}: the event could not be written ({})", path_, sqlite3_errmsg(db_.get()));
    return false;
  }
  Trim();
  return true;
}

std::vector<StoredEvent> EventStore::All() const {
  std::vector<StoredEvent> events;
  if (!db_) return events;
  Statement select =
      Prepare(db_.get(), "SELECT id, time, session, kind, name, payload FROM events ORDER BY id");
  while (select && sqlite3_step(select.get()) == SQLITE_ROW)
    events.push_back({sqlite3_column_int64(select.get(), 0), ColumnText(select.get(), 1),
                      ColumnText(select.get(), 2), ColumnText(select.get(), 3), ColumnText(select.get(), 4),
                      ColumnText(select.get(), 5)});
  return events;
}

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
