// Memory that runs out at any point of a run, the report of the error included, ends the
// program with a status and a line, never an abort: each program is run under address-space
// bounds from the least at which it starts at all to the first at which it ends as usual.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/testing/run_program.h"

namespace {

using common::testing::program_path;
using common::testing::TempDir;

// Runs the program in `folder` with at most `bytes` of address space, standard input from
// the file `input`, the outputs into files of the folder; returns the wait status. (Unused
// under the address sanitizer, which skips the test.)
[[maybe_unused]] int run_bounded(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& folder, const std::string& input,
                                 rlim_t bytes) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const struct rlimit bound = {bytes, bytes};
    setrlimit(RLIMIT_AS, &bound);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(OutOfMemory, EveryProgramEndsWithAStatusNeverAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space bound";
#else
  TempDir dir;
  dir.write("end.txt", "8\n");
  dir.write("quit.txt", "Q\n");
  dir.write("blank.txt", "\n\n\n\n\n\n\n\n");
  dir.write("none.txt", "");
  const std::string folder = dir.path().string();
  const struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* input;
  } cases[] = {
      {"spcalc", {}, "end.txt"},
      {"probul", {}, "quit.txt"},
      {"ogwtab", {}, "blank.txt"},
      {"dwtab", {}, "blank.txt"},
      {"spload", {"table", "--mv", "2700", "--bc", ".4", "--zero", "100"}, "none.txt"},
      {"ggreport", {"--lvl", "NONE.LVL", "NONE.DAT"}, "none.txt"},
  };
  constexpr rlim_t kStep = 16 * 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string program = program_path(c.program).string();
    const std::string input = folder + "/" + c.input;
    // The least bound at which the program's libraries load and it answers --version
    // (below it the loader refuses, which no program can help).
    rlim_t least = 1 << 20;
    while (least < (256u << 20)) {
      const int status = run_bounded(program, {"--version"}, folder, input, least);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;
      least += 64 * 1024;
    }
    ASSERT_LT(least, 256u << 20) << "never starts";
    const int usual = run_bounded(program, c.args, folder, input, RLIM_INFINITY);
    ASSERT_TRUE(WIFEXITED(usual));
    // From there up to the first bound at which the run ends as it does unbounded.
    bool ended = false;
    for (rlim_t bytes = least; bytes < least + (32u << 20) && !ended; bytes += kStep) {
      const int status = run_bounded(program, c.args, folder, input, bytes);
      ASSERT_FALSE(WIFSIGNALED(status))
          << "signal " << WTERMSIG(status) << " at " << bytes << " bytes: " << dir.read("err.txt");
      ASSERT_TRUE(WIFEXITED(status));
      const int code = WEXITSTATUS(status);
      EXPECT_TRUE(code == 0 || code == 1 || code == 3) << code << " at " << bytes;
      if (code == 1 && dir.read("out.txt").empty()) {
        // Nothing on the screen: the one line on standard error says why.
        EXPECT_NE(dir.read("err.txt").find(c.program), std::string::npos) << bytes;
      }
      ended = code == WEXITSTATUS(usual) && code != 1;
    }
    EXPECT_TRUE(ended || WEXITSTATUS(usual) == 1);
  }
#endif
}

}  // namespace
