/*
 * Splits a command's words into options and operands, and turns every parsing fault into a
 * UsageError that keeps the option, the detail and the whole message apart. The splitting is done
 * by common::read_options; the constructor stores what it hands over and translates its faults.
 * Option values and operands are kept as string_views, so the text they point to must outlive the
 * Arguments object.
 */
#include "spload/arguments.h"

namespace spload {
namespace {

[[noreturn]] void unexpected(std::string_view operand) {
  throw UsageError("unexpected argument " + quoted(operand));
}

}  // namespace

// With no option to name, option() is empty and detail() is the whole message.
UsageError::UsageError(const std::string& message) : UsageError("", message, message) {}

UsageError::UsageError(std::string_view option, const std::string& detail)
    : UsageError(std::string(option), detail, std::string(option) + ": " + detail) {}

UsageError::UsageError(std::string option, std::string detail, const std::string& message)
    : std::runtime_error(message), option_(std::move(option)), detail_(std::move(detail)) {}

// The option's name is part of the sentence, so message and detail are the same: "--weight (bullet
// weight) must be given".
UsageError UsageError::missing(std::string_view option, std::string_view what) {
  std::string message = std::string(option) + " (" + std::string(what) + ") must be given";
  return UsageError(std::string(option), message, message);
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

Arguments::Arguments(const std::vector<std::string_view>& args, OptionGroups groups) {
  using Kind = common::OptionFault::Kind;
  try {
    operands_ = common::read_options<Arguments>(
        args, groups, [this](const OptionSpec& option, std::string_view value) {
          // emplace would silently keep the first of two values; a repeated option is reported as
          // given_twice instead.
          given_.emplace(std::string(option.name), value);
        });
  } catch (const common::OptionFault& fault) {
    switch (fault.kind()) {
      case Kind::unknown:
        throw UsageError("unknown option " + quoted(fault.option()));
      case Kind::given_twice:
        throw UsageError(fault.option(), "given twice");
      case Kind::takes_no_value:
        throw UsageError(fault.option(), "takes no value");
      case Kind::needs_value:
        throw UsageError(fault.option(), "needs a value");
      case Kind::bad_value:
        throw UsageError(fault.option(), fault.what());
    }
    // Each case above throws, so only a kind the switch does not list gets here, and its fault is
    // passed on unchanged.
    throw;
  }
}

std::optional<std::string_view> Arguments::value(std::string_view name) const {
  auto it = given_.find(name);
  if (it == given_.end()) return std::nullopt;
  return it->second;
}

std::string_view Arguments::one_operand(std::string_view what) const {
  if (operands_.empty()) throw UsageError(std::string(what) + " must be given");
  // The first operand is taken as the one wanted, so the second is named as the unexpected one.
  if (operands_.size() > 1) unexpected(operands_[1]);
  return operands_[0];
}

void Arguments::no_operands() const {
  if (!operands_.empty()) unexpected(operands_[0]);
}

}  // namespace spload
