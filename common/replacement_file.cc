#include "common/replacement_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <streambuf>
#include <string_view>
#include <vector>

namespace common {

namespace {

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kBufferSize = 1 << 16;

// The temporaries the signal handlers remove. A slot's path is written before the slot is
// marked used and the mark is cleared before the path changes, so a handler never reads a
// path being written.
constexpr int kSlots = 8;
constexpr std::size_t kPathRoom = 4096;
struct Slot {
  char path[kPathRoom];
  volatile sig_atomic_t used;
};
Slot slots[kSlots];

// The handlers this file installs for a program that has none of its own (a batch program
// without the terminal's handlers), while a temporary exists.
int registered = 0;
struct sigaction previous_actions[std::size(kHandledSignals)];
bool installed[std::size(kHandledSignals)];

void remove_and_end(int) {
  remove_temporaries_on_signal();
  _exit(kExitInterrupted);
}

void install_handlers() {
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    struct sigaction current;
    installed[i] = false;
    if (sigaction(kHandledSignals[i], nullptr, &current) != 0) continue;
    // A program's own handler calls remove_temporaries_on_signal itself; an ignored signal
    // stays ignored.
    if (current.sa_handler != SIG_DFL) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = remove_and_end;
    sigemptyset(&action.sa_mask);
    installed[i] = sigaction(kHandledSignals[i], &action, &previous_actions[i]) == 0;
  }
}

void restore_handlers() {
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    if (installed[i]) sigaction(kHandledSignals[i], &previous_actions[i], nullptr);
    installed[i] = false;
  }
}

// The handled signals held back while a temporary is created and registered, so that none
// can leave it behind unregistered.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kHandledSignals) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Returns the slot, or -1 when the path is too long or every slot is taken (the temporary
// is then only removed on an ordinary end).
int register_temporary(const std::string& path) {
  if (path.size() >= kPathRoom) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].used) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slots[i].used = 1;
    if (registered++ == 0) install_handlers();
    return i;
  }
  return -1;
}

void unregister_temporary(int slot) {
  if (slot < 0) return;
  slots[slot].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (--registered == 0) restore_handlers();
}

ErrorCode error_for(int system_error) {
  switch (system_error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorCode::permission_denied;
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ErrorCode::file_not_found;
    default:
      return ErrorCode::disk_full;
  }
}

[[noreturn]] void fail(int system_error) {
  throw FileWriteError(error_for(system_error), system_error);
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string temporary_template(const std::string& target) {
  return name_beside(target, ".XXXXXX.tmp");
}

bool is_standard_output(const struct stat& info) {
  struct stat out;
  return fstat(STDOUT_FILENO, &out) == 0 && same_file(info, out);
}

}  // namespace

std::string name_beside(const std::string& target, std::string_view suffix) {
  const std::size_t slash = target.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string name = target;
  if (name.size() - start + suffix.size() > NAME_MAX) {
    name.resize(start + (suffix.size() < NAME_MAX ? NAME_MAX - suffix.size() : 0));
  }
  return name.append(suffix);
}

FileWriteError::FileWriteError(ErrorCode code, int system_error)
    : ProgramError(code), system_error_(system_error) {}

// Writes to the file descriptor, keeping the reason of the first failure.
class ReplacementFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd), data_(kBufferSize) {
    setp(data_.data(), data_.data() + data_.size());
  }
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override {
    if (!send()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return send() ? 0 : -1; }

 private:
  bool send() {
    const char* data = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && failure_ == 0) {
      ssize_t written = ::write(fd_, data, left);
      if (written < 0) {
        if (errno != EINTR) failure_ = errno;
        continue;
      }
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    setp(data_.data(), data_.data() + data_.size());
    return failure_ == 0;
  }

  int fd_;
  std::vector<char> data_;
  int failure_ = 0;
};

ReplacementFile::ReplacementFile(const std::string& target) : target_(target) {
  struct stat info;
  const bool resolves = stat(target.c_str(), &info) == 0;
  if (resolves && S_ISDIR(info.st_mode)) fail(EISDIR);
  if (resolves && is_standard_output(info)) {
    fd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) fail(errno);
    in_place_ = true;
  } else if (resolves && !S_ISREG(info.st_mode)) {
    // A FIFO is opened as a shell opens it: the program waits for a reader.
    do {
      fd_ = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) fail(errno);
    struct stat opened;
    if (fstat(fd_, &opened) != 0 || S_ISREG(opened.st_mode)) {
      // It became a regular file in the meantime; it is not written in place.
      close(fd_);
      fail(EEXIST);
    }
    in_place_ = true;
  } else {
    // Renaming needs only the folder's write permission; a write-protected file stays, as
    // cp leaves it.
    if (resolves && access(target.c_str(), W_OK) != 0) fail(errno);
    std::string name = temporary_template(target);
    {
      SignalsHeld held;
      fd_ = mkostemps(name.data(), 4, O_CLOEXEC);
      if (fd_ < 0) fail(errno);
      // With a standard stream closed the new file could take its number, and what the
      // program then prints would go into the file: it gets a number above them.
      if (fd_ <= STDERR_FILENO) {
        const int moved = fcntl(fd_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int error = errno;
        close(fd_);
        fd_ = moved;
        if (fd_ < 0) {
          unlink(name.c_str());
          fail(error);
        }
      }
      slot_ = register_temporary(name);
    }
    name_ = name;
    mode_t mode;
    if (resolves) {
      mode = info.st_mode & 0777;
      // Root rewriting another user's file gives it back to its owner; for anyone else
      // this fails harmlessly.
      [[maybe_unused]] int ignored = fchown(fd_, info.st_uid, info.st_gid);
    } else {
      const mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    if (fchmod(fd_, mode) != 0) {
      const int error = errno;
      discard();
      fail(error);
    }
  }
  if (in_place_) name_ = target;
  buffer_ = std::make_unique<Buffer>(fd_);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
}

ReplacementFile::~ReplacementFile() {
  if (!committed_) discard();
}

void ReplacementFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!in_place_ && !name_.empty()) {
    unlink(name_.c_str());
    unregister_temporary(slot_);
    slot_ = -1;
    name_.clear();
  }
}

void ReplacementFile::flush() {
  stream_->flush();
  if (!*stream_) fail(buffer_->failure() != 0 ? buffer_->failure() : EIO);
}

void ReplacementFile::commit() { finish(true); }

void ReplacementFile::commit_new() { finish(false); }

void ReplacementFile::finish(bool replace) {
  flush();
  if (in_place_) {
    close(fd_);
    fd_ = -1;
    committed_ = true;
    return;
  }
  if (fsync(fd_) != 0 && errno != EINVAL) fail(errno);
  // The name must still be the file written: in a folder others may write, it could have
  // been swapped meanwhile.
  struct stat written, named;
  if (fstat(fd_, &written) != 0 || lstat(name_.c_str(), &named) != 0 ||
      !same_file(written, named)) {
    throw FileWriteError(ErrorCode::device_io_error, EEXIST);
  }
  if (close(fd_) != 0) {
    fd_ = -1;
    fail(errno);
  }
  fd_ = -1;
  if (replace) {
    if (rename(name_.c_str(), target_.c_str()) != 0) {
      throw FileWriteError(ErrorCode::device_io_error, errno);
    }
  } else {
    // link() never replaces what stands at the target: a file another program has made
    // there meanwhile stays, and this one is removed with the temporary.
    if (link(name_.c_str(), target_.c_str()) != 0) {
      throw FileWriteError(ErrorCode::device_io_error, errno);
    }
    unlink(name_.c_str());
  }
  unregister_temporary(slot_);
  slot_ = -1;
  committed_ = true;
}

bool RegisteredTemporary::make(const std::string& path,
                               const std::function<bool(const char*)>& make_file) {
  release();
  bool made;
  int error;
  {
    SignalsHeld held;
    made = make_file(path.c_str());
    error = errno;
    if (made) slot_ = register_temporary(path);
  }
  errno = error;
  return made;
}

void RegisteredTemporary::release() {
  unregister_temporary(slot_);
  slot_ = -1;
}

void remove_temporaries_on_signal() {
  for (Slot& slot : slots) {
    if (slot.used) unlink(slot.path);
  }
}

}  // namespace common
