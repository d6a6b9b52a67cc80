#pragma once
// EventStore: an append-only log of outgoing analytics and social events in a SQLite file
// beside the preferences ("events.db"), so that nothing the game reports is lost when it
// closes. Each event carries its time (UTC, ISO 8601) and the id of the session that sent it.
// The file is capped: past `maxBytes` the oldest events are dropped.
//
// A file that is not an event store (not SQLite, damaged, other tables or columns) is renamed
// aside to "events.db.unreadable-YYYYMMDD-HHMMSS" with the files SQLite keeps beside it (-wal,
// -shm, -journal), never emptied, and a fresh store takes its place. Only the content decides
// that: a file that cannot be written (read-only folder, full disk) or is held by another copy
// of the game ("events.db.lock", as the preference store does) stays as it is, and the store
// keeps no events for this run. Either is said once in the log, as is a failing write (again
// only when the failure changes); the game goes on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace vantle {

namespace sqlite {
class FileLock;
}

struct StoredEvent {
  int64_t id = 0;
  std::string time;
  std::string session;
  std::string kind;     // "progression" or "app"
  std::string name;     // the progression status or the app event's name
  std::string payload;  // the progression name, or the parameters as JSON
};

class EventStore {
 public:
  static constexpr int64_t kDefaultMaxBytes = 5 * 1024 * 1024;

  EventStore(std::string path, std::string session, int64_t maxBytes = kDefaultMaxBytes);
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Writes the event at once (its own transaction). False, logged, when it could not.
  bool Append(const std::string& kind, const std::string& name, const std::string& payload);
  // Every stored event, oldest first.
  std::vector<StoredEvent> All() const;
  bool IsOpen() const { return db_ != nullptr; }
  // A new session id: the start time and a random part, unique enough per install.
  static std::string NewSessionId();

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  void Open();
  void Trim();
  int64_t UsedBytes() const;

  std::string path_;
  std::string session_;
  int64_t maxBytes_;
  std::unique_ptr<sqlite::FileLock> lock_;
  std::unique_ptr<sqlite3, Closer> db_;
  std::string writeProblem_;  // the write failure logged last; empty while writes work
};

}  // namespace vantle
