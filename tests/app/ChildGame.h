#pragma once
// The built game run as a child process, for what only a real process shows: signals, kills
// and what they leave in the data directory. Its standard output and error go to files in
// `dir`; the signals the game handles start at their default actions, whatever the test
// runner inherited. A child still running at destruction is killed.
//
// A child can also be a copy of the test process running the game's code from the test (a
// fork), for a game driven frame by frame: it can kill itself at an exact frame.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantle::testing {

class ChildGame {
 public:
  ChildGame(const std::vector<std::string>& args, const std::filesystem::path& dir);
  // Runs `body` in a copy of this process; the copy ends with its result as the exit status
  // (3 when it throws).
  ChildGame(const std::function<int()>& body, const std::filesystem::path& dir);
  ~ChildGame();
  ChildGame(const ChildGame&) = delete;
  ChildGame& operator=(const ChildGame&) = delete;

  bool started() const { return pid_ > 0; }
  void Signal(int signal) const;
  // The wait status once the child has ended, within `seconds`; nothing while it runs.
  std::optional<int> Wait(double seconds);
  // What the child has logged so far.
  std::string Log() const;
  // Waits until the log holds `text`, calling `each` between looks; false when the child
  // ended first or `seconds` passed.
  bool WaitForLog(const std::string& text, double seconds, const std::function<void()>& each = {});

 private:
  std::filesystem::path errorFile_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The game binary of this build.
std::string GameBinary();

}  // namespace vantle::testing
