#include "common/file_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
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

// A child process that takes the lock of `name`, runs `while_held` and ends with status 0
// when the lock was held; wait_until_locked() returns once the child holds it, finish()
// gives the child's status.
class LockingChild {
 public:
  template <class Action>
  LockingChild(const std::string& name, Action while_held) {
    if (pipe(ready_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      FileLock lock(name);
      char c = 'l';
      [[maybe_unused]] ssize_t w = write(ready_[1], &c, 1);
      while_held();
      _exit(lock.held() ? 0 : 1);
    }
  }
  bool wait_until_locked() {
    char c;
    return pid_ > 0 && read(ready_[0], &c, 1) == 1;
  }
  int finish() {
    int status = -1;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  ~LockingChild() {
    finish();
    close(ready_[0]);
    close(ready_[1]);
  }

 private:
  int ready_[2] = {-1, -1};
  pid_t pid_ = -1;
};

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
  LockingChild child(name, [] { usleep(300 * 1000); });
  ASSERT_TRUE(child.wait_until_locked());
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
  EXPECT_EQ(child.finish(), 0);
}

// The holder renames a new file over the name before it lets go: the waiter then locks the
// new file, the one the name stands for, not the old one it opened.
TEST(FileLock, AfterARenameLocksTheFileTheNameStandsFor) {
  TempDir dir;
  dir.write("A.DAT", "old");
  const std::string name = (dir.path() / "A.DAT").string();
  LockingChild child(name, [&] {
    usleep(100 * 1000);
    dir.write("A.new", "new");
    std::rename((dir.path() / "A.new").c_str(), name.c_str());
    usleep(100 * 1000);
  });
  ASSERT_TRUE(child.wait_until_locked());
  FileLock lock(name);
  ASSERT_TRUE(lock.held());
  EXPECT_EQ(dir.read("A.DAT"), "new");
  // The new file is the one held: another open of the name cannot lock it.
  const int other = open(name.c_str(), O_RDONLY);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  EXPECT_EQ(child.finish(), 0);
}

TEST(FileLock, AMissingNameIsNotLocked) {
  TempDir dir;
  FileLock lock((dir.path() / "NEW.DAT").string());
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(dir.names().empty());
}

}  // namespace
}  // namespace common
