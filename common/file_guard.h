#ifndef COMMON_FILE_GUARD_H_
#define COMMON_FILE_GUARD_H_

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace common {

/// The most a program reads of a file it holds whole in memory (a catalog of 100,000
/// records is about 10 MB).
inline constexpr std::uint64_t kLargestWholeFile = 64ull * 1024 * 1024;
/// How the bound reads in a message: "larger than 64 MB".
inline constexpr const char* kLargestWholeFileText = "64 MB";

/// True when both names resolve (through any link, symbolic or hard) to one file: the
/// same device and inode.
bool same_file(const std::string& a, const std::string& b);

/// The reason (an errno value) why an existing file may not be replaced by this user, as
/// cp refuses it: the file's own write permission, not only the folder's. 0 when the name
/// does not exist or may be written.
int write_refusal(const std::string& target);

/// Another program holds the lock of a file longer than a lock waits.
class LockTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// An exclusive lock (flock) on the file a name stands for, for a read-modify-write that
/// ends by renaming a new file over the name: held from before the read until after the
/// rename. Each program that changes the file takes it, so no change is lost between the
/// read and the rename of another.
///
/// After the lock is taken, the file locked is compared with the one the name stands for
/// now: when another program renamed a new file over the name meanwhile, the lock is taken
/// again on the new one. A name that does not exist is not locked (there is nothing to
/// lose). Waits at most `wait` in all, then raises LockTimeout with the message "NAME: being
/// changed by another program".
class FileLock {
 public:
  static constexpr std::chrono::milliseconds kWait{10000};

  explicit FileLock(const std::string& name, std::chrono::milliseconds wait = kWait);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  /// True when a file was locked (the name existed).
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace common

#endif  // COMMON_FILE_GUARD_H_
