#include "spload/arguments.h"

#include "common/command_line.h"

namespace spload {
namespace {

const OptionSpec* find_spec(std::string_view name, OptionGroups groups) {
  for (std::span<const OptionSpec> group : groups) {
    for (const OptionSpec& option : group) {
      if (!option.name.empty() && option.name == name) return &option;
    }
  }
  return nullptr;
}

[[noreturn]] void unexpected(std::string_view operand) {
  throw UsageError("unexpected argument " + quoted(operand));
}

}  // namespace

UsageError::UsageError(const std::string& message) : UsageError("", message, message) {}

UsageError::UsageError(std::string_view option, const std::string& detail)
    : UsageError(std::string(option), detail, std::string(option) + ": " + detail) {}

UsageError::UsageError(std::string option, std::string detail, const std::string& message)
    : std::runtime_error(message), option_(std::move(option)), detail_(std::move(detail)) {}

UsageError UsageError::missing(std::string_view option, std::string_view what) {
  std::string message = std::string(option) + " (" + std::string(what) + ") must be given";
  return UsageError(std::string(option), message, message);
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

Arguments::Arguments(const std::vector<std::string_view>& args, OptionGroups groups) {
  common::OptionWords words(args);
  while (words.next()) {
    if (words.is_operand()) {
      operands_.push_back(words.word());
      continue;
    }
    const std::string_view name = words.word();
    std::optional<std::string_view> value = words.attached_value();
    const OptionSpec* option = find_spec(name, groups);
    if (option == nullptr) throw UsageError("unknown option " + quoted(name));
    if (option->value.empty()) {
      if (value) throw UsageError(name, "takes no value");
      value = "";
    } else if (!value) {
      value = words.take_value();
      if (!value) throw UsageError(name, "needs a value");
    }
    if (!given_.emplace(std::string(name), *value).second) throw UsageError(name, "given twice");
  }
}

std::optional<std::string_view> Arguments::value(std::string_view name) const {
  auto it = given_.find(name);
  if (it == given_.end()) return std::nullopt;
  return it->second;
}

std::string_view Arguments::one_operand(std::string_view what) const {
  if (operands_.empty()) throw UsageError(std::string(what) + " must be given");
  if (operands_.size() > 1) unexpected(operands_[1]);
  return operands_[0];
}

void Arguments::no_operands() const {
  if (!operands_.empty()) unexpected(operands_[0]);
}

}  // namespace spload
