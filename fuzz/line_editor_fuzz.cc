// The line editor (the console in key mode) over arbitrary key bytes; a 0 byte and the
// byte after it make one two-character key. For every line typed the answer must be the
// first item of what the editing keys leave (at most 255 characters), and the screen,
// replayed from the bytes the console wrote, must show exactly that text after the
// question marker with blanks where characters were erased.
#include <string>
#include <vector>

#include "common/error.h"
#include "console/console.h"
#include "console/testing/scripted_terminal.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kWidth = 80;

// Remembers how much had been written when the first key of a line was asked for: the
// echo of the typing starts there.
class KeyTerminal : public console::testing::ScriptedTerminal {
 public:
  KeyTerminal() : ScriptedTerminal(true, false) {}
  std::string read_key() override {
    if (echo_start == std::string::npos) echo_start = output.size();
    return ScriptedTerminal::read_key();
  }
  std::size_t echo_start = std::string::npos;
};

// An 80-column screen driven by what the console writes.
class Screen {
 public:
  void replay(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      if (c == '\n') {
        ++row_;
        column_ = 0;
      } else if (c == '\f') {
        rows_.clear();
        row_ = column_ = 0;
      } else if (c == '\b') {
        fuzz::check(column_ > 0, "backspace in column 1");
        --column_;
      } else if (c == '\x1b') {
        std::string_view rest = bytes.substr(i);
        if (rest.substr(0, 3) == "\x1b[A") {
          fuzz::check(row_ > 0, "cursor up from the first row");
          --row_;
          i += 2;
        } else if (rest.substr(0, 5) == "\x1b[80G") {
          column_ = kWidth - 1;
          i += 4;
        } else {
          fuzz::fail("an escape sequence the editor should not write", rest.substr(0, 8));
        }
      } else {
        fuzz::check(column_ < kWidth, "a character written past column 80");
        cell(row_, column_) = c;
        ++column_;
      }
    }
  }
  char& cell(int row, int column) {
    if (static_cast<int>(rows_.size()) <= row) rows_.resize(row + 1, std::string(kWidth, ' '));
    return rows_[row][column];
  }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  std::vector<std::string> rows_;
  int row_ = 0;
  int column_ = 0;
};

bool is_control(unsigned char c) { return c < 32 || c == 127; }

// The first item of a typed line (typing holds no tabs or line feeds).
std::string first_item_of(const std::string& line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  if (line[start] == '"') return line.substr(start + 1, line.find('"', start + 1) - start - 1);
  return line.substr(start, line.find(',', start) - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t layout = in.byte();
  const std::string prompt(layout % 100, 'P');
  const bool keep_cursor = layout & 0x80;
  std::string_view bytes = in.rest();

  KeyTerminal terminal;
  std::vector<std::string> typed;  // what each line holds after its editing keys
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string key(1, bytes[i]);
    if (bytes[i] == '\0' && i + 1 < bytes.size()) key += bytes[++i];
    terminal.keys.push_back(key);
    if (key == "\r" || key == "\n") {
      typed.push_back(line);
      line.clear();
    } else if (key == "\b" || key == "\x7f" || key == std::string("\0K", 2)) {
      if (!line.empty()) line.pop_back();
    } else if (key == "\x1b") {
      line.clear();
    } else if (key.size() == 1 && !is_control(key[0]) && line.size() < 255) {
      line += key;
    }
  }

  console::Console console(terminal);
  Screen screen;
  std::size_t replayed = 0;
  for (const std::string& expected : typed) {
    terminal.echo_start = std::string::npos;
    std::string answer;
    try {
      answer = console.line_input(prompt, keep_cursor);
    } catch (const common::InputEnded&) {
      fuzz::fail("the keys ran out before the line ended");
    }
    fuzz::check(answer.size() <= 255, "an answer longer than 255 characters");
    fuzz::check(answer == first_item_of(expected), "the answer is not what the keys typed", answer);
    fuzz::check(terminal.echo_start != std::string::npos, "a line read without a key");
    screen.replay(
        std::string_view(terminal.output).substr(replayed, terminal.echo_start - replayed));
    const int start_row = screen.row();
    const int start_column = screen.column();
    fuzz::check(start_column < kWidth, "typing starts past column 80");
    screen.replay(std::string_view(terminal.output).substr(terminal.echo_start));
    replayed = terminal.output.size();

    // The typing stands after the marker, wrapping at column 80, blanks after it.
    const int end = start_column + static_cast<int>(expected.size());
    for (int k = 0; k < static_cast<int>(expected.size()); ++k) {
      int at = start_column + k;
      fuzz::check(screen.cell(start_row + at / kWidth, at % kWidth) == expected[k],
                  "the screen does not show what was typed", expected);
    }
    for (int at = end; at < (end / kWidth + 1) * kWidth; ++at) {
      fuzz::check(screen.cell(start_row + at / kWidth, at % kWidth) == ' ',
                  "an erased character is still on the screen", expected);
    }
    const int end_row = start_row + end / kWidth;
    if (keep_cursor) {
      fuzz::check(screen.row() == end_row && screen.column() == end % kWidth,
                  "the cursor is not where the typing ended");
    } else {
      fuzz::check(screen.row() == end_row + 1 && screen.column() == 0,
                  "the cursor is not at the start of the next line");
    }
    fuzz::check(console.column() == screen.column() + 1,
                "the console's column differs from the screen");
  }
  return 0;
}
