#include "common/file_guard.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/testing/run_program.h"

namespace common {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(SameFile, ThroughAnyNameOrLink) {
  TempDir dir;
  dir.write("A.DAT", "x");
  dir.write("B.DAT", "x");
  fs::create_hard_link(dir.path() / "A.DAT", dir.path() / "hard");
  fs::create_symlink("A.DAT", dir.path() / "soft");
  const std::string a = (dir.path() / "A.DAT").string();
  for (const char* name : {"A.DAT", "./A.DAT", "hard", "soft"}) {
    EXPECT_TRUE(same_file(a, (dir.path() / name).string())) << name;
  }
  EXPECT_FALSE(same_file(a, (dir.path() / "B.DAT").string()));
  EXPECT_FALSE(same_file(a, (dir.path() / "missing").string()));
}

// A child holds the lock; the parent waits, and times out with the message.
TEST(FileLock, WaitsForAnotherHolderThenGivesUp) {
  TempDir dir;
  dir.write("A.DAT", "x");
  const std::string name = (dir.path() / "A.DAT").string();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock lock(name);
    char c = 'l';
    [[maybe_unused]] ssize_t w = write(ready[1], &c, 1);
    usleep(300 * 1000);
    _exit(lock.held() ? 0 : 1);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const auto start = std::chrono::steady_clock::now();
  try {
    FileLock lock(name, std::chrono::milliseconds(50));
    ADD_FAILURE() << "the lock was taken while the child held it";
  } catch (const LockTimeout& timeout) {
    EXPECT_EQ(std::string(timeout.what()), name + ": being changed by another program");
  }
  {
    FileLock lock(name);  // the child lets go after 300 ms
    EXPECT_TRUE(lock.held());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  }
  int status;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  close(ready[0]);
  close(ready[1]);
}

// The holder renames a new file over the name before it lets go: the waiter then locks the
// new file, the one the name stands for, not the old one it opened.
TEST(FileLock, AfterARenameLocksTheFileTheNameStandsFor) {
  TempDir dir;
  dir.write("A.DAT", "old");
  const std::string name = (dir.path() / "A.DAT").string();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock lock(name);
    char c = 'l';
    [[maybe_unused]] ssize_t w = write(ready[1], &c, 1);
    usleep(100 * 1000);
    dir.write("A.new", "new");
    std::rename((dir.path() / "A.new").c_str(), name.c_str());
    usleep(100 * 1000);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  FileLock lock(name);
  ASSERT_TRUE(lock.held());
  EXPECT_EQ(dir.read("A.DAT"), "new");
  // The new file is the one held: another open of the name cannot lock it.
  const int other = open(name.c_str(), O_RDONLY);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  int status;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
}

TEST(FileLock, AMissingNameIsNotLocked) {
  TempDir dir;
  FileLock lock((dir.path() / "NEW.DAT").string());
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(dir.names().empty());
}

}  // namespace
}  // namespace common
