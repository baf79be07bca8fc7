#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "common/error.h"
#include "common/replacement_file.h"
#include "console/key_codes.h"
#include "console/terminal.h"

namespace console {

namespace {

constexpr std::size_t kOutputLimit = 1 << 16;  // buffered output is sent on at this size
constexpr std::size_t kInputSize = 1 << 16;
constexpr int kEscapeWaitMs = 50;  // Esc alone, or the start of a cursor key's sequence
constexpr std::size_t kLongestSequence = 8;
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The process has one standard terminal; the signal handlers need its saved mode.
termios saved_mode;
termios raw_mode;
volatile sig_atomic_t raw_active = 0;
std::terminate_handler previous_terminate = nullptr;
class PosixTerminal;
PosixTerminal* live_terminal = nullptr;  // so that a call of exit() still shows all output

void restore_saved_mode() {
  if (raw_active) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
    raw_active = 0;
  }
}

void end_on_signal(int) {
  common::remove_temporaries_on_signal();
  if (raw_active) {
    restore_saved_mode();
    // The shell's prompt starts on a line of its own.
    [[maybe_unused]] ssize_t ignored = ::write(STDOUT_FILENO, "\n", 1);
  }
  _exit(common::kExitInterrupted);
}

void set_handler(int signal_number, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, old);
}

// Ctrl-Z: the terminal is left as the shell expects it while the program is stopped, and
// raw again when it continues.
void stop_on_signal(int) {
  int saved_errno = errno;
  bool was_raw = raw_active;
  restore_saved_mode();
  set_handler(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  set_handler(SIGTSTP, stop_on_signal);
  if (was_raw && tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode) == 0) raw_active = 1;
  errno = saved_errno;
}

void restore_then_terminate() {
  restore_saved_mode();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

void end_at_exit();

class PosixTerminal : public Terminal {
 public:
  PosixTerminal();
  ~PosixTerminal() override;

  void write(std::string_view text) override;
  void flush() override;
  void clear_screen() override;
  bool edits_keys() const override { return raw_; }
  bool output_is_terminal() const override { return output_is_terminal_; }
  std::string read_key() override;
  std::string read_line() override;
  std::string key_pending() override;
  /// Sends buffered output on; false when the output failed, now or before. For the ways
  /// out that must not throw.
  bool send_output();

 private:
  static constexpr int kEnd = -1;
  static constexpr int kTimeout = -2;

  bool fill(int timeout_ms);      // false at the end of input or when nothing came
  int next_byte(int timeout_ms);  // a byte, kEnd or kTimeout
  std::string decode(int first);  // one key from its first byte; "" for a dropped one

  bool raw_ = false;
  bool output_is_terminal_ = false;
  std::string output_;
  std::unique_ptr<char[]> input_;
  std::size_t input_pos_ = 0;
  std::size_t input_length_ = 0;
  bool input_ended_ = false;
  bool output_failed_ = false;
  struct sigaction old_actions_[std::size(kHandledSignals)];
  struct sigaction old_stop_action_;
};

PosixTerminal::PosixTerminal() : input_(new char[kInputSize]) {
  output_is_terminal_ = isatty(STDOUT_FILENO);
  // The console edits typed keys itself only when it can also show them; with output
  // going elsewhere, the terminal's own line mode echoes the typing.
  if (isatty(STDIN_FILENO) && output_is_terminal_ && tcgetattr(STDIN_FILENO, &saved_mode) == 0) {
    raw_mode = saved_mode;
    // Keys one at a time, no echo; ISIG stays, so Ctrl-C still interrupts, and OPOST
    // stays, so "\n" reaches the screen as CR LF.
    raw_mode.c_lflag &= ~(ICANON | ECHO | IEXTEN);
    raw_mode.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON);
    raw_mode.c_cc[VMIN] = 1;
    raw_mode.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode) == 0) {
      raw_active = 1;
      raw_ = true;
    }
  }
  static bool hooks_installed = false;
  if (!hooks_installed) {
    hooks_installed = true;
    std::atexit(end_at_exit);
    previous_terminate = std::set_terminate(restore_then_terminate);
  }
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    set_handler(kHandledSignals[i], end_on_signal, &old_actions_[i]);
    // A signal ignored by whoever started the program (nohup, a background job) stays so.
    if (old_actions_[i].sa_handler == SIG_IGN)
      sigaction(kHandledSignals[i], &old_actions_[i], nullptr);
  }
  set_handler(SIGTSTP, raw_ ? stop_on_signal : SIG_DFL, &old_stop_action_);
  output_.reserve(kOutputLimit);
  live_terminal = this;
}

PosixTerminal::~PosixTerminal() {
  live_terminal = nullptr;
  send_output();
  restore_saved_mode();
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &old_actions_[i], nullptr);
  }
  sigaction(SIGTSTP, &old_stop_action_, nullptr);
}

void PosixTerminal::write(std::string_view text) {
  output_.append(text);
  if (output_.size() >= kOutputLimit) flush();
}

void PosixTerminal::flush() {
  if (!send_output()) throw common::OutputFailed();
}

bool PosixTerminal::send_output() {
  const char* data = output_.data();
  std::size_t left = output_.size();
  while (left > 0 && !output_failed_) {
    ssize_t written = ::write(STDOUT_FILENO, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd ready{STDOUT_FILENO, POLLOUT, 0};
        poll(&ready, 1, -1);
        continue;
      }
      output_failed_ = true;  // nothing more can be shown
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  output_.clear();
  return !output_failed_;
}

void PosixTerminal::clear_screen() { write(output_is_terminal_ ? "\x1b[H\x1b[2J" : "\f"); }

bool PosixTerminal::fill(int timeout_ms) {
  if (input_ended_) return false;
  flush();  // the user sees everything before the program waits
  if (timeout_ms >= 0) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    int count;
    do {
      count = poll(&ready, 1, timeout_ms);
    } while (count < 0 && errno == EINTR);
    if (count == 0) return false;
  }
  ssize_t got;
  do {
    got = ::read(STDIN_FILENO, input_.get(), kInputSize);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    input_ended_ = true;
    return false;
  }
  input_pos_ = 0;
  input_length_ = static_cast<std::size_t>(got);
  return true;
}

int PosixTerminal::next_byte(int timeout_ms) {
  if (input_pos_ == input_length_ && !fill(timeout_ms)) return input_ended_ ? kEnd : kTimeout;
  return static_cast<unsigned char>(input_[input_pos_++]);
}

std::string PosixTerminal::decode(int first) {
  if (first == 0) return "";
  if (first != 0x1b) return std::string(1, static_cast<char>(first));
  int next = next_byte(kEscapeWaitMs);
  if (next < 0) return "\x1b";
  if (next != '[' && next != 'O') {
    --input_pos_;  // Esc, then an ordinary key typed quickly
    return "\x1b";
  }
  std::string sequence(1, static_cast<char>(next));
  while (!is_complete_sequence(sequence)) {
    if (sequence.size() >= kLongestSequence) return "";
    int byte = next_byte(kEscapeWaitMs);
    if (byte < 0) return "";
    sequence += static_cast<char>(byte);
  }
  return std::string(key_for_sequence(sequence));
}

std::string PosixTerminal::read_key() {
  for (;;) {
    int first = next_byte(-1);
    if (first == kEnd) throw common::InputEnded();
    std::string key = decode(first);
    if (!key.empty()) return key;
  }
}

std::string PosixTerminal::key_pending() {
  if (!raw_) return "";
  for (;;) {
    int first = next_byte(0);
    if (first < 0) return "";
    std::string key = decode(first);
    if (!key.empty()) return key;
  }
}

std::string PosixTerminal::read_line() {
  // The console keeps 255 characters of a line. Beyond this many the rest of a line is
  // read and dropped, so that a line that never ends cannot fill the memory; one more is
  // held for the CR of a CR LF end.
  constexpr std::size_t kLongestLine = 4096;
  std::string line;
  bool got_any = false;
  for (;;) {
    if (input_pos_ == input_length_ && !fill(-1)) {
      if (!got_any) throw common::InputEnded();
      break;  // a last line without its line end
    }
    got_any = true;
    const char* begin = input_.get() + input_pos_;
    std::size_t available = input_length_ - input_pos_;
    const char* line_feed = static_cast<const char*>(std::memchr(begin, '\n', available));
    std::size_t part =
        line_feed != nullptr ? static_cast<std::size_t>(line_feed - begin) : available;
    line.append(begin, std::min(part, kLongestLine + 1 - line.size()));
    if (line_feed != nullptr) {
      input_pos_ += part + 1;
      break;
    }
    input_pos_ = input_length_;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kLongestLine) line.resize(kLongestLine);
  return line;
}

void end_at_exit() {
  if (live_terminal != nullptr) live_terminal->send_output();
  restore_saved_mode();
}

}  // namespace

std::unique_ptr<Terminal> make_standard_terminal() { return std::make_unique<PosixTerminal>(); }

}  // namespace console
