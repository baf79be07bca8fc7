#ifndef FILES_FILE_KIND_H_
#define FILES_FILE_KIND_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace files {

/// The suite's own kinds of file, and `none` for any other file (a report, a text).
enum class FileKind { none, catalog, reference, limits, settings, loads_csv };

/// How a message names a kind: "a catalog", "a *.CHK file", "a *.LVL file",
/// "DEFAULT.DFT", "a CSV of loads", "no suite file".
std::string_view kind_name(FileKind kind);

/// The kind a name gives, without regard to case and whatever the file holds: *.DAT a
/// catalog, *.CHK a reference-cartridge file, *.LVL a limit file, DEFAULT.DFT the
/// settings. Only the last part of a path counts; any other name gives nothing.
std::optional<FileKind> kind_by_name(std::string_view path);

/// The kind the first bytes of a file show: a limit file's header (TLR first), a CSV of
/// loads (its header begins with the column diameter_in), the settings' 44 numbers, a
/// catalog's header (a whole count of 1 to 11 ranges, the ranges, then a record's
/// diameter and name), or a *.CHK record (a diameter, four texts and three numbers).
/// Anything else, an empty file included, is `none`.
FileKind kind_by_content(std::string_view head);

/// The kind of an existing file: by its name, else by the first bytes of its content
/// (`none` for a file that cannot be read or is not a regular file).
FileKind kind_of_file(const std::string& path);

/// A target that an output may not replace; the message names it and says why.
class OutputRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Why the output rule refuses a target, for a program that words it in its own way.
enum class OutputProblem { none, is_input, write_protected, other_kind };

/// The output rule's finding for `target` (see check_output); `found` gets the target's
/// kind (`none` when it does not exist) and `input` the input it is, if any.
OutputProblem output_problem(const std::string& target, FileKind writing,
                             const std::vector<std::string>& inputs, bool force,
                             FileKind* found = nullptr, std::string* input = nullptr);

/// The output rule of every program that writes a file the user names. Raises
/// OutputRefused, before anything is written, when `target`:
/// - is one of `inputs` (the same device and inode, through any name or link);
/// - exists and may not be written by this user (access W_OK), though its folder may;
/// - exists and is a suite file of another kind than `writing` (kind_of_file), unless
///   `force`. A file of the same kind, or one that is no suite file, is replaced.
void check_output(const std::string& target, FileKind writing,
                  const std::vector<std::string>& inputs, bool force);

}  // namespace files

#endif  // FILES_FILE_KIND_H_
