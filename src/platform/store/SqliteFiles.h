#pragma once
// The files of one SQLite database on disk: the database and the companions SQLite keeps
// beside it.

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

}  // namespace vantle::sqlite
