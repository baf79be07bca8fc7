#ifndef COMMON_REPLACEMENT_FILE_H_
#define COMMON_REPLACEMENT_FILE_H_

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "common/error.h"

namespace common {

/// A failure to make, write or put in place a replacement file: the error number the user
/// sees and the system's reason (an errno value).
class FileWriteError : public ProgramError {
 public:
  FileWriteError(ErrorCode code, int system_error);
  int system_error() const { return system_error_; }

 private:
  int system_error_;
};

/// TARGET followed by SUFFIX, the target's own last name shortened where the whole would
/// pass the longest name a folder holds (NAME_MAX): a name for a file kept beside it.
std::string name_beside(const std::string& target, std::string_view suffix);

/// The new content of a file, written beside the one it replaces. It takes the place of the
/// old file only when commit() is called; otherwise it is removed and the old file stays as
/// it was.
///
/// A target that is, or links to, a device, a FIFO or a socket (/dev/null, /dev/stdout) is
/// written in place and never replaced; a target that is the same file as the standard
/// output is written there. An existing regular file the user may not write (access W_OK)
/// is refused, as cp refuses it, though the folder would allow the rename. Otherwise the
/// new file is created under a fresh name of the form TARGET.XXXXXX.tmp in the target's
/// folder (TARGET shortened to keep the name within NAME_MAX), exclusively and without following a
/// link at that name; it gets the permission bits of the file it replaces (a new target gets those
/// the umask allows). A target that is a link to a regular file is replaced by the new file; the
/// file it pointed to is left alone.
///
/// While the new file exists its name is registered, so that SIGINT, SIGTERM and SIGHUP
/// remove it before the program ends with status 130.
class ReplacementFile {
 public:
  /// Creates the new file (or opens the target to write in place). Failures raise
  /// FileWriteError: 53 for a folder that does not exist or a target that is a folder, 70
  /// for a folder that may not be written, 61 for the rest (a full disk).
  explicit ReplacementFile(const std::string& target);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  /// Where the new content goes. A failed write sets the stream's badbit.
  std::ostream& stream() { return *stream_; }

  /// The name the new content is written under: the temporary, or the target itself when
  /// it is written in place.
  const std::string& name() const { return name_; }

  /// True when the target is written in place (a device, a FIFO, a socket, the standard
  /// output): there is no old file to keep, and commit() only flushes.
  bool in_place() const { return in_place_; }

  /// Sends the buffered content on; a failed write raises 61 (FileWriteError).
  void flush();

  /// Flushes the new content (a failed write raises 61), then renames the new file over
  /// the old one (a failure raises 57).
  void commit();

  /// As commit(), for a target that must not exist yet: the new file is put at the name only
  /// when nothing stands there; else 57 (FileWriteError with EEXIST), the other file left as
  /// it is.
  void commit_new();

 private:
  class Buffer;

  void discard();
  void finish(bool replace);

  std::string target_;
  std::string name_;
  int fd_ = -1;
  bool in_place_ = false;
  bool committed_ = false;
  int slot_ = -1;  // the registration of the temporary for the signal handlers
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

/// A file of the caller's own that SIGINT, SIGTERM and SIGHUP remove, like the temporary of
/// a replacement file, while it is registered (a second name kept for a moment, say).
class RegisteredTemporary {
 public:
  RegisteredTemporary() = default;
  RegisteredTemporary(const RegisteredTemporary&) = delete;
  RegisteredTemporary& operator=(const RegisteredTemporary&) = delete;
  /// Ends the registration; the file itself is left as it is.
  ~RegisteredTemporary() { release(); }

  /// Calls make(path) with the handled signals held back and, when it returns true (it made
  /// the file), registers path, so that no signal can leave the file behind unregistered.
  /// Returns what make returned; errno is what make left.
  bool make(const std::string& path, const std::function<bool(const char*)>& make_file);

  /// Ends the registration (after the file was removed or renamed); the file is not removed.
  void release();

 private:
  int slot_ = -1;
};

/// Removes every registered temporary: async-signal-safe, for a handler of SIGINT, SIGTERM
/// or SIGHUP that then ends the program.
void remove_temporaries_on_signal();

}  // namespace common

#endif  // COMMON_REPLACEMENT_FILE_H_
