#include "common/replacement_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_notice.h"
#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"

namespace common {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr ReplacementFile::Form kForms[] = {ReplacementFile::Form::unnamed,
                                            ReplacementFile::Form::named};

// True when `name` is TARGET.PID.XXXXXX.tmp for the process `pid`.
bool temporary_name_of(const std::string& name, const std::string& target, long pid) {
  const std::string start = target + "." + std::to_string(pid) + ".";
  return name.size() == start.size() + 10 && name.rfind(start, 0) == 0 &&
         name.substr(name.size() - 4) == ".tmp";
}

// Without a name the new file is nowhere in the folder until commit(); a named one is
// TARGET.PID.XXXXXX.tmp beside the target. Either takes the target's place only then.
TEST(ReplacementFile, TakesThePlaceOfTheOldFileOnlyOnCommit) {
  for (ReplacementFile::Form form : kForms) {
    const bool named = form == ReplacementFile::Form::named;
    SCOPED_TRACE(named ? "named" : "unnamed");
    TempDir dir;
    dir.write("A.LVL", "old");
    const std::string target = (dir.path() / "A.LVL").string();
    {
      ReplacementFile file(target, nullptr, form);
      EXPECT_FALSE(file.in_place());
      EXPECT_EQ(file.unnamed(), !named);
      file.stream() << "new";
      file.flush();
      EXPECT_EQ(dir.read("A.LVL"), "old");
      if (named) {
        EXPECT_EQ(fs::path(file.name()).parent_path(), dir.path());
        EXPECT_TRUE(temporary_name_of(fs::path(file.name()).filename(), "A.LVL", getpid()))
            << file.name();
        EXPECT_EQ(dir.names().size(), 2u);
      } else {
        EXPECT_EQ(file.name(), "");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"A.LVL"});
      }
    }
    EXPECT_EQ(dir.read("A.LVL"), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"A.LVL"});
    {
      ReplacementFile file(target, nullptr, form);
      file.stream() << "new";
      const int reader = file.open_to_read();
      char bytes[8] = {};
      EXPECT_EQ(read(reader, bytes, sizeof bytes), 3);
      close(reader);
      EXPECT_EQ(std::string(bytes), "new");
      file.commit();
    }
    EXPECT_EQ(dir.read("A.LVL"), "new");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"A.LVL"});
  }
}

// A new file goes in only where nothing stands: one made at the name meanwhile is kept.
TEST(ReplacementFile, CommitNewNeverReplaces) {
  TempDir dir;
  const std::string target = (dir.path() / "NEW.DAT").string();
  {
    ReplacementFile file(target);
    file.stream() << "first";
    file.commit_new();
  }
  EXPECT_EQ(dir.read("NEW.DAT"), "first");
  ReplacementFile file(target);
  file.stream() << "second";
  try {
    file.commit_new();
    ADD_FAILURE() << "replaced";
  } catch (const FileWriteError& error) {
    EXPECT_EQ(error.system_error(), EEXIST);
  }
  EXPECT_EQ(dir.read("NEW.DAT"), "first");
}

TEST(ReplacementFile, TwoAtOnceGetNamesOfTheirOwn) {
  TempDir dir;
  const std::string target = (dir.path() / "B.CSV").string();
  ReplacementFile first(target, nullptr, ReplacementFile::Form::named);
  ReplacementFile second(target, nullptr, ReplacementFile::Form::named);
  EXPECT_NE(first.name(), second.name());
}

// A target that cannot be made fails at once, with the error the user sees and the reason.
TEST(ReplacementFile, FailsCleanlyWhenTheFileCannotBeMade) {
  TempDir dir;
  dir.write("plain", "x");
  fs::create_directory(dir.path() / "folder");
  struct Case {
    std::string target;
    ErrorCode code;
    int reason;
  };
  const Case cases[] = {
      {(dir.path() / "missing" / "A.LVL").string(), ErrorCode::file_not_found, ENOENT},
      {(dir.path() / "plain" / "A.LVL").string(), ErrorCode::file_not_found, ENOTDIR},
      {(dir.path() / "folder").string(), ErrorCode::file_not_found, EISDIR},
  };
  for (const Case& c : cases) {
    try {
      ReplacementFile file(c.target);
      ADD_FAILURE() << c.target << " was made";
    } catch (const FileWriteError& error) {
      EXPECT_EQ(error.code(), c.code) << c.target;
      EXPECT_EQ(error.system_error(), c.reason) << c.target;
    }
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

// A full-disk device (made in the scratch folder) is written in place, and its full disk
// shows when the content is flushed.
TEST(ReplacementFile, AFailedWriteRaisesDiskFull) {
  TempDir dir;
  std::string why;
  const auto full = testing::make_device_node(dir.path(), "full", testing::Device::full, why);
  if (!full) GTEST_SKIP() << why;
  ReplacementFile file(full->string());
  EXPECT_TRUE(file.in_place());
  file.stream() << "rows";
  try {
    file.commit();
    ADD_FAILURE() << "the write to the full device did not fail";
  } catch (const FileWriteError& error) {
    EXPECT_EQ(error.code(), ErrorCode::disk_full);
    EXPECT_EQ(error.system_error(), ENOSPC);
  }
  struct stat info;
  ASSERT_EQ(stat(full->c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// A target whose name leaves no room for the temporary's ending is still replaced: the
// temporary takes a shortened name, within NAME_MAX.
TEST(ReplacementFile, ReplacesATargetOfTheLongestName) {
  TempDir dir;
  for (ReplacementFile::Form form : kForms) {
    for (std::size_t length : {244u, 245u, 250u, 255u}) {
      const std::string name = std::string(length - 4, 'n') + ".DAT";
      dir.write(name, "old");
      {
        ReplacementFile file((dir.path() / name).string(), nullptr, form);
        EXPECT_LE(fs::path(file.name()).filename().string().size(), 255u) << length;
        file.stream() << "new";
        file.commit();
      }
      EXPECT_EQ(dir.read(name), "new") << length;
      fs::remove(dir.path() / name);
      EXPECT_TRUE(dir.names().empty()) << length;
    }
  }
}

// Renaming needs only the folder's write permission; a write-protected file is refused as
// cp refuses it, and stays as it was. Root may write it, so an ordinary user tries.
TEST(ReplacementFile, RefusesAWriteProtectedFile) {
  TempDir dir;
  dir.write("A.LVL", "old");
  const std::string target = (dir.path() / "A.LVL").string();
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  std::string why;
  const auto outcome = testing::as_ordinary_user(
      dir.path(),
      [&] {
        try {
          ReplacementFile file(target);
          file.stream() << "new";
          file.commit();
          return 1;
        } catch (const FileWriteError& error) {
          return error.code() == ErrorCode::permission_denied && error.system_error() == EACCES ? 0
                                                                                                : 2;
        }
      },
      why);
  if (!outcome) GTEST_SKIP() << why;
  EXPECT_EQ(*outcome, 0) << "1: replaced, 2: another error";
  EXPECT_EQ(dir.read("A.LVL"), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"A.LVL"});
}

// A program without handlers of its own (the report): the signal removes the temporary
// and ends the program with 130.
TEST(ReplacementFileDeathTest, SignalRemovesTheTemporary) {
  // Forked where it stands, so that the child works in this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    TempDir dir;
    dir.write("C.CSV", "old");
    const std::string target = (dir.path() / "C.CSV").string();
    EXPECT_EXIT(
        {
          signal(signal_number, SIG_DFL);
          ReplacementFile file(target);
          file.stream() << "half written";
          file.flush();
          ::raise(signal_number);
        },
        ::testing::ExitedWithCode(kExitInterrupted), "")
        << signal_number;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"C.CSV"}) << signal_number;
    EXPECT_EQ(dir.read("C.CSV"), "old");
  }
}

// A name registered by the caller goes with the signal too; one released stays.
TEST(ReplacementFileDeathTest, SignalRemovesARegisteredTemporary) {
  // Forked where it stands, so that the child works in this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  TempDir dir;
  dir.write("E.CSV", "old");
  const std::string target = (dir.path() / "E.CSV").string();
  const std::string kept = target + ".old";
  const std::string released = target + ".released";
  EXPECT_EXIT(
      {
        signal(SIGTERM, SIG_DFL);
        RegisteredTemporary first;
        RegisteredTemporary second;
        const auto link_to_target = [&](const char* path) {
          return link(target.c_str(), path) == 0;
        };
        if (!first.make(kept, link_to_target)) _exit(2);
        if (!second.make(released, link_to_target)) _exit(2);
        second.release();
        ::raise(SIGTERM);
      },
      ::testing::ExitedWithCode(kExitInterrupted), "");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"E.CSV", "E.CSV.released"}));
  EXPECT_EQ(dir.read("E.CSV"), "old");
}

// make() reports what the maker did and registers nothing when it failed.
TEST(ReplacementFile, RegisteredTemporaryKeepsTheMakersFailure) {
  TempDir dir;
  RegisteredTemporary temporary;
  const std::string path = (dir.path() / "none" / "F.old").string();
  EXPECT_FALSE(temporary.make(path, [](const char* name) {
    errno = 0;
    return link("/nonexistent-file-of-no-one", name) == 0;
  }));
  EXPECT_EQ(errno, ENOENT);
  struct sigaction action;
  sigaction(SIGTERM, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

// The handlers are there only while a temporary is: afterwards a signal acts as before.
TEST(ReplacementFile, HandlersGoWithTheLastTemporary) {
  TempDir dir;
  struct sigaction before, during, after;
  sigaction(SIGTERM, nullptr, &before);
  ASSERT_EQ(before.sa_handler, SIG_DFL);
  {
    ReplacementFile file((dir.path() / "D.CSV").string());
    sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, SIG_DFL);
  }
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// A run killed (SIGKILL, which no handler sees) after writing a megabyte: without a name
// the new file goes with the process; a named one stays as TARGET.PID.XXXXXX.tmp, which
// is what a stale temporary is found by.
TEST(ReplacementFile, AKilledRunLeavesNothingOrANameOfItsProcess) {
  for (ReplacementFile::Form form : kForms) {
    const bool named = form == ReplacementFile::Form::named;
    SCOPED_TRACE(named ? "named" : "unnamed");
    TempDir dir;
    dir.write("A.DAT", "old");
    const std::string target = (dir.path() / "A.DAT").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ReplacementFile file(target, nullptr, form);
      file.stream() << std::string(1 << 20, 'x');
      file.flush();
      ::raise(SIGKILL);
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(dir.read("A.DAT"), "old");
    const std::vector<std::string> names = dir.names();
    if (!named) {
      EXPECT_EQ(names, std::vector<std::string>{"A.DAT"});
      continue;
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(temporary_name_of(names[1], "A.DAT", child)) << names[1];
    // Young, it may be a run that is still starting: nobody takes it.
    EXPECT_TRUE(stale_temporaries(target).empty());
    testing::set_age(dir.path() / names[1], 61);
    const std::vector<StaleTemporary> stale = stale_temporaries(target);
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].name, (dir.path() / names[1]).string());
    EXPECT_EQ(stale[0].pid, child);
  }
}

// The names a stale temporary is told by: TARGET.PID.XXXXXX.tmp of the target (its name
// shortened as a temporary's is), a regular file older than 60 s of a process that no
// longer runs. The next writer removes each and says so; every other file stays.
TEST(ReplacementFile, TheNextWriterRemovesTheStaleTemporariesOfItsTarget) {
  TempDir dir;
  const std::string long_name = std::string(251, 'n') + ".DAT";  // 255 characters
  const std::string gone = std::to_string(testing::ended_process());
  const std::string mine = std::to_string(getpid());
  struct Case {
    std::string name;
    bool stale;
    int age = 120;
  };
  const std::vector<Case> cases = {
      {"A.DAT." + gone + ".Ab12Cd.tmp", true},
      {"A.DAT." + gone + ".zzzzzz.tmp", true},
      {"A.DAT." + gone + ".Ab12Cd.tmp.old", false},  // not a temporary's ending
      {"A.DAT." + gone + ".Ab12C.tmp", false},       // five marks
      {"A.DAT." + gone + ".Ab-2Cd.tmp", false},      // a mark that mkstemp never gives
      {"A.DAT.Ab12Cd.tmp", false},                   // no process id
      {"A.DAT." + mine + ".Ab12Cd.tmp", false},      // a process that runs
      {"A.DAT." + gone + ".Ab12Ce.tmp", false, 30},  // 30 s old
      {"B.DAT." + gone + ".Ab12Cd.tmp", false},      // another target's
      {"xA.DAT." + gone + ".Ab12Cd.tmp", false},     // another target's
      {"A.DA." + gone + ".Ab12Cd.tmp", false},       // a shortened name under NAME_MAX
      {long_name.substr(0, 255 - 12 - gone.size()) + "." + gone + ".Ab12Cd.tmp", true},
  };
  for (const Case& c : cases) {
    dir.write(c.name, "left");
    testing::set_age(dir.path() / c.name, c.age);
  }
  // A link of that form is no file of this program's.
  const std::string link_name = "A.DAT." + gone + ".LinkAb.tmp";
  fs::create_symlink("A.DAT", dir.path() / link_name);
  testing::set_age(dir.path() / link_name, 120);

  std::ostringstream said;
  FileNotices notices("spload", said, false);
  for (const std::string& target : {std::string("A.DAT"), long_name}) {
    SCOPED_TRACE(target);
    ReplacementFile file((dir.path() / target).string(), &notices);
    file.stream() << "new";
    file.commit();
  }
  std::vector<std::string> expected = {"A.DAT", link_name, long_name};
  std::vector<std::string> removed;
  for (const Case& c : cases) (c.stale ? removed : expected).push_back(c.name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names(), expected);
  const std::string text = said.str();
  for (const std::string& name : removed) {
    EXPECT_NE(
        text.find("spload: " + (dir.path() / name).string() +
                  ": removed, a temporary left by process " + gone + ", which no longer runs\n"),
        std::string::npos)
        << text;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<std::ptrdiff_t>(removed.size()))
      << text;
}

// Past the limit of a file's size (ulimit -f), with SIGXFSZ ignored as every program that
// writes ignores it: the write fails with EFBIG as a full disk does (61), nothing stays
// in the folder and the old file is as it was.
TEST(ReplacementFile, PastTheFileSizeLimitAWriteFailsWithFileTooLarge) {
  for (ReplacementFile::Form form : kForms) {
    TempDir dir;
    dir.write("A.DAT", "old");
    const std::string target = (dir.path() / "A.DAT").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ignore_file_size_signal();
      const rlimit limit{4096, RLIM_INFINITY};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
      try {
        ReplacementFile file(target, nullptr, form);
        file.stream() << std::string(1 << 16, 'x');
        file.commit();
        _exit(11);
      } catch (const FileWriteError& error) {
        _exit(error.code() == ErrorCode::disk_full && error.system_error() == EFBIG ? 0 : 12);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "11: written, 12: another error";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"A.DAT"});
    EXPECT_EQ(dir.read("A.DAT"), "old");
  }
}

}  // namespace
}  // namespace common
