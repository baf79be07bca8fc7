#ifndef COMMON_REPLACEMENT_FILE_H_
#define COMMON_REPLACEMENT_FILE_H_

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace common {

class FileNotices;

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

/// A temporary that a replacement of a file left beside it when its run was killed: named
/// TARGET.PID.XXXXXX.tmp (TARGET shortened as name_beside shortens it), a regular file
/// older than 60 s whose process PID no longer runs (kill(pid, 0) fails with ESRCH).
struct StaleTemporary {
  std::string name;  // its path, in the target's folder
  long pid = 0;
  int error = 0;  // why it could not be removed (an errno value); 0 once removed
};

/// A fresh name for a temporary of this process beside `target`: TARGET.PID.XXXXXX.tmp,
/// the XXXXXX six random letters and digits (a second name kept for a moment, say, which
/// stale_temporaries finds when a killed run leaves it).
std::string temporary_name_beside(const std::string& target);

/// The stale temporaries beside `target`, in the order of their names; none when its
/// folder cannot be read.
std::vector<StaleTemporary> stale_temporaries(const std::string& target);

/// Makes a write past the limit of a file's size (ulimit -f) fail with EFBIG, as a full
/// disk fails, instead of ending the program by SIGXFSZ with its temporary left behind:
/// for the start of every program that writes.
void ignore_file_size_signal();

/// The new content of a file, written beside the one it replaces. It takes the place of the
/// old file only when commit() is called; otherwise it is removed and the old file stays as
/// it was.
///
/// A target that is, or links to, a device, a FIFO or a socket (/dev/null, /dev/stdout) is
/// written in place and never replaced; a target that is the same file as the standard
/// output is written there. An existing regular file the user may not write (access W_OK)
/// is refused, as cp refuses it, though the folder would allow the rename. Otherwise the
/// new file is made in the target's folder without a name (O_TMPFILE), so that a run
/// killed before commit() leaves nothing; commit() gives it a name beside the target and
/// renames that over the target. Where the file system has no unnamed files it is
/// created under a fresh name TARGET.PID.XXXXXX.tmp (TARGET shortened to keep the name
/// within NAME_MAX), exclusively and without following a link at that name. Before it
/// makes the new file it removes the stale temporaries of the target (stale_temporaries)
/// and says so through the file notices it is given, if any. The new file
/// gets the permission bits of the file it replaces (a new target gets those the umask
/// allows). A target that is a link to a regular file is replaced by the new file; the
/// file it pointed to is left alone.
///
/// While the new file exists its name is registered, so that SIGINT, SIGTERM and SIGHUP
/// remove it before the program ends with status 130.
class ReplacementFile {
 public:
  /// How the new file is made: without a name where the file system allows it, or named
  /// from the start (the form of a file system without unnamed files).
  enum class Form { unnamed, named };

  /// Creates the new file (or opens the target to write in place). Failures raise
  /// FileWriteError: 53 for a folder that does not exist or a target that is a folder, 70
  /// for a folder that may not be written, 61 for the rest (a full disk). `notices`, when
  /// given, hears of each stale temporary removed (the constructor does not keep it).
  explicit ReplacementFile(const std::string& target, FileNotices* notices = nullptr,
                           Form form = Form::unnamed);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  /// Where the new content goes. A failed write sets the stream's badbit.
  std::ostream& stream() { return *stream_; }

  /// The name the new content is written under: the named temporary, the target itself
  /// when it is written in place, or "" for a new file without a name.
  const std::string& name() const { return name_; }

  /// True when the new file has no name until commit().
  bool unnamed() const { return unnamed_; }

  /// The stale temporaries of the target found when the new file was made, each removed
  /// (error 0) or not (its errno).
  const std::vector<StaleTemporary>& stale_removed() const { return stale_; }

  /// A new descriptor that reads the new content from its start, after what has been
  /// written (flushed first), for a check before commit(); the caller closes it. Raises
  /// FileWriteError when it cannot be opened (or the target is written in place).
  int open_to_read();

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
  bool open_unnamed(const std::string& folder);
  void open_named();
  void name_beside_target();

  std::string target_;
  std::string name_;
  int fd_ = -1;
  bool in_place_ = false;
  bool unnamed_ = false;
  std::vector<StaleTemporary> stale_;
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
