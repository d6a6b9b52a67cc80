#pragma once
// The files of one SQLite database on disk: the database and the companions SQLite keeps
// beside it, the name a damaged one is set aside under, and the lock file that keeps a second
// copy of the game from writing the same store.

#include <chrono>
#include <string>
#include <system_error>

namespace vantle::sqlite {

// Suffixes of the companion files; they belong to the database and move with it.
inline constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct MoveResult {
  bool moved = false;     // the database file itself moved
  std::error_code error;  // the first failure; later files were left where they were
};

// Renames the database `from` to `to`, then each companion present to `to` plus its suffix, so
// that no log of the old file is left to be replayed into a new database at `from`.
MoveResult MoveDatabase(const std::string& from, const std::string& to);

// The first free name "<path>.<label>-YYYYMMDD-HHMMSS" (UTC at `when`; "-2", "-3"... when
// that name or one of its companions is taken) to set an unreadable database aside under.
std::string SetAsideCandidate(const std::string& path, const std::string& label,
                              std::chrono::system_clock::time_point when);

// Moves an unreadable database aside under a fresh name and says in the log what happened, and
// only what happened; `what` starts the message ("preferences:", "Event store"), `otherwise`
// says what follows when the file stays ("changes will not be saved"). True when the database
// and its companions left `path`, so a fresh store can take its place; `asidePath` is set once
// the database file itself moved.
bool SetAside(const std::string& what, const std::string& path, const std::string& label,
              const std::string& problem, const std::string& otherwise, std::string& asidePath);

// Whether `path` is a file holding at least one byte (a store worth reading).
bool HasContent(const std::string& path);

// An exclusive advisory lock (flock) on "<database>.lock", taken without waiting and held
// while this lives; the operating system drops it when the process ends, however it ends.
// The lock file stays in place (removing it could let two copies lock two different files).
class FileLock {
 public:
  enum class State {
    kHeld,       // this one holds it
    kTaken,      // another process (or another lock in this one) holds it
    kUnlockable  // no lock file could be made or opened (a folder that is missing or read-only)
  };

  explicit FileLock(const std::string& databasePath);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  const std::string& path() const { return path_; }
  // Why the lock could not be made; empty otherwise.
  const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  int fd_ = -1;
  State state_ = State::kUnlockable;
  std::string problem_;
};

}  // namespace vantle::sqlite
