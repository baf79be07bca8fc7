#ifndef CONSOLE_CONSOLE_H_
#define CONSOLE_CONSOLE_H_

#include <functional>
#include <string>
#include <string_view>

#include "common/file_notice.h"
#include "common/mask.h"
#include "console/terminal.h"

namespace console {

/// The 80-column screen: tracks the cursor column from what it writes (it never asks the
/// terminal), applies the fit rule, tabs, blanks and print zones, and reads lines and
/// answers to questions.
class Console {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kMaxLine = 255;

  explicit Console(Terminal& terminal);

  /// The cursor column, 1 to 80.
  int column() const { return column_; }
  Terminal& terminal() { return terminal_; }

  /// Where the program's readers note a data file that cannot be opened (run_program sets
  /// it for the program it runs); null for none.
  common::FileNotices* file_notices() const { return file_notices_; }
  void set_file_notices(common::FileNotices* notices) { file_notices_ = notices; }

  /// A text item under the fit rule. On a terminal, control characters are shown as "?":
  /// C0 controls, DEL, U+0080 to U+009F in UTF-8 (one "?" for the character) and bytes
  /// 0x80 to 0x9F that are not part of a valid UTF-8 sequence. To a file or pipe every byte
  /// goes as it is.
  void print_text(std::string_view text);
  /// A single-precision value in the plain number form, under the fit rule.
  void print_number(float value);
  /// A value in the double-precision plain number form, under the fit rule.
  void print_number_double(double value);
  /// A value through a mask, printed as one text item under the fit rule.
  void print_formatted(double value, const common::Mask& mask);
  void print_formatted(double value, std::string_view mask);

  /// Tab to column n: a column left of the cursor ends the line first.
  void tab(int n);
  /// Prints n mod 80 blanks.
  void blanks(int n);
  /// Moves to the next 14-column print zone, or ends the line after the fifth zone.
  void next_zone();
  /// Ends the line: the cursor goes to column 1 of the next line.
  void line_end();
  /// Clears the screen; the cursor goes to column 1.
  void clear_screen();

  /// Prints the prompt (if any) and the marker "? ", reads a line with editing and returns
  /// its first item. The cursor moves to the next line after Enter unless keep_cursor.
  std::string line_input(std::string_view prompt = {}, bool keep_cursor = false);
  /// Shows " [value] ", discards typed-ahead keys, reads a line; an empty item keeps
  /// the value, anything else is converted by text_to_number.
  void ask_num(float& value);
  /// Shows " [ text ] ", discards typed-ahead keys, reads a line; an empty item keeps
  /// the text, anything else replaces it.
  void ask_text(std::string& value);

  /// The next typed-ahead key or "" (never blocks).
  std::string key_pending();
  /// Reads pending keys until none is left.
  void discard_typed_ahead();
  /// Sends buffered output to the terminal (done before every read as well).
  void flush();

 private:
  void put(std::string_view text);                // writes and tracks the column, wrapping at 80
  void fit(std::size_t length);                   // the fit rule before an item
  void item(std::string_view text);               // fit, then put
  std::string_view shown(std::string_view text);  // control characters as "?" on a terminal
  void erase_last_typed();                        // removes one echoed character from the screen
  std::string read_edited_line();                 // raw-mode line editing
  std::string read_stream_line();                 // stream mode: read and echo

  Terminal& terminal_;
  int column_ = 1;
  bool shows_controls_as_marks_;
  std::string marked_;  // reused buffer for shown()
  common::FileNotices* file_notices_ = nullptr;
  std::string number_;  // reused buffer for a number's text
};

/// The first item of a typed line: leading blanks, tabs and line feeds skipped; a quoted
/// text up to the next quote; otherwise up to the first comma, blanks kept.
std::string first_item(std::string_view line);

/// The program frame shared by all four programs: runs body with the standard terminal,
/// turns the end of input into status 3 (and "NAME: standard input ended" on stderr), an
/// unhandled ProgramError into the report "Error N" and status 1 (running out of memory is
/// error 7, any other exception error 51: never an abort), and an output that cannot be written (at
/// any flush, the last one included) into status 1 and "NAME: cannot write to standard output" on
/// stderr. Where even that report cannot be made (memory runs out while the terminal is
/// set up or the report is printed), ended_by_fault's line on stderr. Returns the exit status.
int run_program(std::string_view name, const std::function<int(Console& console)>& body);

/// The last resort of a main(), for an exception nothing else caught: "NAME: Error 7 (out of
/// memory)" for std::bad_alloc (else "NAME: Error 51 (an unexpected error)") on standard
/// error, written without allocating, and status 1. Call it only inside a catch block.
int ended_by_fault(std::string_view name) noexcept;

/// Prints the unhandled-error report: ends the line unless the cursor is in column 1,
/// then "Error N" and a line end.
void report_unhandled(Console& console, int number);

}  // namespace console

#endif  // CONSOLE_CONSOLE_H_
