#ifndef SPLOAD_ARGUMENTS_H_
#define SPLOAD_ARGUMENTS_H_

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"

namespace spload {

/// A bad argument. The program prints the message on one line with the command's usage
/// and ends with status 2. `option()` names the option at fault ("" when no one option
/// is), so that a caller can tell where the value came from without reading the message.
class UsageError : public std::runtime_error {
 public:
  /// A fault of no one option: "unknown option '--speed'", "no file to check".
  explicit UsageError(const std::string& message);
  /// A fault of an option's value: the message is "--mv: " and `detail`.
  UsageError(std::string_view option, const std::string& detail);
  /// An option that must be given and is not: "--mv (muzzle velocity) must be given".
  static UsageError missing(std::string_view option, std::string_view what);

  const std::string& option() const { return option_; }
  /// The message without the option's name in front.
  const std::string& detail() const { return detail_; }

 private:
  UsageError(std::string option, std::string detail, const std::string& message);

  std::string option_;
  std::string detail_;
};

class Arguments;

/// An option a command takes: "--name VALUE", or a flag when `value` is empty; its help is
/// one text that the help wraps. Its value is kept by name in Arguments, and the command
/// reads it from there (the row's apply stays empty).
using OptionSpec = common::OptionRow<Arguments>;

/// The option groups of a command: shared ones (load_options.h) and its own.
using OptionGroups = std::span<const std::span<const OptionSpec>>;

/// The arguments of a command, split by its options: "--name value", "--name=value",
/// flags, and the operands (anything else; "--" ends the options).
class Arguments {
 public:
  /// An option that none of `groups` holds, a value missing, a flag given a value, or an
  /// option given twice raises UsageError naming it.
  Arguments(const std::vector<std::string_view>& args, OptionGroups groups);

  std::optional<std::string_view> value(std::string_view name) const;
  bool has(std::string_view name) const { return given_.count(std::string(name)) > 0; }
  const std::vector<std::string_view>& operands() const { return operands_; }

  /// The one operand a command takes; none raises UsageError "`what` must be given", a
  /// second one "unexpected argument '...'".
  std::string_view one_operand(std::string_view what) const;
  /// A command that takes no operand: one raises UsageError "unexpected argument '...'".
  void no_operands() const;

 private:
  std::map<std::string, std::string_view, std::less<>> given_;
  std::vector<std::string_view> operands_;
};

/// A text between single quotes, as messages show what was typed: 'G2'.
std::string quoted(std::string_view text);

}  // namespace spload

#endif  // SPLOAD_ARGUMENTS_H_
