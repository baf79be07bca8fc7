#include "console/console.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <new>

#include "common/error.h"
#include "common/file_notice.h"
#include "common/number_form.h"
#include "common/printable.h"
#include "common/replacement_file.h"
#include "common/text_to_number.h"

namespace console {

namespace {

constexpr std::string_view kBlanks =
    "                                                                                ";
static_assert(kBlanks.size() == Console::kWidth);

constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7f;
constexpr char kEscape = 0x1b;

bool is_control(unsigned char c) { return c < 32 || c == 127; }

bool may_be_control(unsigned char c) { return is_control(c) || (c >= 0x80 && c <= 0x9f); }

// Backspace (either code) or Left-arrow: both remove the last character typed.
bool is_erase_key(const std::string& key) {
  if (key.size() == 1) return key[0] == kBackspace || key[0] == kDelete;
  return key.size() == 2 && key[0] == '\0' && key[1] == 'K';
}

}  // namespace

Console::Console(Terminal& terminal)
    : terminal_(terminal), shows_controls_as_marks_(terminal.output_is_terminal()) {}

void Console::put(std::string_view text) {
  while (!text.empty()) {
    std::size_t room = static_cast<std::size_t>(kWidth + 1 - column_);
    if (text.size() < room) {
      terminal_.write(text);
      column_ += static_cast<int>(text.size());
      return;
    }
    // Writing into column 80 moves the cursor to the next line at once.
    terminal_.write(text.substr(0, room));
    terminal_.write("\n");
    column_ = 1;
    text.remove_prefix(room);
  }
}

void Console::fit(std::size_t length) {
  if (column_ + static_cast<int>(length) - 1 > kWidth && length <= kWidth) line_end();
}

void Console::item(std::string_view text) {
  fit(text.size());
  put(text);
}

std::string_view Console::shown(std::string_view text) {
  if (!shows_controls_as_marks_) return text;
  std::size_t i = 0;
  while (i < text.size() && !may_be_control(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return text;
  marked_ = common::printable(text, common::BadByteForm::mark);
  return marked_;
}

void Console::print_text(std::string_view text) { item(shown(text)); }

void Console::print_number(float value) {
  number_.clear();
  common::append_plain_number(value, number_);
  item(number_);
}

void Console::print_number_double(double value) {
  number_.clear();
  common::append_plain_number_double(value, number_);
  item(number_);
}

void Console::print_formatted(double value, const common::Mask& mask) {
  number_.clear();
  common::append_masked(value, mask, number_);
  item(number_);
}

void Console::print_formatted(double value, std::string_view mask) {
  print_formatted(value, common::parse_mask(mask));
}

void Console::tab(int n) {
  int target = n <= 0 ? 1 : (n - 1) % kWidth + 1;
  if (target < column_) line_end();
  if (target > column_) put(kBlanks.substr(0, target - column_));
}

void Console::blanks(int n) {
  if (n <= 0) return;
  put(kBlanks.substr(0, n % kWidth));
}

void Console::next_zone() {
  int c0 = column_ - 1;
  int b = 14 - c0 % 14;
  if (c0 + b + 14 >= kWidth) {
    line_end();
  } else {
    put(kBlanks.substr(0, b));
  }
}

void Console::line_end() {
  terminal_.write("\n");
  column_ = 1;
}

void Console::clear_screen() {
  terminal_.clear_screen();
  column_ = 1;
}

std::string Console::line_input(std::string_view prompt, bool keep_cursor) {
  if (!prompt.empty()) print_text(prompt);
  print_text("? ");
  std::string line = terminal_.edits_keys() ? read_edited_line() : read_stream_line();
  if (!keep_cursor) line_end();
  return first_item(line);
}

void Console::erase_last_typed() {
  if (column_ > 1) {
    terminal_.write("\b \b");
    --column_;
  } else {
    terminal_.erase_wrapped_character();
    column_ = kWidth;
  }
}

std::string Console::read_edited_line() {
  std::string line;
  for (;;) {
    std::string key = terminal_.read_key();
    if (key == "\r" || key == "\n") return line;
    if (is_erase_key(key)) {
      if (!line.empty()) {
        line.pop_back();
        erase_last_typed();
      }
    } else if (key.size() == 1 && key[0] == kEscape) {
      while (!line.empty()) {
        line.pop_back();
        erase_last_typed();
      }
    } else if (key.size() == 1 && !is_control(static_cast<unsigned char>(key[0]))) {
      // Typing is echoed without the fit rule; it wraps at column 80 like any output.
      if (line.size() < static_cast<std::size_t>(kMaxLine)) {
        line += key;
        put(key);
      }
    }
    // Other control characters and function keys are ignored.
  }
}

std::string Console::read_stream_line() {
  std::string line = terminal_.read_line();
  if (line.size() > static_cast<std::size_t>(kMaxLine)) line.resize(kMaxLine);
  put(shown(line));
  return line;
}

void Console::ask_num(float& value) {
  discard_typed_ahead();
  print_text(" [");
  print_number(value);
  print_text("] ");
  std::string answer = line_input();
  if (!answer.empty()) value = common::text_to_number(answer);
}

void Console::ask_text(std::string& value) {
  discard_typed_ahead();
  print_text(" [ ");
  print_text(value);
  print_text(" ] ");
  std::string answer = line_input();
  if (!answer.empty()) value = answer;
}

std::string Console::key_pending() {
  // A program that polls for a key shows what it printed while it waits.
  terminal_.flush();
  return terminal_.key_pending();
}

void Console::discard_typed_ahead() {
  while (!terminal_.key_pending().empty()) {
  }
}

void Console::flush() { terminal_.flush(); }

std::string first_item(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return "";
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

void report_unhandled(Console& console, int number) {
  if (console.column() != 1) console.line_end();
  std::string text = common::plain_number(static_cast<float>(number));
  text.pop_back();  // "Error 53": the plain form's leading blank, not its trailing one
  console.print_text("Error" + text);
  console.line_end();
}

namespace {

// Runs the body and reports how it ended on the console; a failed output (OutputFailed)
// goes on to the caller.
int run_and_report(std::string_view name, Console& console,
                   const std::function<int(Console& console)>& body) {
  try {
    return body(console);
  } catch (const common::InputEnded&) {
    if (console.column() != 1) console.line_end();
    console.flush();
    std::cerr << name << ": standard input ended\n";
    return common::kExitInputEnded;
  } catch (const common::ProgramError& error) {
    report_unhandled(console, error.number());
    return common::kExitError;
  } catch (const std::bad_alloc&) {
    report_unhandled(console, static_cast<int>(common::ErrorCode::out_of_memory));
    return common::kExitError;
  } catch (const common::OutputFailed&) {
    throw;
  } catch (...) {
    // Not one of the program's own errors (a library's std::exception, or anything else):
    // reported as the others are, the terminal left in order, never an abort.
    report_unhandled(console, static_cast<int>(common::ErrorCode::internal_error));
    return common::kExitError;
  }
}

}  // namespace

int ended_by_fault(std::string_view name) noexcept {
  const char* said = ": Error 51 (an unexpected error)\n";
  try {
    throw;
  } catch (const std::bad_alloc&) {
    said = ": Error 7 (out of memory)\n";
  } catch (...) {
  }
  std::fwrite(name.data(), 1, name.size(), stderr);
  std::fputs(said, stderr);
  return common::kExitError;
}

namespace {

int run_framed(std::string_view name, const std::function<int(Console& console)>& body) {
  common::FileNotices notices(name);
  int status;
  {
    std::unique_ptr<Terminal> terminal = make_standard_terminal();
    Console console(*terminal);
    console.set_file_notices(&notices);
    try {
      status = run_and_report(name, console, body);
      // What is still buffered is checked here, and not left to the end of the process.
      console.flush();
    } catch (const common::OutputFailed&) {
      std::cerr << name << ": cannot write to standard output\n";
      status = common::kExitError;
    }
  }
  // After the terminal is given back: the notes kept off the screen.
  notices.end();
  return status;
}

}  // namespace

int run_program(std::string_view name, const std::function<int(Console& console)>& body) {
  common::ignore_file_size_signal();
  try {
    return run_framed(name, body);
  } catch (...) {
    // The terminal could not be set up, or the report of an error failed in its turn (out
    // of memory as it was printed): the terminal is given back by now, one line says why.
    return ended_by_fault(name);
  }
}

}  // namespace console
