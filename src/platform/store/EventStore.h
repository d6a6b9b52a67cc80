#pragma once
// EventStore: an append-only log of outgoing analytics and social events in a SQLite file
// beside the preferences ("events.db"), so that nothing the game reports is lost when it
// closes. Each event carries its time (UTC, ISO 8601) and the id of the session that sent it.
// The file is capped: past `maxBytes` the oldest events are dropped.
//
// A file that cannot be opened or is not an event store is reported once and the store keeps
// no events for this run (the game goes on); the bad file is renamed aside with the files
// SQLite keeps beside it (-wal, -shm, -journal), never emptied.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace vantle {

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
  std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace vantle
