#ifndef OUTPUTS_OUTPUT_RULE_H_
#define OUTPUTS_OUTPUT_RULE_H_

// The rule every page or CSV output of spload and ggreport keeps: never over a file the
// command reads, a file you may not write, another output of the same command, or a file
// any reader of the suite recognises as one of its own (unless --force). Each part below
// tells its own formats from a file's first bytes; this part only asks them.

#include <string>
#include <vector>

#include "files/file_kind.h"

namespace outputs {

/// What the suite's readers make of an existing file.
struct Recognised {
  files::FileKind kind = files::FileKind::none;  // a suite file of files/
  /// In words, for messages: "a catalog", "a Garmin Xero (ShotView CSV) export", "a mach,cd
  /// drag table"; empty when no reader knows the file.
  std::string name;
  bool known() const { return !name.empty(); }
};

/// The file at `path` as files/ (the suite's own kinds, by name or content), chrono/ (every
/// chronograph layout it reads) and ballistics/ (a mach,cd drag table) recognise it from
/// its first bytes; nothing known for a file that is missing, unreadable or not regular.
Recognised recognise(const std::string& path);

/// Whether two names are one file: the same device and inode once the file exists, else
/// the same folder (its links resolved) and name.
bool same_output(const std::string& a, const std::string& b);

/// Checks the outputs of one command (names of files to write; standard output is left
/// out by the caller) before anything is written. Raises files::OutputRefused when an
/// output
/// - is one of `inputs` (through any name or link);
/// - is another output of the list (same_output);
/// - exists and may not be written by this user, though its folder may;
/// - exists and is recognised as a file of another kind than `writing` (a suite file of
///   another kind, a chronograph export, a drag table), unless `force`.
/// A file of the same kind, or one no reader knows, is replaced.
void check_outputs(const std::vector<std::string>& targets, files::FileKind writing,
                   const std::vector<std::string>& inputs, bool force);

/// check_outputs of one output.
void check_output(const std::string& target, files::FileKind writing,
                  const std::vector<std::string>& inputs, bool force);

}  // namespace outputs

#endif  // OUTPUTS_OUTPUT_RULE_H_
