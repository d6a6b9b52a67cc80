/*
 * Turns a path into the file's bytes or into a phrase saying why that failed. FileProblem judges
 * the status alone, and ReadContentFile opens a file only once that check came back empty.
 */
#include "platform/content/ContentFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace vantle {

namespace fs = std::filesystem;

namespace {

// Anything but a regular file, in a player's words.
std::string KindProblem(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a directory, not a file";
    case fs::file_type::fifo:
      return "a named pipe (FIFO), not a file";
    case fs::file_type::socket:
      return "a socket, not a file";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device, not a file";
    default:
      return "not a regular file";
  }
}

}  // namespace

std::string FileProblem(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // Tested ahead of `error`, which a missing path may set too. status() follows links, so a
  // dangling one also lands here and symlink_status() tells it apart.
  if (status.type() == fs::file_type::not_found) {
    std::error_code linkError;
    const bool link = fs::is_symlink(fs::symlink_status(path, linkError));
    return link ? "a symbolic link to a missing file" : kFileNotFound;
  }
  if (error == std::errc::too_many_symbolic_link_levels) return "a loop of symbolic links";
  if (error) return "cannot be read: " + error.message();
  if (status.type() != fs::file_type::regular) return KindProblem(status.type());
  return "";
}

bool ReadContentFile(const fs::path& path, std::string& out, std::string& problem) {
  problem = FileProblem(path);
  if (!problem.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot be opened";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets failbit on `text`, not badbit on `in`, so it still succeeds with an empty
  // `out`.
  if (in.bad()) {
    problem = "cannot be read";
    return false;
  }
  out = text.str();
  return true;
}

}  // namespace vantle
