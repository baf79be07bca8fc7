#include "common/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <streambuf>
#include <string_view>
#include <vector>

#include "common/file_notice.h"

namespace common {

namespace {

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kBufferSize = 1 << 16;

// A signal handler can reach only global state: what the handlers use is kept in statics.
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

// Gives a registered slot a new path (the handled signals held by the caller); a temporary
// without a slot gets one if there is room.
int rename_slot(int slot, const std::string& path) {
  if (slot < 0) return register_temporary(path);
  if (path.size() >= kPathRoom) {
    unregister_temporary(slot);
    return -1;
  }
  slots[slot].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(slots[slot].path, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  slots[slot].used = 1;
  return slot;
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

constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kMarkLength = 6;  // the XXXXXX of a temporary's name
constexpr std::time_t kStaleAfterSeconds = 60;

// TARGET.PID.XXXXXX.tmp, the XXXXXX as given (a template's, or six letters and digits).
std::string temporary_name(const std::string& target, std::string_view mark) {
  return name_beside(target, "." + std::to_string(getpid()) + "." + std::string(mark) +
                                 std::string(kTemporaryEnd));
}

// Six letters and digits, fresh each time.
std::string fresh_mark() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kMarkLength];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    std::random_device device;
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device());
  }
  std::string mark;
  for (unsigned char byte : bytes) mark += kLetters[byte % (sizeof kLetters - 1)];
  return mark;
}

// The folder a target's temporaries go in, and its last name.
std::string folder_of(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : target.substr(0, slash);
}

std::string last_name(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

// The process id in `entry` when it is the name of a temporary of the target whose last
// name is `base` (TARGET.PID.XXXXXX.tmp, TARGET shortened where the whole is NAME_MAX long).
std::optional<long> temporary_of(std::string_view entry, std::string_view base) {
  if (!entry.ends_with(kTemporaryEnd)) return std::nullopt;
  std::string_view rest = entry.substr(0, entry.size() - kTemporaryEnd.size());
  if (rest.size() < kMarkLength + 1) return std::nullopt;
  const std::string_view mark = rest.substr(rest.size() - kMarkLength);
  if (!std::all_of(mark.begin(), mark.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
    return std::nullopt;
  }
  rest.remove_suffix(kMarkLength);
  if (!rest.ends_with('.')) return std::nullopt;
  rest.remove_suffix(1);
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view digits = rest.substr(dot + 1);
  if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::string_view prefix = rest.substr(0, dot);
  const bool whole = prefix == base;
  const bool shortened =
      entry.size() == NAME_MAX && prefix.size() < base.size() && base.starts_with(prefix);
  if (!whole && !shortened) return std::nullopt;
  return std::stol(std::string(digits));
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

std::string temporary_name_beside(const std::string& target) {
  return temporary_name(target, fresh_mark());
}

std::vector<StaleTemporary> stale_temporaries(const std::string& target) {
  std::vector<StaleTemporary> found;
  const std::string folder = folder_of(target);
  const std::string base = last_name(target);
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return found;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(listing)) {
    const std::optional<long> pid = temporary_of(entry->d_name, base);
    if (!pid) continue;
    const std::string path = (folder == "/" ? "" : folder) + "/" + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (now - info.st_mtime <= kStaleAfterSeconds) continue;
    if (kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
    found.push_back({target.find('/') == std::string::npos ? entry->d_name : path, *pid, 0});
  }
  closedir(listing);
  std::sort(found.begin(), found.end(),
            [](const StaleTemporary& a, const StaleTemporary& b) { return a.name < b.name; });
  return found;
}

void ignore_file_size_signal() { signal(SIGXFSZ, SIG_IGN); }

ReplacementFile::ReplacementFile(const std::string& target, FileNotices* notices, Form form)
    : target_(target) {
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
    // What a killed run of this program left here goes first.
    stale_ = stale_temporaries(target);
    for (StaleTemporary& stale : stale_) {
      stale.error = unlink(stale.name.c_str()) == 0 ? 0 : errno;
      if (notices != nullptr) notices->note_stale_temporary(stale.name, stale.pid, stale.error);
    }
    {
      SignalsHeld held;
      if (form == Form::named || !open_unnamed(folder_of(target))) open_named();
      // With a standard stream closed the new file could take its number, and what the
      // program then prints would go into the file: it gets a number above them.
      if (fd_ <= STDERR_FILENO) {
        const int moved = fcntl(fd_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int error = errno;
        close(fd_);
        fd_ = moved;
        if (fd_ < 0) {
          if (!unnamed_) unlink(name_.c_str());
          name_.clear();
          fail(error);
        }
      }
      // A new file without a name holds a slot too, so that the handlers end the program
      // with 130 whatever its form.
      slot_ = register_temporary(name_);
    }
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

namespace {

// The name under which this process reaches an open file of its own.
std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

// A new file without a name in the folder, which linkat can name later through the
// descriptor's path: false where the file system has no such files (or that path does not
// lead to it), so that the caller makes a named one. Other failures raise as a named one's
// would.
bool ReplacementFile::open_unnamed(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    fail(errno);
  }
  struct stat opened, reached;
  if (fstat(fd, &opened) != 0 || stat(descriptor_path(fd).c_str(), &reached) != 0 ||
      !same_file(opened, reached)) {
    close(fd);
    return false;
  }
  fd_ = fd;
  unnamed_ = true;
  return true;
}

void ReplacementFile::open_named() {
  std::string name = temporary_name(target_, "XXXXXX");
  fd_ = mkostemps(name.data(), static_cast<int>(kTemporaryEnd.size()), O_CLOEXEC);
  if (fd_ < 0) fail(errno);
  name_ = name;
}

// Gives the new file without a name a fresh name beside the target, registered in place
// of its slot with the signals held, so that none leaves the name behind.
void ReplacementFile::name_beside_target() {
  SignalsHeld held;
  const std::string from = descriptor_path(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporary_name_beside(target_);
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = name;
      slot_ = rename_slot(slot_, name_);
      unnamed_ = false;
      return;
    }
    if (errno != EEXIST) break;
  }
  throw FileWriteError(ErrorCode::device_io_error, errno);
}

ReplacementFile::~ReplacementFile() {
  if (!committed_) discard();
}

void ReplacementFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (in_place_) return;
  if (!name_.empty()) unlink(name_.c_str());
  unregister_temporary(slot_);
  slot_ = -1;
  name_.clear();
}

void ReplacementFile::flush() {
  stream_->flush();
  if (!*stream_) fail(buffer_->failure() != 0 ? buffer_->failure() : EIO);
}

int ReplacementFile::open_to_read() {
  flush();
  if (in_place_ || fd_ < 0) fail(EINVAL);
  // The descriptor's path is a link to the file; a named temporary's is never followed.
  const int fd = unnamed_ ? open(descriptor_path(fd_).c_str(), O_RDONLY | O_CLOEXEC)
                          : open(name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fail(errno);
  struct stat written, opened;
  if (fstat(fd_, &written) != 0 || fstat(fd, &opened) != 0 || !same_file(written, opened)) {
    close(fd);
    throw FileWriteError(ErrorCode::device_io_error, EEXIST);
  }
  return fd;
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
  if (unnamed_ && !replace) {
    // linkat() never replaces what stands at the target: a file another program has made
    // there meanwhile stays, and this one goes with its descriptor.
    if (linkat(AT_FDCWD, descriptor_path(fd_).c_str(), AT_FDCWD, target_.c_str(),
               AT_SYMLINK_FOLLOW) != 0) {
      throw FileWriteError(ErrorCode::device_io_error, errno);
    }
    close(fd_);
    fd_ = -1;
    unregister_temporary(slot_);
    slot_ = -1;
    committed_ = true;
    return;
  }
  // A name beside the target, then a rename over it: only a kill between the two leaves
  // the name, and stale_temporaries finds it.
  if (unnamed_) name_beside_target();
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
    if (slot.used && slot.path[0] != '\0') unlink(slot.path);
  }
}

}  // namespace common
