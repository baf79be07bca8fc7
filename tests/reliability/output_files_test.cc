// The files the programs replace: ggreport's outputs and the *.LVL file of spcalc's menu (6).
// A name that stands for a device, FIFO or socket is written in place and stays what it
// is; a link planted where a temporary might go is never followed; a rewritten file keeps
// its permission bits; an interrupted write leaves no temporary behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"

namespace {

namespace fs = std::filesystem;
using common::testing::Device;
using common::testing::make_device_node;
using common::testing::program_path;
using common::testing::run_program;
using common::testing::start_program;
using common::testing::TempDir;

struct stat stat_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// ggreport --csv NAME on the shipped rifle catalog, for a character device (made in the
// scratch folder): the name is written in place and is still the same node afterwards.
TEST(OutputFiles, ReportWritesDevicesInPlace) {
  TempDir dir;
  common::testing::write_shipped_files(dir);
  std::string why;
  const auto node = make_device_node(dir.path(), "null-node", Device::null, why);
  if (!node) GTEST_SKIP() << why;
  {
    const std::string target = node->string();
    const struct stat before = stat_of(target);
    ASSERT_TRUE(S_ISCHR(before.st_mode)) << target;
    auto run = run_program("ggreport", dir.path(), "",
                           {"--csv", target, "--html", "page.html", "RIFLE.DAT"});
    EXPECT_EQ(run.status, 0) << target << ": " << run.errors;
    const struct stat after = stat_of(target);
    ASSERT_TRUE(S_ISCHR(after.st_mode)) << target << " was replaced";
    EXPECT_EQ(after.st_ino, before.st_ino) << target;
    EXPECT_EQ(after.st_rdev, before.st_rdev) << target;
    EXPECT_EQ(after.st_mode, before.st_mode) << target;
    EXPECT_NE(dir.read("page.html").find("</html>"), std::string::npos);
  }
}

// Menu (6) with a character device as DEFAULT.LVL: the rows go to it in place (there is
// no old file to keep), the program goes on, and the node stays what it was. (Menu (4)
// accepts only regular files, as every data file is read.)
TEST(OutputFiles, LimitFileOnADeviceIsWrittenInPlace) {
  TempDir dir;
  common::testing::write_shipped_files(dir);
  fs::remove(dir.path() / "DEFAULT.LVL");
  std::string why;
  const auto made = make_device_node(dir.path(), "DEFAULT.LVL", Device::null, why);
  if (!made) GTEST_SKIP() << why;
  const fs::path node = *made;
  const struct stat before = stat_of(node);
  auto run = run_program("spcalc", dir.path(), "6\ny\ny\n8\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output.substr(run.output.size() - 300);
  EXPECT_EQ(run.output.find("FILE NOT FOUND"), std::string::npos);
  const struct stat after = stat_of(node);
  EXPECT_TRUE(S_ISCHR(after.st_mode)) << "the node was replaced";
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"DEFAULT.CHK", "DEFAULT.DFT", "DEFAULT.LVL", "RIFLE.DAT"}));
}

// A FIFO as the output: the report goes through it to the reader at the other end.
TEST(OutputFiles, ReportWritesThroughAFifo) {
  TempDir dir;
  common::testing::write_shipped_files(dir);
  const fs::path fifo = dir.path() / "table.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader end is open before the program starts; it reads until the writer closes,
  // or until the run is over when no writer ever came.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::atomic<bool> run_over = false;
  auto received = std::async(std::launch::async, [&] {
    std::string text;
    char buffer[65536];
    for (;;) {
      pollfd ready{reader, POLLIN, 0};
      if (poll(&ready, 1, 100) == 0) {
        if (run_over) break;
        continue;
      }
      ssize_t got = read(reader, buffer, sizeof buffer);
      if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 && (!text.empty() || run_over)) {
        break;
      } else if (got == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return text;
  });
  auto run = run_program("ggreport", dir.path(), "", {"--csv", "table.csv", "RIFLE.DAT"}, 20);
  run_over = true;
  const std::string csv = received.get();
  close(reader);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(S_ISFIFO(stat_of(fifo).st_mode)) << "the FIFO was replaced";
  EXPECT_NE(csv.find("308"), std::string::npos) << csv.substr(0, 200);
  EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 60);
}

// Runs a built program in `dir` with the given standard input, its standard output and
// error going to `output`, and calls plant(pid) with the program's process id before it
// starts, so that a test can prepare names that hold it. Returns the exit status, or
// 128 + the signal.
int run_with_known_pid(const std::string& program, const fs::path& dir,
                       const std::vector<std::string>& args, const std::string& input,
                       const fs::path& output, const std::function<void(pid_t)>& plant) {
  int go[2], answers[2];
  if (pipe(go) != 0 || pipe(answers) != 0) return -1;
  const pid_t child = start_program(program, dir, args, output, [&] {
    close(go[1]);
    close(answers[1]);
    char ready = 0;
    if (read(go[0], &ready, 1) != 1) _exit(127);
    dup2(answers[0], 0);
  });
  if (child < 0) return -1;
  close(go[0]);
  close(answers[0]);
  plant(child);
  const char ready = 'g';
  [[maybe_unused]] ssize_t sent = write(go[1], &ready, 1);
  close(go[1]);
  sent = write(answers[1], input.data(), input.size());
  close(answers[1]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A name that is the same file as the standard output (a link to it, as /dev/stdout is
// one, made here in the scratch folder; a second name; its own name), standard output a
// file opened for appending: the report goes to the standard output as it stands, after
// what the file held, and the name stays what it was.
TEST(OutputFiles, ReportWritesToItsOwnStandardOutput) {
  TempDir dir;
  common::testing::write_shipped_files(dir);
  TempDir out_dir;
  const fs::path output = out_dir.path() / "out.txt";
  out_dir.write("out.txt", "");
  fs::create_symlink(output, dir.path() / "stdout");
  fs::create_hard_link(output, dir.path() / "second");
  for (const fs::path& name : {dir.path() / "stdout", dir.path() / "second", output}) {
    SCOPED_TRACE(name);
    out_dir.write("out.txt", "HEAD\n");
    const struct stat before = stat_of(name);
    const std::string exe = program_path("ggreport").string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int out = open(output.c_str(), O_WRONLY | O_APPEND);
      dup2(out, 1);
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      execl(exe.c_str(), exe.c_str(), "--csv", name.c_str(), "RIFLE.DAT",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const struct stat after = stat_of(name);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the name was replaced";
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    const std::string shown = out_dir.read("out.txt");
    EXPECT_EQ(shown.substr(0, 5), "HEAD\n");
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), 60);
    EXPECT_NE(shown.find("308"), std::string::npos);
  }
  EXPECT_EQ(out_dir.names(), std::vector<std::string>{"out.txt"});
}

// Links planted, before the program starts, under every name of its process id that a
// temporary or a kept old file could have had under a fixed rule: none is followed, the
// file they point to is unchanged, and the output is a regular file of its own.
TEST(OutputFiles, PlantedLinksAreNotFollowed) {
  TempDir dir;
  common::testing::write_shipped_files(dir);
  const fs::path victim = dir.path() / "victim.txt";
  dir.write("victim.txt", "keep me\n");
  dir.write("out.csv", "old\n");
  TempDir out_dir;
  const auto plant_for = [&](const std::string& name) {
    return [&, name](pid_t pid) {
      const std::string mark = name + "." + std::to_string(pid);
      std::vector<std::string> planted = {mark + ".tmp", mark, name + ".tmp"};
      for (int n = 0; n < 4; ++n) planted.push_back(mark + "." + std::to_string(n) + ".old");
      for (const std::string& link : planted) fs::create_symlink(victim, dir.path() / link);
    };
  };
  EXPECT_EQ(run_with_known_pid("ggreport", dir.path(), {"--csv", "out.csv", "RIFLE.DAT"}, "",
                               out_dir.path() / "report.txt", plant_for("out.csv")),
            0)
      << out_dir.read("report.txt");
  EXPECT_EQ(run_with_known_pid("spcalc", dir.path(), {}, "6\ny\ny\n8\n",
                               out_dir.path() / "spcalc.txt", plant_for("DEFAULT.LVL")),
            0);
  EXPECT_TRUE(dir.read("victim.txt") == "keep me\n") << "a planted link was followed";
  for (const std::string name : {"out.csv", "DEFAULT.LVL"}) {
    EXPECT_TRUE(S_ISREG(stat_of(dir.path() / name).st_mode)) << name;
  }
  EXPECT_NE(dir.read("out.csv").find("308"), std::string::npos);
}

// A rewritten output keeps the permission bits the user gave it.
TEST(OutputFiles, RewriteKeepsPermissionBits) {
  struct Case {
    const char* program;
    const char* file;
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {"ggreport", "out.csv", {"--csv", "out.csv", "RIFLE.DAT"}, ""},
      {"spcalc", "DEFAULT.LVL", {}, "6\ny\ny\n8\n"},
  };
  for (const Case& c : cases) {
    for (mode_t mode : {0600, 0640, 0664}) {
      TempDir dir;
      common::testing::write_shipped_files(dir);
      dir.write(c.file, "old\r\n");
      ASSERT_EQ(chmod((dir.path() / c.file).c_str(), mode), 0);
      auto run = run_program(c.program, dir.path(), c.input, c.args);
      EXPECT_EQ(run.status, 0) << c.program << run.errors;
      EXPECT_NE(dir.read(c.file), "old\r\n") << c.program << ": not rewritten";
      EXPECT_EQ(stat_of(dir.path() / c.file).st_mode & 07777, mode) << c.program << " " << mode;
    }
  }
}

// A catalog of cartridges large enough that writing its *.LVL file takes a while.
std::string large_check_file() {
  std::string text;
  const std::string record = "0.3080, OGW 308, 2, 1.5, OPTIMUM GAME WEIGHT, 150, 2820, 200\r\n";
  for (int i = 0; i < 200000; ++i) text += record;
  return text + "100, END, , , , 0, 0, 0\r\n";
}

// True once `file` holds more than `bytes` bytes.
bool has_grown(const std::string& file, std::uintmax_t bytes) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  return !error && size > bytes;
}

// SIGTERM, SIGINT or SIGHUP while menu (6) writes the *.LVL file: the program ends with
// 130, the temporary is gone and the old file is as it was.
TEST(OutputFiles, SignalDuringLimitWriteRemovesTheTemporary) {
  const std::string check = large_check_file();
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    TempDir dir;
    common::testing::write_shipped_files(dir);
    dir.write("DEFAULT.CHK", check);
    const std::vector<std::string> before = dir.names();
    const std::string old_limits = dir.read("DEFAULT.LVL");
    TempDir shown_dir;
    const std::string shown_file = (shown_dir.path() / "shown.txt").string();
    int answers[2];
    ASSERT_EQ(pipe(answers), 0);
    const std::string exe = program_path("spcalc").string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(answers[0], 0);
      close(answers[0]);
      close(answers[1]);
      // What spcalc shows goes to a file of the scratch folder.
      int shown = open(shown_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(shown, 1);
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      // The signals reach the program with their default actions, as from a shell.
      for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
      execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(answers[0]);
    const std::string input = "6\ny\ny\n8\n";
    ASSERT_EQ(write(answers[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The rows are shown as they are written: a megabyte shown is a write under way (the
    // whole run shows some 200 MB).
    while (!has_grown(shown_file, 1 << 20) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool seen = has_grown(shown_file, 1 << 20);
    kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(answers[1]);
    EXPECT_TRUE(seen) << "the write ended before the signal";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 130) << signal_number;
    EXPECT_EQ(dir.names(), before) << signal_number;
    EXPECT_EQ(dir.read("DEFAULT.LVL"), old_limits) << signal_number;
  }
}

// A folder the program may not write in: the new file cannot be made, which is
// permission denied (70), not a full disk (61); nothing in the folder changes.
TEST(OutputFiles, ReadOnlyFolderIsPermissionDenied) {
  struct Case {
    const char* program;
    std::string input;
    std::string report;
  };
  const Case cases[] = {
      {"spcalc", "6\ny\ny\n8\n", "UNEXPECTED ERROR, ENDING PROGRAM\nERROR # 70 \n"},
      {"ogwtab", "\n\n\n\n", "\nError 70\n"},
      {"dwtab", "\n\n\n\n", "\nError 70\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    common::testing::write_shipped_files(dir);
    TempDir out_dir;
    const std::string output = (out_dir.path() / "output.txt").string();
    const std::vector<std::string> before = dir.names();
    // Root runs a copy that nobody may reach wherever the build is.
    const common::testing::ProgramCopy copy(c.program);
    if (copy.path().empty()) GTEST_SKIP() << copy.why();
    const std::string closed = common::testing::closed_to_ordinary_user(dir.path());
    if (!closed.empty()) GTEST_SKIP() << closed;
    const std::string exe = copy.path().string();
    // As root, the program runs as nobody, for whom the folder is read-only; otherwise
    // the folder is made read-only.
    // The files themselves may be written: only the folder refuses.
    const bool root = geteuid() == 0;
    for (const std::string& name : before) {
      ASSERT_EQ(chmod((dir.path() / name).c_str(), 0666), 0);
    }
    if (!root) {
      ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    }
    int answers[2];
    ASSERT_EQ(pipe(answers), 0);
    ASSERT_EQ(write(answers[1], c.input.data(), c.input.size()),
              static_cast<ssize_t>(c.input.size()));
    close(answers[1]);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(answers[0], 0);
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
      execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(answers[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!root) chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.program;
    const std::string shown = out_dir.read("output.txt");
    EXPECT_NE(shown.find(c.report), std::string::npos)
        << c.program << ":\n"
        << shown.substr(shown.size() > 300 ? shown.size() - 300 : 0);
    EXPECT_EQ(dir.names(), before) << c.program;
  }
}

}  // namespace
