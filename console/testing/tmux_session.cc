/*
 * Runs a program in a detached tmux session and watches it from outside. The constructor starts a
 * shell script in the pane that records the terminal settings, runs the program, and records its
 * exit status and the settings again, all as files in aux_. Keys and screen captures go through
 * tmux commands, while waiting, signalling and the settings rely on those files. The file "status"
 * appears last, so its existence means that the program has ended and the other records are
 * complete.
 */
#include "console/testing/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace console::testing {

namespace {

// A fixed name cannot clash, since every session object has a server on its own socket.
constexpr const char* kSession = "main";
constexpr int kPollMs = 20;

// Runs a command (no shell) and returns its standard output; `status` gets the exit status.
std::string run_command(const std::vector<std::string>& argv, int* status = nullptr) {
  int out[2];
  if (pipe(out) != 0) return "";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    // Nothing to read: a pipe whose writing end is closed. What tmux says on standard
    // error goes to the test's own.
    int none[2];
    if (pipe(none) == 0) {
      dup2(none[0], STDIN_FILENO);
      close(none[0]);
      close(none[1]);
    }
    unsetenv("TMUX");  // a test run from inside tmux still starts a server of its own
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit keeps the forked copy from running the test program's exit handlers and flushing its
    // buffers a second time; 127 is the shell's status for a command not found.
    _exit(127);
  }
  // While this process holds the writing end open, read would never report the end of the output.
  close(out[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  int wait_status = 0;
  // The output is read to its end before waiting, because a child blocked on a full pipe would
  // never exit.
  waitpid(pid, &wait_status, 0);
  if (status != nullptr) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return output;
}

// Makes one shell word of any text. A single quote closes the quoting, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

bool TmuxSession::available() {
  int status = -1;
  run_command({"tmux", "-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession(const std::string& program, const std::filesystem::path& dir,
                         const std::vector<std::string>& args)
    : socket_((aux_.path() / "socket").string()) {
  aux_.write("tmux.conf",
             "set -g default-shell /bin/sh\n"
             "set -g status off\n"
             "set -g history-limit 10000\n");
  auto aux = [this](const char* name) { return shell_quoted((aux_.path() / name).string()); };
  // The program says its process id (for signal()) through a shell that becomes it.
  std::string command = "sh -c " +
                        shell_quoted("echo $$ > " + aux("pid") + "; exec \"$0\" \"$@\"") + " " +
                        shell_quoted(common::testing::program_path(program).string());
  for (const std::string& arg : args) command += " " + shell_quoted(arg);
  // The shell outlives the program (Ctrl-C reaches both; the trap keeps the shell), records
  // its status and the settings it left, and keeps the pane open for capture.
  std::string script = "stty -a > " + aux("before") + "; trap : INT; " + command + "; echo $? > " +
                       aux("status.part") + "; stty -a > " + aux("after") + "; mv " +
                       aux("status.part") + " " + aux("status") + "; while :; do sleep 1; done";
  // The script writes the status under another name and renames it only after the second stty, so
  // no reader sees half a status.
  tmux({"-f", (aux_.path() / "tmux.conf").string(), "new-session", "-d", "-s", kSession, "-x", "80",
        "-y", "25", "-c", dir.string(), script});
}

// The server ends before aux_ is destroyed, so the shell no longer uses the directory when it is
// removed.
TmuxSession::~TmuxSession() { tmux({"kill-server"}); }

std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"tmux", "-S", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv);
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", kSession};
  args.insert(args.end(), keys.begin(), keys.end());
  tmux(args);
}

// With -l tmux sends the characters themselves, so "Enter" would arrive as five letters and not as
// the key.
void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-t", kSession, "-l", text}); }

std::string TmuxSession::capture(bool with_history) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", kSession};
  if (with_history) args.insert(args.end(), {"-S", "-"});
  std::string screen = tmux(args);
  while (!screen.empty() && screen.back() == '\n') screen.pop_back();
  return screen;
}

bool TmuxSession::wait_for(const std::string& text, int timeout_ms) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (capture().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}

bool TmuxSession::signal(int signal_number) const {
  const std::string said = aux_.read("pid");
  // The shell creates the file before it writes the number, so only a closing line feed proves
  // that the number is complete.
  if (said.empty() || said.back() != '\n') return false;
  const long program = std::strtol(said.c_str(), nullptr, 10);
  // kill takes 0 and negative numbers as process groups, and once the status exists the id may
  // belong to another process.
  if (program <= 1 || aux_.exists("status")) return false;
  return kill(static_cast<pid_t>(program), signal_number) == 0;
}

int TmuxSession::wait_exit(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!aux_.exists("status")) {
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return std::stoi(aux_.read("status"));
}

std::string TmuxSession::settings_before() const { return aux_.read("before"); }

std::string TmuxSession::settings_after() const {
  return aux_.exists("status") ? aux_.read("after") : "";
}

}  // namespace console::testing
