#ifndef COMMON_FILE_NOTICE_H_
#define COMMON_FILE_NOTICE_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// Where a program that runs in the program frame says that a data file could not be
/// opened: one line with its name, the folder it was looked for in, why, and where the
/// shipped copies are, e.g.
///   spcalc: RIFLE.DAT: cannot be opened in /home/me (No such file or directory); the
///   shipped data files are in /usr/local/share/stopcalc/data (make run copies them)
/// The screen shows its own message (FILE NOT FOUND, Error 53) as ever. The program frame
/// makes one and the program passes it to the readers of its files (files::FileTable) and
/// to the writers that replace them (ReplacementFile); a reader or writer without one notes
/// nothing (the command-line tools have messages of their own for unopened files).
class FileNotices {
 public:
  /// Notes of `program` on standard error, kept back until end() while standard error is
  /// the terminal the program draws on.
  explicit FileNotices(std::string_view program);

  /// Notes on `err`; with `keep_back` each is kept until end(), once for each name.
  FileNotices(std::string_view program, std::ostream& err, bool keep_back);

  FileNotices(const FileNotices&) = delete;
  FileNotices& operator=(const FileNotices&) = delete;

  /// The file `name` could not be opened for the reason `error` (an errno value). Bytes
  /// that are not printable are written as \xNN.
  void note_unopened_file(std::string_view name, int error);

  /// A temporary that an earlier run, killed while it replaced a file, left beside it
  /// (`name`, of process `pid`, which no longer runs) has been removed (`error` 0), or could
  /// not be (an errno value): "spload: RIFLE.DAT.4711.Ab12Cd.tmp: removed, a temporary left
  /// by process 4711, which no longer runs".
  void note_stale_temporary(std::string_view name, long pid, int error);

  /// At the end of the program, once the terminal is given back: the notes kept back.
  void end();

 private:
  void say(const std::string& line);

  std::string program_;
  std::ostream& err_;
  bool keep_back_;
  std::vector<std::string> kept_;
};

}  // namespace common

#endif  // COMMON_FILE_NOTICE_H_
