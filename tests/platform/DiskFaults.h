#pragma once
// Real faults of the machine around a data directory, made in the test process itself: a
// folder or file the process may not write (permission bits, which bind root too while a
// PermissionsBind lives) and a disk that takes no more bytes (FileSizeLimit).

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

namespace vantle::testing {

// While it lives, the calling thread obeys permission bits even as root: the capabilities
// that let root write, read and change any file (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH,
// CAP_FOWNER) leave its effective set, and come back at the end. Without root nothing changes,
// as the bits bind anyway.
class PermissionsBind {
 public:
  PermissionsBind() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    changed_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionsBind() {
    if (changed_) syscall(SYS_capset, &header_, saved_);
  }
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

// Makes `path` (a folder and what it holds) read-only while it lives, as a read-only mount or a
// copied-in save of another user would be; writable again at the end so it can be removed.
class ReadOnlyTree {
 public:
  explicit ReadOnlyTree(std::filesystem::path path) : path_(std::move(path)) { Set(false); }
  ~ReadOnlyTree() { Set(true); }
  ReadOnlyTree(const ReadOnlyTree&) = delete;
  ReadOnlyTree& operator=(const ReadOnlyTree&) = delete;

 private:
  void Set(bool writable) {
    namespace fs = std::filesystem;
    using fs::perms;
    const perms write = perms::owner_write | perms::group_write | perms::others_write;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path_, error))
      fs::permissions(entry.path(), write, writable ? fs::perm_options::add : fs::perm_options::remove,
                      error);
    fs::permissions(path_, write, writable ? fs::perm_options::add : fs::perm_options::remove, error);
  }
  std::filesystem::path path_;
};

// While it lives, no write of this process reaches past byte `bytes` of any file (RLIMIT_FSIZE):
// such a write fails (EFBIG), as it would on a full disk, and reading is untouched. With the
// size of the largest file a store keeps, a file can be rewritten in place but nothing can
// grow or be made: a full disk. SIGXFSZ is ignored so the write fails instead of the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
};

}  // namespace vantle::testing
