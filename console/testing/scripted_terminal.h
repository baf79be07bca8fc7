#ifndef CONSOLE_TESTING_SCRIPTED_TERMINAL_H_
#define CONSOLE_TESTING_SCRIPTED_TERMINAL_H_

#include <deque>
#include <string>

#include "console/terminal.h"

namespace console::testing {

/// A terminal for tests: replays scripted keys or lines and records the output. In key
/// mode (edits_keys true) each entry of keys is one key; in line mode each entry of lines
/// is one line. Typed-ahead keys are served by key_pending in both modes. Clear screen is
/// recorded as a form feed. Running out of script throws InputEnded.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(bool edits_keys = false, bool output_is_terminal = false)
      : edits_keys_(edits_keys), output_is_terminal_(output_is_terminal) {}

  void write(std::string_view text) override { output += text; }
  void flush() override {}
  void clear_screen() override { output += '\f'; }
  bool edits_keys() const override { return edits_keys_; }
  bool output_is_terminal() const override { return output_is_terminal_; }
  std::string read_key() override;
  std::string read_line() override;
  std::string key_pending() override;

  std::deque<std::string> keys;     // blocking keys, key mode
  std::deque<std::string> lines;    // lines, line mode
  std::deque<std::string> pending;  // keys typed ahead
  std::string output;

 private:
  bool edits_keys_;
  bool output_is_terminal_;
};

}  // namespace console::testing

#endif  // CONSOLE_TESTING_SCRIPTED_TERMINAL_H_
