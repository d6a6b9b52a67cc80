/*
 * Moves, names and locks the files of a SQLite database through the file system, without opening
 * the database. SetAside gets a free name from SetAsideCandidate, has MoveDatabase rename the
 * files and logs how far that went; the connection should be closed before. FileLock works apart
 * from this: its constructor makes the attempt, `state_` keeps the result and the open descriptor
 * carries the lock.
 */
#include "platform/store/SqliteFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/objects/Log.h"

namespace vantle::sqlite {

namespace {

// Splits the time into whole days and a remainder, both in UTC: a remainder of 3661 seconds prints
// as 010101.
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

// Looks at a symbolic link itself, not its target, so a dangling link still counts as a name in
// use that a rename would replace.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// A leftover companion also blocks the name, because SQLite would take it for part of the database
// moved there.
bool Taken(const std::string& name) {
  if (Exists(name)) return true;
  for (const char* suffix : kCompanions) {
    if (Exists(name + suffix)) return true;
  }
  return false;
}

}  // namespace

MoveResult MoveDatabase(const std::string& from, const std::string& to) {
  MoveResult result;
  std::filesystem::rename(from, to, result.error);
  result.moved = !result.error;
  for (const char* suffix : kCompanions) {
    // If the database could not be renamed, its companions stay beside it; after a failed
    // companion the later ones stay too.
    if (result.error) break;
    // Kept apart from result.error so that an absent companion, the usual case, is not reported as
    // a failed move.
    std::error_code missing;
    if (std::filesystem::exists(from + suffix, missing))
      std::filesystem::rename(from + suffix, to + suffix, result.error);
  }
  return result;
}

std::string SetAsideCandidate(const std::string& path, const std::string& label,
                              std::chrono::system_clock::time_point when) {
  std::string base = path + "." + label + "-" + Stamp(when);
  std::string candidate = base;
  for (int counter = 2; Taken(candidate); ++counter) candidate = base + "-" + std::to_string(counter);
  return candidate;
}

bool SetAside(const std::string& what, const std::string& path, const std::string& label,
              const std::string& problem, const std::string& otherwise, std::string& asidePath) {
  const std::string aside = SetAsideCandidate(path, label, std::chrono::system_clock::now());
  const MoveResult move = MoveDatabase(path, aside);
  if (move.moved) asidePath = aside;
  if (!move.error) {
    Log::Error("{} {} is not a readable store ({}); set it aside as {} and starting afresh", what, path,
               problem, aside);
    return true;
  }
  if (move.moved) {
    // The database went, a log of it did not: a fresh store beside that log could replay it.
    Log::Error(
        "{} {} is not a readable store ({}); moved it to {}, but a file SQLite keeps beside it could not "
        "follow ({}); nothing new is started there, {}",
        what, path, problem, aside, move.error.message(), otherwise);
  } else {
    Log::Error("{} {} is not a readable store ({}); it could not be set aside ({}) and stays where it is; {}",
               what, path, problem, move.error.message(), otherwise);
  }
  return false;
}

// A missing file or a failed size query counts as no content, just like an empty file.
bool HasContent(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return !error && size > 0;
}

FileLock::FileLock(const std::string& databasePath) : path_(databasePath + ".lock") {
  // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
  // lock after the game has ended. The fallback can be read-only because flock needs no write
  // access.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that refuses new files may still hold the lock file of an earlier run.
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    problem_ = std::strerror(errno);
    return;
  }
  int code = 0;
  // Only an interruption by a signal is retried; LOCK_NB makes a lock held elsewhere fail at once
  // with EWOULDBLOCK.
  do {
    code = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (code != 0 && errno == EINTR);
  if (code == 0) {
    state_ = State::kHeld;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::kTaken;
  } else {
    // `state_` stays kUnlockable here, with the reason in `problem_`.
    problem_ = std::strerror(errno);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace vantle::sqlite
