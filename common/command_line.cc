#include "common/command_line.h"

#include <iostream>

#include "common/error.h"

namespace common {

namespace {

inline constexpr int kExitUsage = 2;

/// Writes an answer to --help or --version; a stream that cannot take it is an error, so
/// "spcalc --help > /dev/full" does not end as a success.
int answer(std::string_view text, const ProgramInfo& info, std::ostream& out, std::ostream& err) {
  out << text;
  out.flush();
  if (out) return kExitNormal;
  err << info.name << ": cannot write to standard output\n";
  return kExitError;
}

}  // namespace

std::string version_line(const ProgramInfo& info) {
  std::string line(info.name);
  line += " (";
  line += info.suite;
  line += ") ";
  line += info.version;
  return line;
}

std::optional<int> handle_command_line(int argc, const char* const* argv, const ProgramInfo& info,
                                       std::ostream& out, std::ostream& err) {
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  const bool known = first == "--help" || first == "--version";
  if (known && argc == 2) {
    if (first == "--help") return answer(info.usage, info, out, err);
    return answer(version_line(info) + "\n", info, out, err);
  }
  // Name the first argument that cannot stand where it is: an unknown first one, or the
  // one after a known option.
  const std::string_view bad = known ? std::string_view(argv[2]) : first;
  err << info.name << ": unexpected argument '" << bad << "'; usage: " << info.name
      << " [--help | --version]\n";
  err.flush();
  return kExitUsage;
}

std::optional<int> handle_command_line(int argc, char** argv, const ProgramInfo& info) {
  return handle_command_line(argc, argv, info, std::cout, std::cerr);
}

bool OptionWords::next() {
  while (next_ < args_.size()) {
    const std::string_view arg = args_[next_++];
    attached_.reset();
    if (options_ended_ || arg == "-" || !arg.starts_with("-")) {
      operand_ = true;
      word_ = arg;
      return true;
    }
    if (arg == "--") {
      options_ended_ = true;
      continue;
    }
    operand_ = false;
    word_ = arg;
    if (std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      word_ = arg.substr(0, equals);
      attached_ = arg.substr(equals + 1);
    }
    return true;
  }
  return false;
}

std::optional<std::string_view> OptionWords::take_value() {
  if (next_ == args_.size()) return std::nullopt;
  return args_[next_++];
}

}  // namespace common
