// The dialogue's own streams: a standard output that cannot take the dialogue (a full disk,
// /dev/full) ends the four interactive programs with status 1 and one line on standard
// error, whether the failure shows at a flush along the way or only at the end; a standard
// input that ends where an answer is expected is said on standard error as well.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"

namespace {

namespace fs = std::filesystem;
using common::testing::program_path;
using common::testing::run_program;
using common::testing::TempDir;

struct Program {
  const char* name;
  std::string answers;  // a whole run that ends normally
};

const Program kPrograms[] = {
    {"spcalc", "8\n"},
    {"probul", "n\n"},
    {"ogwtab", "\n\n\n\n"},
    {"dwtab", "\n\n\n\n"},
};

void write_shipped(const TempDir& dir) {
  for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL", "DEFAULT.CHK", "RIFLE.DAT"}) {
    dir.write(name, common::testing::shipped_file(name));
  }
  // One diameter: probul pauses between its blocks.
  dir.write("PROBUL.DTA", "1\r\n.308\r\n");
}

struct Outcome {
  int status = -1;
  std::string errors;
};

// Runs a program in dir with its standard output going to `output` (a file that files of
// the program may not grow past size_limit bytes, as on a full disk).
Outcome run_into(const Program& program, const TempDir& dir, const std::string& output,
                 rlim_t size_limit = RLIM_INFINITY) {
  int answers[2];
  EXPECT_EQ(pipe(answers), 0);
  EXPECT_EQ(write(answers[1], program.answers.data(), program.answers.size()),
            static_cast<ssize_t>(program.answers.size()));
  close(answers[1]);
  const std::string exe = program_path(program.name).string();
  const std::string errors = (dir.path() / "errors.txt").string();
  pid_t child = fork();
  if (child == 0) {
    dup2(answers[0], 0);
    close(answers[0]);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(dir.path().c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    // A file past its limit then fails with EFBIG instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{size_limit, size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(answers[0]);
  Outcome run;
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.errors = dir.read("errors.txt");
  return run;
}

std::string cannot_write(const Program& program) {
  return std::string(program.name) + ": cannot write to standard output\n";
}

// Standard output a full-disk device (made in a scratch folder, as /dev/full is one).
TEST(DialogueOutput, DevFullEndsWithStatus1AndAMessage) {
  TempDir devices;
  std::string why;
  const auto full =
      common::testing::make_device_node(devices.path(), "full", common::testing::Device::full, why);
  if (!full) GTEST_SKIP() << why;
  for (const Program& program : kPrograms) {
    TempDir dir;
    write_shipped(dir);
    const Outcome run = run_into(program, dir, full->string());
    EXPECT_EQ(run.status, 1) << program.name;
    EXPECT_EQ(run.errors, cannot_write(program));
  }
}

// The disk fills up one byte before the dialogue's end: only the last flush, at the end of
// the program, fails.
TEST(DialogueOutput, AFailureAtTheLastFlushIsReported) {
  for (const Program& program : kPrograms) {
    TempDir dir;
    write_shipped(dir);
    const std::string whole = (dir.path() / "whole.txt").string();
    const Outcome full_run = run_into(program, dir, whole);
    ASSERT_EQ(full_run.status, 0) << program.name << full_run.errors;
    const std::size_t size = fs::file_size(whole);
    ASSERT_GT(size, 1u);
    const std::string cut = (dir.path() / "cut.txt").string();
    const Outcome run = run_into(program, dir, cut, size - 1);
    EXPECT_EQ(run.status, 1) << program.name;
    EXPECT_EQ(run.errors, cannot_write(program));
    EXPECT_EQ(fs::file_size(cut), size - 1) << program.name;
  }
}

// Standard input that ends before the first answer: status 3, one line on standard error,
// and the transcript as it always was (no trace of the message in it).
TEST(DialogueOutput, EndOfInputIsSaidOnStandardError) {
  for (const Program& program : kPrograms) {
    TempDir dir;
    write_shipped(dir);
    const auto ended = run_program(program.name, dir.path(), "");
    EXPECT_EQ(ended.status, 3) << program.name;
    EXPECT_EQ(ended.errors, std::string(program.name) + ": standard input ended\n");
    EXPECT_EQ(ended.output.find("standard input"), std::string::npos) << program.name;
    // The transcript is the start of the one a whole run gives.
    const auto whole = run_program(program.name, dir.path(), program.answers);
    ASSERT_EQ(whole.status, 0) << program.name;
    ASSERT_FALSE(ended.output.empty()) << program.name;
    std::string shown = ended.output;
    if (shown.back() == '\n') shown.pop_back();  // the line the end of input closes
    EXPECT_EQ(whole.output.rfind(shown, 0), 0u) << program.name << "\n" << ended.output;
  }
}

}  // namespace
