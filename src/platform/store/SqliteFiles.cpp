#include "platform/store/SqliteFiles.h"

#include <filesystem>

namespace vantle::sqlite {

MoveResult MoveDatabase(const std::string& from, const std::string& to) {
  MoveResult result;
  std::filesystem::rename(from, to, result.error);
  result.moved = !result.error;
  for (const char* suffix : kCompanions) {
    if (result.error) break;
    std::error_code missing;
    if (std::filesystem::exists(from + suffix, missing))
      std::filesystem::rename(from + suffix, to + suffix, result.error);
  }
  return result;
}

}  // namespace vantle::sqlite
