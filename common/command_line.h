#ifndef COMMON_COMMAND_LINE_H_
#define COMMON_COMMAND_LINE_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace common {

/// What a program says about itself when asked with --help or --version.
struct ProgramInfo {
  std::string_view name;     // "spcalc"
  std::string_view suite;    // "stopcalc"
  std::string_view version;  // "1.0.0"
  /// One screen: what the program does, the files it reads and writes in the current
  /// directory, where the installed data is and how to start in a new folder.
  std::string_view usage;
};

/// The line that --version prints, without its line end: "spcalc (stopcalc) 1.0.0".
std::string version_line(const ProgramInfo& info);

/// Looks at the command line before the program does anything else. With no arguments it
/// returns nullopt and the program runs its dialogue. "--help" prints the usage text and
/// "--version" the version line on `out` and return 0 (1 if `out` cannot be written). Any
/// other argument, or more than one, gives a one-line usage error on `err` and 2. Reads no
/// file and no key.
std::optional<int> handle_command_line(int argc, const char* const* argv, const ProgramInfo& info,
                                       std::ostream& out, std::ostream& err);

/// The same on standard output and standard error; the first call in every main().
std::optional<int> handle_command_line(int argc, char** argv, const ProgramInfo& info);

}  // namespace common

#endif  // COMMON_COMMAND_LINE_H_
