// An answer line that never seems to end (hundreds of megabytes before its line feed) must
// not make a program hold it all: the console keeps 255 characters of a line.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/testing/run_program.h"

namespace {

using common::testing::program_path;
using common::testing::TempDir;

TEST(EndlessLine, IsReadWithoutHoldingIt) {
  TempDir dir;
  const std::string output = (dir.path() / "output.txt").string();
  // "3", 300 MB of blanks, a line feed, then the answer 8 that ends the demo.
  const std::string pipeline =
      "{ printf 3; head -c 300000000 /dev/zero | tr '\\0' ' '; "
      "printf '\\n8\\n'; } | '" +
      program_path("console_demo").string() + "' > '" + output + "'";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", pipeline.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  // The largest of the processes, in kilobytes: the demo itself.
  EXPECT_LT(usage.ru_maxrss, 100 * 1024);
  const std::string shown = dir.read("output.txt");
  EXPECT_NE(shown.find("CHOISE= 3 \n ENTER CHOISE  [ 3 ] ? 8\nCHOISE= 8 \n"), std::string::npos)
      << shown.substr(shown.size() > 300 ? shown.size() - 300 : 0);
}

}  // namespace
