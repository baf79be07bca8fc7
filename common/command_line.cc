/*
 * Reads a program's command line in two ways and lays out the help text for it.
 * handle_command_line serves a program that knows only --help and --version and answers with an
 * exit status, or with nullopt to let the program go on. read_options serves one with a table of
 * options: it walks the words through OptionWords, asks its callbacks what a name means and raises
 * OptionFault at the first fault. Words, names and operands are views into the caller's text,
 * which must outlive them.
 */
#include "common/command_line.h"

#include <iostream>
#include <set>

#include "common/error.h"

namespace common {

namespace {

/// Writes an answer to --help or --version; a stream that cannot take it is an error, so
/// "spcalc --help > /dev/full" does not end as a success.
int answer(std::string_view text, const ProgramInfo& info, std::ostream& out, std::ostream& err) {
  out << text;
  // Buffered text may fail only when it is written out, so the stream is tested after the flush.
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
  // This also covers an argc of 0, where there is no argv[1] to read.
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

// take_value moves the same next_, so a word taken as a value does not come back here as an
// operand.
bool OptionWords::next() {
  while (next_ < args_.size()) {
    const std::string_view arg = args_[next_++];
    // Cleared for each word, or an operand would still report the value of the option before it.
    attached_.reset();
    // Tested before the "--" below, so a second "--" is an operand.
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
    // Splits at the first '=' only: "--csv=a=b" gives the value "a=b", and "--csv=" gives an empty
    // value, which is not the same as none.
    if (std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      word_ = arg.substr(0, equals);
      attached_ = arg.substr(equals + 1);
    }
    return true;
  }
  return false;
}

// The word is taken whatever it looks like: in "--out --quiet" the value of --out is "--quiet".
std::optional<std::string_view> OptionWords::take_value() {
  if (next_ == args_.size()) return std::nullopt;
  return args_[next_++];
}

// Knows nothing of which options take values, so --help counts even where it stands as the value
// of another option.
Asked help_or_version(const std::vector<std::string_view>& args) {
  for (std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help") return Asked::help;
    if (arg == "--version") return Asked::version;
  }
  return Asked::nothing;
}

std::vector<std::string_view> read_options(
    const std::vector<std::string_view>& args,
    const std::function<std::optional<bool>(std::string_view name)>& takes_value,
    const std::function<void(std::string_view name, std::string_view value)>& take) {
  using Kind = OptionFault::Kind;
  std::vector<std::string_view> operands;
  std::set<std::string_view> given;
  OptionWords words(args);
  while (words.next()) {
    if (words.is_operand()) {
      operands.push_back(words.word());
      continue;
    }
    const std::string_view name = words.word();
    std::optional<std::string_view> value = words.attached_value();
    const std::optional<bool> wants_value = takes_value(name);
    if (!wants_value) throw OptionFault(Kind::unknown, name);
    // A second value would silently take the place of the first.
    if (!given.insert(name).second) throw OptionFault(Kind::given_twice, name);
    if (!*wants_value) {
      // An empty attached value is refused too: "--quiet=" is a flag given a value.
      if (value) throw OptionFault(Kind::takes_no_value, name);
      value = "";
    } else if (!value) {
      value = words.take_value();
      if (!value) throw OptionFault(Kind::needs_value, name);
    }
    // Options are handed over as they are read, so those before a fault have already taken effect
    // when it is thrown. Only BadOptionValue is translated; other exceptions pass through.
    try {
      take(name, *value);
    } catch (const BadOptionValue& bad) {
      throw OptionFault(Kind::bad_value, name, bad.what());
    }
  }
  return operands;
}

namespace {

// Appends `text` wrapped at blanks: the first line goes on from `line`, the others start
// with `indent` blanks; no line passes `width` unless one word alone does.
void wrap_into(std::string& out, std::string line, std::string_view text, std::size_t indent,
               std::size_t width) {
  // True while the line holds only its left part or indent. The next word then goes in without a
  // blank and without the width test, so an overlong word is placed once and not wrapped again and
  // again.
  bool first_word = true;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (!first_word && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line = std::string(indent, ' ');
      first_word = true;
    }
    if (!first_word) line += ' ';
    line += word;
    first_word = false;
  }
  out += line + "\n";
}

}  // namespace

std::string help_lines(const std::vector<HelpRow>& rows, std::size_t help_column,
                       std::size_t width) {
  std::string text;
  std::string_view section;
  for (const HelpRow& row : rows) {
    // Compared with the row just before only, so a section that returns after another one gets its
    // heading again.
    if (!row.section.empty() && row.section != section) text += std::string(row.section) + "\n";
    section = row.section;
    std::string line = "  " + std::string(row.left);
    // Pads up to the column: with a column of 8, "  --x" has 5 characters and gets 3 blanks.
    line += std::string(line.size() < help_column ? help_column - line.size() : 2, ' ');
    wrap_into(text, line, row.help, help_column, width);
  }
  return text;
}

}  // namespace common
