#ifndef COMMON_COMMAND_LINE_H_
#define COMMON_COMMAND_LINE_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

/// The words of a command line of long options, one at a time: `--name value`,
/// `--name=value`, and operands (a word that does not begin with '-', "-" alone, and every
/// word after "--", which itself is passed over). What an option means, whether it takes
/// a value and what is wrong with it is the caller's: the command-line tools share only
/// the walk.
class OptionWords {
 public:
  explicit OptionWords(const std::vector<std::string_view>& args) : args_(args) {}

  /// Moves to the next word; false when there is none.
  bool next();
  bool is_operand() const { return operand_; }
  /// The operand, or the option's name ("--csv" of "--csv=a.csv").
  std::string_view word() const { return word_; }
  /// The value written after '=' in the option's own word.
  std::optional<std::string_view> attached_value() const { return attached_; }
  /// Takes the word after the option as its value; nullopt when none is left.
  std::optional<std::string_view> take_value();

 private:
  const std::vector<std::string_view>& args_;
  std::size_t next_ = 0;
  bool options_ended_ = false;
  bool operand_ = false;
  std::string_view word_;
  std::optional<std::string_view> attached_;
};

}  // namespace common

#endif  // COMMON_COMMAND_LINE_H_
