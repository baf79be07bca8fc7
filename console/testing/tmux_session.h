#ifndef CONSOLE_TESTING_TMUX_SESSION_H_
#define CONSOLE_TESTING_TMUX_SESSION_H_

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/run_program.h"

namespace console::testing {

/// A built program running on a real terminal of 80 x 25: a detached tmux session on a
/// tmux server of its own. Tests type keys, read the screen and check that the program
/// left the terminal's settings as it found them. Everything ends with the object.
class TmuxSession {
 public:
  /// True when tmux can be run; terminal tests skip themselves otherwise.
  static bool available();

  /// Starts a program of build/bin in `dir`. The terminal settings (stty -a) are taken
  /// just before the program starts and just after it ends.
  TmuxSession(const std::string& program, const std::filesystem::path& dir,
              const std::vector<std::string>& args = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  /// Presses keys by their tmux names ("Enter", "BSpace", "Left", "Escape", "F1", "C-c"),
  /// all in one write to the terminal.
  void send_keys(const std::vector<std::string>& keys);
  /// Types a text literally.
  void type(const std::string& text);

  /// The screen as its rows joined by "\n", trailing blanks of each row removed; with
  /// `with_history`, the rows that scrolled off the top come first.
  std::string capture(bool with_history = false) const;
  /// Waits until the screen shows `text`; false when it does not within the time.
  bool wait_for(const std::string& text, int timeout_ms = 10000) const;

  /// Sends a signal to the program (not to the shell that runs it); false when it is not
  /// running.
  bool signal(int signal_number) const;

  /// Waits for the program to end and returns its exit status (130 after Ctrl-C), or -1
  /// when it is still running after the time.
  int wait_exit(int timeout_ms = 10000);
  /// The output of stty -a before the program started and after it ended ("" while it runs).
  std::string settings_before() const;
  std::string settings_after() const;

 private:
  std::string tmux(const std::vector<std::string>& args) const;  // runs tmux, returns stdout

  common::testing::TempDir aux_;  // socket, configuration, settings and exit status
  std::string socket_;
};

}  // namespace console::testing

#endif  // CONSOLE_TESTING_TMUX_SESSION_H_
