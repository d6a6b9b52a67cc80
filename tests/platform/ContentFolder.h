#pragma once
// A content folder for one test to damage: a copy of a folder in a fresh temporary directory,
// gone when the test ends. And a watch on a named pipe that says whether anyone opened it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace vantle::testing {

// What stands where a content file should be.
enum class NotAFile { Directory, Pipe, LinkLoop };

inline const char* ToString(NotAFile kind) {
  switch (kind) {
    case NotAFile::Directory:
      return "Directory";
    case NotAFile::Pipe:
      return "Pipe";
    default:
      return "LinkLoop";
  }
}

// The words a problem uses for it.
inline const char* Reason(NotAFile kind) {
  switch (kind) {
    case NotAFile::Directory:
      return "a directory, not a file";
    case NotAFile::Pipe:
      return "a named pipe (FIFO), not a file";
    default:
      return "a loop of symbolic links";
  }
}

struct ContentFolder {
  std::filesystem::path root;

  // An empty folder, or a copy of `from`.
  explicit ContentFolder(const std::filesystem::path& from = {}) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
      if (c == '/') c = '_';  // parameterised tests are named "Case/Param"
    root =
        std::filesystem::temp_directory_path() / ("vantle-content-" + std::to_string(getpid()) + "-" + test);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    if (!from.empty()) std::filesystem::copy(from, root, std::filesystem::copy_options::recursive);
  }
  ~ContentFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  std::filesystem::path Path(const std::string& relative) const { return root / relative; }
  std::string File(const std::string& relative) const { return Path(relative).generic_string(); }

  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(Path(relative).parent_path());
    std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << bytes;
  }

  // Puts `kind` where the file `relative` was.
  void Replace(const std::string& relative, NotAFile kind) const {
    const std::filesystem::path path = Path(relative);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path.parent_path());
    if (kind == NotAFile::Directory) {
      std::filesystem::create_directory(path);
    } else if (kind == NotAFile::Pipe) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    } else {
      const std::filesystem::path other = path.string() + ".other";
      std::filesystem::create_symlink(other.filename(), path);
      std::filesystem::create_symlink(path.filename(), other);
    }
  }
};

// While it lives, opens the pipe for writing whenever a reader waits on it, so that a reader
// that opened it is let go (reading nothing) instead of hanging the test; `Opened()` then
// says so. A pipe nobody opens for reading cannot be opened that way, so it stays untouched.
class PipeWatch {
 public:
  explicit PipeWatch(std::filesystem::path pipe) : pipe_(std::move(pipe)), thread_([this] { Run(); }) {}
  ~PipeWatch() {
    stop_ = true;
    thread_.join();
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  bool Opened() const { return opened_; }

 private:
  void Run() {
    while (!stop_) {
      const int fd = open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        opened_ = true;
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::filesystem::path pipe_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace vantle::testing
