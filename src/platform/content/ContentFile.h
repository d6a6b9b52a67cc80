#pragma once
// Reading content files from disk. A name in build.json, a template or asset reference or a
// sound clip becomes a path under the content folder, and whatever stands there is outside
// input: a directory, a named pipe, a device or a loop of symbolic links must be a reported
// problem, never an exception, and never an open() that waits for a writer.

#include <filesystem>
#include <string>

namespace vantle {

// FileProblem's word for a path with nothing there.
inline constexpr const char* kFileNotFound = "file not found";

// What keeps `path` from being read as a content file: "" for a regular file (or a symbolic
// link to one); else "file not found", "a directory, not a file", "a loop of symbolic
// links"... Only looks at the file's status, so it cannot block.
std::string FileProblem(const std::filesystem::path& path);

// Reads the whole of a regular file into `out`. False with the reason in `problem` when
// FileProblem names one or the read fails; a named pipe or a device is never opened.
bool ReadContentFile(const std::filesystem::path& path, std::string& out, std::string& problem);

}  // namespace vantle
