#include "common/file_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace common {

namespace {

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && same_inode(first, second);
}

int write_refusal(const std::string& target) {
  struct stat info;
  if (stat(target.c_str(), &info) != 0) return 0;
  return access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

FileLock::FileLock(const std::string& name, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  for (;;) {
    // Not blocking on a FIFO; only a regular file is locked.
    int fd = open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // nothing there to lose; the write that follows reports what is wrong
    }
    // Never in the place of a closed standard stream, where it would pass for one.
    if (fd <= STDERR_FILENO) {
      const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
      close(fd);
      if (moved < 0) return;
      fd = moved;
    }
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      close(fd);
      return;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        close(fd);
        return;  // a file system without locks: as before there were any
      }
      if (Clock::now() >= deadline) {
        close(fd);
        throw LockTimeout(name + ": being changed by another program");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A rename between the open and the lock put another file at the name: lock that one.
    struct stat named;
    if (fstat(fd, &opened) == 0 && stat(name.c_str(), &named) == 0 && same_inode(opened, named)) {
      fd_ = fd;
      return;
    }
    close(fd);
    if (Clock::now() >= deadline) throw LockTimeout(name + ": being changed by another program");
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace common
