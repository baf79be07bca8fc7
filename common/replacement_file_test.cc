#include "common/replacement_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"

namespace common {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(ReplacementFile, TakesThePlaceOfTheOldFileOnlyOnCommit) {
  TempDir dir;
  dir.write("A.LVL", "old");
  const std::string target = (dir.path() / "A.LVL").string();
  {
    ReplacementFile file(target);
    EXPECT_FALSE(file.in_place());
    EXPECT_NE(file.name(), target);
    EXPECT_EQ(fs::path(file.name()).parent_path(), dir.path());
    file.stream() << "new";
    EXPECT_EQ(dir.read("A.LVL"), "old");
  }
  EXPECT_EQ(dir.read("A.LVL"), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"A.LVL"});
  {
    ReplacementFile file(target);
    file.stream() << "new";
    file.commit();
  }
  EXPECT_EQ(dir.read("A.LVL"), "new");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"A.LVL"});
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
  ReplacementFile first(target);
  ReplacementFile second(target);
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
  for (std::size_t length : {244u, 245u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".DAT";
    dir.write(name, "old");
    {
      ReplacementFile file((dir.path() / name).string());
      EXPECT_LE(fs::path(file.name()).filename().string().size(), 255u) << length;
      file.stream() << "new";
      file.commit();
    }
    EXPECT_EQ(dir.read(name), "new") << length;
    fs::remove(dir.path() / name);
    EXPECT_TRUE(dir.names().empty()) << length;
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

}  // namespace
}  // namespace common
