/*
 * Starts a child by spawning the game binary or by forking the test process, then signals it,
 * polls for its end and reads its error log. Both constructors leave the process id in pid_;
 * Signal, Wait and the destructor act only while it is positive. Wait alone fills status_, and
 * once it does the child has been reaped, so nothing may use the pid again: the system can hand it
 * to another process.
 */
#include "app/ChildGame.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

extern char** environ;

namespace vantle::testing {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kLookEvery = std::chrono::milliseconds(2);
}  // namespace

std::string GameBinary() { return VANTLE_GAME_BINARY; }

ChildGame::ChildGame(const std::vector<std::string>& args, const std::filesystem::path& dir)
    : errorFile_(dir / "child.err") {
  std::filesystem::create_directories(dir);
  std::vector<std::string> all{GameBinary()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, so the list must be complete before this loop
  // and stay unchanged until the spawn.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string out = (dir / "child.out").string();
  const std::string err = errorFile_.string();
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals and the blocked mask both survive an exec, so each is reset; otherwise a
  // signal sent by a test might never reach the game.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  // A failed spawn returns an error number and leaves the pid unspecified, hence the explicit -1.
  if (posix_spawn(&pid_, argv[0], &files, &attributes, argv.data(), environ) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
}

ChildGame::ChildGame(const std::function<int()>& body, const std::filesystem::path& dir)
    : errorFile_(dir / "child.err") {
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "child.out").string();
  const std::string err = errorFile_.string();
  std::fflush(nullptr);  // what the test has buffered is written once, by the test
  pid_ = fork();
  if (pid_ != 0) return;  // the test (or a fork that failed: pid -1)
  for (const auto& [fd, path] : {std::pair{STDOUT_FILENO, out}, std::pair{STDERR_FILENO, err}}) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, fd);
    close(file);
  }
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  int code = 3;
  try {
    code = body();
  } catch (...) {
  }
  // _exit does not flush stdio, so output the body left in buffers would be lost without this.
  std::fflush(nullptr);
  _exit(code);  // never back into the test runner
}

ChildGame::~ChildGame() {
  if (pid_ <= 0 || status_) return;
  // SIGKILL cannot be caught or ignored, so the blocking wait below ends, and it reaps the child
  // instead of leaving a zombie.
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
}

void ChildGame::Signal(int signal) const {
  if (pid_ > 0 && !status_) kill(pid_, signal);
}

std::optional<int> ChildGame::Wait(double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (pid_ > 0 && !status_) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. The look comes before the deadline check, so Wait(0)
    // still looks once.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
    } else if (Clock::now() >= until) {
      break;
    } else {
      std::this_thread::sleep_for(kLookEvery);
    }
  }
  return status_;
}

std::string ChildGame::Log() const {
  std::ifstream file(errorFile_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool ChildGame::WaitForLog(const std::string& text, double seconds, const std::function<void()>& each) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    if (Log().find(text) != std::string::npos) return true;
    // The child may write the text and end between the first read and this check, so the finished
    // log is read once more.
    if (Wait(0)) return Log().find(text) != std::string::npos;
    if (each) each();
    std::this_thread::sleep_for(kLookEvery);
  }
  return false;
}

}  // namespace vantle::testing
