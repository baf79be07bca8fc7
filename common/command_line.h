#ifndef COMMON_COMMAND_LINE_H_
#define COMMON_COMMAND_LINE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// The exit status of a command line that cannot be used.
inline constexpr int kExitUsage = 2;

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

/// What a command line asks for before anything else: --help or --version, whichever comes
/// first, answers whatever else stands on the line (up to a "--", after which they are
/// operands like any other word).
enum class Asked { nothing, help, version };
Asked help_or_version(const std::vector<std::string_view>& args);

/// A value an option cannot take: an option's apply throws it with the reason
/// ("'fast' is not a number"), and the program shows it after the option's name.
class BadOptionValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A command line that its option rows cannot take. Each program words its own message
/// from the kind and the option; `what()` is the reason of a bad value.
class OptionFault : public std::runtime_error {
 public:
  enum class Kind { unknown, given_twice, takes_no_value, needs_value, bad_value };
  OptionFault(Kind kind, std::string_view option, const std::string& reason = "")
      : std::runtime_error(reason), kind_(kind), option_(option) {}
  Kind kind() const { return kind_; }
  const std::string& option() const { return option_; }

 private:
  Kind kind_;
  std::string option_;
};

/// One option of a command-line tool, a row of its option table: the help lists the rows
/// and the command line is read by them, so an option is listed exactly when it is taken.
/// `apply` sets the option's value in the program's `Target`, throwing BadOptionValue for
/// a value it cannot take; a program whose commands read the values later, by name
/// (spload), leaves it empty.
template <typename Target>
struct OptionRow {
  std::string_view name;          // "--csv"
  std::string_view value;         // "FILE" in the help; "" for a flag
  std::string_view help;          // wrapped to the help's width
  std::string_view section = "";  // the heading the row is listed under ("" for none)
  void (*apply)(Target& target, std::string_view value) = nullptr;
};

template <typename Target>
using OptionRows = std::span<const OptionRow<Target>>;

/// Reads the words of a command line by its options: `takes_value` tells whether an
/// option takes a value (nullopt: no such option), `take` gets each option and its value
/// ("" for a flag) in the order given. Returns the operands. Raises OptionFault for an
/// unknown option, one given twice, a flag given a value or an option without its value,
/// in that order of checking; a BadOptionValue from `take` becomes an OptionFault of kind
/// bad_value naming the option.
std::vector<std::string_view> read_options(
    const std::vector<std::string_view>& args,
    const std::function<std::optional<bool>(std::string_view name)>& takes_value,
    const std::function<void(std::string_view name, std::string_view value)>& take);

/// The row named `name` in `groups`, or none.
template <typename Target>
const OptionRow<Target>* find_option(std::span<const OptionRows<Target>> groups,
                                     std::string_view name) {
  for (OptionRows<Target> group : groups) {
    for (const OptionRow<Target>& row : group) {
      if (row.name == name) return &row;
    }
  }
  return nullptr;
}

/// read_options by rows: `take` gets each option's row and value.
template <typename Target>
std::vector<std::string_view> read_options(
    const std::vector<std::string_view>& args, std::span<const OptionRows<Target>> groups,
    const std::function<void(const OptionRow<Target>& row, std::string_view value)>& take) {
  return read_options(
      args,
      [groups](std::string_view name) -> std::optional<bool> {
        const OptionRow<Target>* row = find_option(groups, name);
        if (row == nullptr) return std::nullopt;
        return !row->value.empty();
      },
      [groups, &take](std::string_view name, std::string_view value) {
        take(*find_option(groups, name), value);
      });
}

/// read_options by rows, each option applied to `target` as it is read. Returns the
/// operands. A row without an apply is a fault of the program (std::logic_error): every
/// option listed must do something.
template <typename Target>
std::vector<std::string_view> apply_options(const std::vector<std::string_view>& args,
                                            std::span<const OptionRows<Target>> groups,
                                            Target& target) {
  return read_options<Target>(args, groups,
                              [&target](const OptionRow<Target>& row, std::string_view value) {
                                if (row.apply == nullptr) {
                                  throw std::logic_error("the option " + std::string(row.name) +
                                                         " is listed but not applied");
                                }
                                row.apply(target, value);
                              });
}

/// The text of one help row: what its left column shows and its help.
struct HelpRow {
  std::string_view left;  // "--csv FILE"
  std::string_view help;
  std::string_view section;
};

/// The option lines of a help text: each row's "  --name VALUE" in a column of
/// `help_column`, its help beside it (two blanks apart when the left part is wider),
/// wrapped at blanks within `width` columns, later lines indented to `help_column`; a
/// section's heading on a line of its own before its first row.
std::string help_lines(const std::vector<HelpRow>& rows, std::size_t help_column,
                       std::size_t width = 79);

/// help_lines of option rows.
template <typename Target>
std::string option_help(std::span<const OptionRows<Target>> groups, std::size_t help_column,
                        std::size_t width = 79) {
  std::vector<std::string> lefts;
  for (OptionRows<Target> group : groups) {
    for (const OptionRow<Target>& row : group) {
      lefts.push_back(row.value.empty() ? std::string(row.name)
                                        : std::string(row.name) + " " + std::string(row.value));
    }
  }
  std::vector<HelpRow> rows;
  std::size_t i = 0;
  for (OptionRows<Target> group : groups) {
    for (const OptionRow<Target>& row : group) rows.push_back({lefts[i++], row.help, row.section});
  }
  return help_lines(rows, help_column, width);
}

}  // namespace common

#endif  // COMMON_COMMAND_LINE_H_
