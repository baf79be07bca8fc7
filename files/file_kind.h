#ifndef FILES_FILE_KIND_H_
#define FILES_FILE_KIND_H_

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace files {

/// The suite's own kinds of file, and `none` for any other file (a report, a text). This
/// file is the one place that knows them, by name and by content: every reader that must
/// tell a file's kind asks it.
enum class FileKind { none, catalog, reference, limits, settings, loads_csv };

/// How a message names a kind: "a catalog", "a *.CHK file", "a *.LVL file",
/// "DEFAULT.DFT", "a CSV of loads", "no suite file".
std::string_view kind_name(FileKind kind);

/// The kind in words, for a message that sets two kinds side by side ("is a catalog, not
/// a limit file"): "a catalog", "a reference-cartridge file", "a limit file", "a settings
/// file", "a CSV of loads", "no suite file".
std::string_view kind_noun(FileKind kind);

/// The kind a name's suffix tells, without regard to case and whatever the file holds:
/// *.DAT a catalog, *.CHK a reference-cartridge file, *.LVL a limit file, *.DFT a
/// settings file (under any name, as a reader that is given one by name takes it). Only
/// the last part of a path counts; any other name gives nothing.
std::optional<FileKind> kind_by_suffix(std::string_view path);

/// The kind a name gives whatever the file holds, as the output rule counts it: the
/// suffixes of kind_by_suffix, but a settings file only under the name DEFAULT.DFT.
std::optional<FileKind> kind_by_name(std::string_view path);

/// The kind the first bytes of a file show: a limit file's header (TLR first), a CSV of
/// loads (its header begins with the column diameter_in), the settings' 44 numbers, a
/// catalog's header (a whole count of 1 to 11 ranges, the ranges, then a record's
/// diameter and name), or a *.CHK record (a diameter, four texts and three numbers).
/// Anything else, an empty file included, is `none`.
FileKind kind_by_content(std::string_view head);

/// How many first bytes kind_by_content looks at; file_head reads one more, so that it
/// can tell a whole file from a cut one.
inline constexpr std::size_t kKindHeadBytes = 4096;

/// The first kKindHeadBytes + 1 bytes of a regular file, for the recognisers of kinds;
/// empty for a file that cannot be read or is not a regular file (a fifo or a device is
/// never read).
std::string file_head(const std::string& path);

/// A recogniser of the output rule: the kind from a file's name (kind_by_name), else from
/// its first bytes (as file_head gives them).
FileKind kind_of(std::string_view path, std::string_view head);

/// The kind of an existing file: kind_of with its first bytes (`none` for a file that
/// cannot be read or is not a regular file).
FileKind kind_of_file(const std::string& path);

/// The kind of a file that a reader is told to read whatever its kind (spload check): by
/// its suffix (kind_by_suffix), else by its first bytes.
FileKind kind_to_read(const std::string& path);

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
