#ifndef SPLOAD_DATA_FILE_H_
#define SPLOAD_DATA_FILE_H_

#include <stdexcept>
#include <string>
#include <string_view>

namespace spload {

/// A file that cannot be read or written, or that holds errors; the message names it and
/// says why. A command throws it to end: the program prints the message after "spload: "
/// and ends with status 1.
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The bytes of a regular file. A name that does not exist, is a folder, a FIFO, a device
/// or a socket, cannot be read, or holds more than 64 MB ("NAME: larger than 64 MB")
/// raises DataFileError (a FIFO is never waited on).
std::string read_data_file(const std::string& name);

/// Replaces a regular file (or makes a new one) with `bytes`: written beside it and
/// renamed over it, its permission bits kept; through a link, the file the link names is
/// replaced and the link stays. A target that exists and is not a regular file raises
/// DataFileError, as does a failed write; the old file then stays as it was.
void replace_data_file(const std::string& name, std::string_view bytes);

/// Makes a new file of `bytes` at a name where nothing stands: written beside it and put in
/// place only if the name is still free ("NAME: exists already ..." otherwise, the file
/// that stands there left as it is), so that two programs starting the same new file at
/// once never both report success.
void create_data_file(const std::string& name, std::string_view bytes);

/// Writes `bytes` to a file named on the command line: "-" is the standard output, a
/// device, FIFO or socket is written in place, a regular file is replaced as above.
void write_output_file(const std::string& name, std::string_view bytes);

}  // namespace spload

#endif  // SPLOAD_DATA_FILE_H_
