/*
 * Starts built programs as child processes for tests and prepares the folders and files they run
 * on. Each way of starting ends in exec_in, called in the child after the fork: run_program feeds
 * and drains pipes under a deadline, run_on_terminal reads a pseudo-terminal until it ends, and
 * start_program returns the process id at once while output goes to a file. The first two reap
 * their child and turn its wait status into one number; start_program leaves the reaping to its
 * caller.
 */
#include "common/testing/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

namespace common::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  // create_directory gives false when the folder exists already, so a clash draws another number;
  // other errors throw.
  for (;;) {
    path_ = fs::temp_directory_path() / ("suite-test-" + std::to_string(rd()));
    if (fs::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& name) const { return fs::exists(path_ / name); }

std::vector<std::string> TempDir::names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no set order, so without the sort a test could not compare the whole
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

fs::path program_path(const std::string& program) { return fs::path(SUITE_BIN_DIR) / program; }

fs::path source_path(const std::string& relative) { return fs::path(SUITE_SOURCE_DIR) / relative; }

std::string shipped_file(const std::string& name) {
  std::ifstream in(source_path("data/" + name), std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read data/" << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

// In a child: runs the program `exe` with `args` in `dir`; 126 when the folder cannot be
// entered, 127 when the program cannot be run.
[[noreturn]] void exec_in(const fs::path& dir, const std::string& exe,
                          const std::vector<std::string>& args) {
  // Both exits use _exit, which skips the exit handlers and the buffered output that the child
  // inherited from the test process.
  if (chdir(dir.c_str()) != 0) _exit(126);
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

}  // namespace

ProgramResult run_on_terminal(const std::string& program, const fs::path& dir,
                              const std::vector<std::string>& args) {
  const std::string path = program_path(program).string();
  ProgramResult result;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return result;
  if (child == 0) exec_in(dir, path, args);
  char buffer[4096];
  // Once the child's side is closed, read on Linux fails with EIO instead of giving 0; testing for
  // a positive count ends the loop either way.
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ProgramResult run_program(const std::string& program, const fs::path& dir, const std::string& input,
                          const std::vector<std::string>& args, int timeout_seconds) {
  ProgramResult result;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) return result;
  std::string exe = program_path(program).string();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The copies on 0, 1 and 2 are enough. An in_pipe[1] left open here would keep the program
    // from ever seeing the end of its own input.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    exec_in(dir, exe, args);
  }
  // A read reports the end of an output pipe only when no process holds its write side, so the
  // parent must drop its copies.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A program may exit before reading all its input; with SIGPIPE ignored, the write fails with an
  // error instead of ending the test process.
  signal(SIGPIPE, SIG_IGN);
  // A blocking write of a long input could stall while the program waits for its full output pipe
  // to be drained.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  if (input.empty()) {
    close(in_pipe[1]);
    in_pipe[1] = -1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  bool out_open = true, err_open = true;
  char buffer[65536];
  while (out_open || err_open) {
    pollfd fds[3];
    int n = 0;
    int out_index = -1, err_index = -1, in_index = -1;
    if (out_open) {
      fds[n] = {out_pipe[0], POLLIN, 0};
      out_index = n++;
    }
    if (err_open) {
      fds[n] = {err_pipe[0], POLLIN, 0};
      err_index = n++;
    }
    if (in_pipe[1] >= 0) {
      fds[n] = {in_pipe[1], POLLOUT, 0};
      in_index = n++;
    }
    // Recomputed each turn, so that output arriving in pieces does not extend the deadline.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, n, static_cast<int>(left.count())) < 0) continue;
    // A closed pipe may report POLLHUP alone; the read then returns 0, which marks the stream
    // closed.
    if (out_index >= 0 && (fds[out_index].revents & (POLLIN | POLLHUP))) {
      ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
      if (got <= 0)
        out_open = false;
      else
        result.output.append(buffer, got);
    }
    if (err_index >= 0 && (fds[err_index].revents & (POLLIN | POLLHUP))) {
      ssize_t got = read(err_pipe[0], buffer, sizeof buffer);
      if (got <= 0)
        err_open = false;
      else
        result.errors.append(buffer, got);
    }
    if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // Of 100000 bytes, a pipe with room for 65536 takes those first, and the next write starts
      // at the remaining 34464.
      ssize_t put = write(in_pipe[1], input.data() + written, input.size() - written);
      if (put > 0) written += put;
      if (put < 0 || written == input.size()) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
      }
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.status = 128 + WTERMSIG(status);
  return result;
}

pid_t start_program(const std::string& program, const fs::path& dir,
                    const std::vector<std::string>& args, const fs::path& output,
                    const std::function<void()>& in_child) {
  const std::string exe = program_path(program).string();
  const pid_t child = fork();
  if (child != 0) return child;
  if (in_child) in_child();
  // Opened before exec_in changes folder, so a relative output path is resolved from the folder
  // the child is in before that change. The copies made by dup2 do not carry O_CLOEXEC and stay
  // open in the program.
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  dup2(out, 1);
  dup2(out, 2);
  exec_in(dir, exe, args);
}

void write_shipped_files(const TempDir& dir) {
  for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL", "RIFLE.DAT", "DEFAULT.CHK"}) {
    dir.write(name, shipped_file(name));
  }
}

pid_t ended_process() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  // Without this wait the child would remain a zombie, and kill(pid, 0) would still succeed on it.
  if (child > 0) waitpid(child, nullptr, 0);
  return child;
}

void set_age(const fs::path& path, int seconds) {
  const std::time_t then = std::time(nullptr) - seconds;
  const timespec times[2] = {{then, 0}, {then, 0}};
  if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    ADD_FAILURE() << "cannot set the time of " << path;
  }
}

// Only a last line without LF needs the final push: "a\n\nb" gives "a", "" and "b", while "a\n"
// gives just "a".
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

}  // namespace common::testing
