#ifndef SPLOAD_DATA_FILE_H_
#define SPLOAD_DATA_FILE_H_

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {
class FileNotices;
}  // namespace common

namespace spload {

/// A file that cannot be read or written, or that holds errors; the message names it and
/// says why. A command throws it to end: the program prints the message after "spload: "
/// and ends with status 1.
/// `lines`, when given, follow the message one a line (the candidates of a choice, say).
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  DataFileError(const std::string& message, std::vector<std::string> lines)
      : std::runtime_error(message), lines_(std::move(lines)) {}

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

/// The bytes of a regular file. A name that does not exist, is a folder, a FIFO, a device
/// or a socket, cannot be read, or holds more than 64 MB ("NAME: larger than 64 MB")
/// raises DataFileError (a FIFO is never waited on).
std::string read_data_file(const std::string& name);

/// Replaces a regular file (or makes a new one) with `bytes`: written beside it and
/// renamed over it, its permission bits kept; through a link, the file the link names is
/// replaced and the link stays. A target that exists and is not a regular file raises
/// DataFileError, as does a failed write; the old file then stays as it was. The
/// temporaries a killed run left beside it are removed and said on `notices`, here and in
/// the two writers below.
void replace_data_file(const std::string& name, std::string_view bytes,
                       common::FileNotices& notices);

/// What to say on standard error before `name` is replaced when the file has other names
/// (hard links), which keep the old content: "NAME: its other names (hard links) keep the
/// catalog as it was"; "" when it has none.
std::string hard_link_note(const std::string& name);

/// Makes a new file of `bytes` at a name where nothing stands: written beside it and put in
/// place only if the name is still free ("NAME: exists already ..." otherwise, the file
/// that stands there left as it is), so that two programs starting the same new file at
/// once never both report success.
void create_data_file(const std::string& name, std::string_view bytes,
                      common::FileNotices& notices);

/// Writes `bytes` to a file named on the command line: "-" is the standard output, a
/// device, FIFO or socket is written in place, a regular file is replaced as above.
void write_output_file(const std::string& name, std::string_view bytes,
                       common::FileNotices& notices);

}  // namespace spload

#endif  // SPLOAD_DATA_FILE_H_
