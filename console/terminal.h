#ifndef CONSOLE_TERMINAL_H_
#define CONSOLE_TERMINAL_H_

#include <memory>
#include <string>
#include <string_view>

namespace console {

/// The one seam to the real console. Everything above it (cursor column, fit rule, line
/// editing, questions) is ordinary code that tests drive through a ScriptedTerminal.
class Terminal {
 public:
  virtual ~Terminal() = default;

  /// Writes bytes as they are; the console has laid them out already. May buffer.
  virtual void write(std::string_view text) = 0;
  /// Sends buffered output on; throws OutputFailed when the output cannot take it.
  virtual void flush() = 0;
  /// Blanks the screen and puts the cursor at row 1, column 1 (a form feed on a stream).
  virtual void clear_screen() = 0;

  /// True when the console echoes and edits typed keys itself (a terminal in raw mode);
  /// false in stream mode, where whole lines come from read_line.
  virtual bool edits_keys() const = 0;
  /// True when output goes to a terminal: texts read from files are then shown with
  /// their control characters replaced by "?".
  virtual bool output_is_terminal() const = 0;

  /// Blocks for one key: one character, or two with character 0 first for a cursor or
  /// function key (Left-arrow is "\0K"); Esc alone is "\x1b". Throws InputEnded at end
  /// of input. Only used when edits_keys() is true.
  virtual std::string read_key() = 0;
  /// Blocks for one line (LF or CR LF ended), returned without its line end. Throws
  /// InputEnded at end of input. Only used when edits_keys() is false.
  virtual std::string read_line() = 0;
  /// A key typed ahead, or "" when there is none; never blocks. Always "" on a stream.
  virtual std::string key_pending() = 0;

  /// Removes the character in column 80 of the line above from the screen and leaves the
  /// cursor on it: Backspace at the start of a line whose typing wrapped. The console
  /// ends every full line itself, so that character is always in column 80.
  virtual void erase_wrapped_character() { write("\x1b[A\x1b[80G \x1b[80G"); }
};

/// The terminal of this process: raw mode when standard input and output are a terminal,
/// stream mode otherwise (with output going to a file, the terminal's own line mode echoes
/// the typing). The terminal mode is restored on every way out, SIGINT, SIGTERM and SIGHUP
/// included (those end the process with status 130).
std::unique_ptr<Terminal> make_standard_terminal();

}  // namespace console

#endif  // CONSOLE_TERMINAL_H_
