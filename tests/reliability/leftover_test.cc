// What a write that cannot finish leaves behind: nothing. Past the limit of a file's size
// every program that writes fails as on a full disk, its temporary removed; a run killed
// while it writes leaves no temporary; a named temporary that a killed run left (where the
// file system has no files without a name) is named by spload check and removed, with a
// word, by the next write of its file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/run_program.h"

namespace {

namespace fs = std::filesystem;
using common::testing::run_program;
using common::testing::start_program;
using common::testing::TempDir;

std::vector<std::string> add_args(const std::string& catalog, const std::string& name) {
  return {"add",  catalog, "--name", name, "--class",  "2M",  "--cxp",      "1.5",
          "--mv", "2800",  "--bc",   ".4", "--weight", "150", "--diameter", ".308"};
}

// The limit of a file's size (ulimit -f) of this process, and so of the programs it
// starts, lowered while this lives. This process itself only reads pipes meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit lowered{bytes, saved_.rlim_max};
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// Every program that writes a file, its output past a limit of 512 bytes: it ends with
// status 1 and its message (never by SIGXFSZ), nothing new stays in the folder but what
// a program writes in place (OGW.TXT, DW.TXT, as far as they got), and every old file is
// as it was.
TEST(Leftovers, PastTheFileSizeLimitEveryWriterFailsAndLeavesNothing) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string input;
    std::string message;
    std::vector<std::string> written_in_place;
  };
  const Case cases[] = {
      {"spcalc", {}, "6\ny\ny\n8\n", "UNEXPECTED ERROR, ENDING PROGRAM\nERROR # 61 ", {}},
      {"ggreport",
       {"--csv", "out.csv", "RIFLE.DAT"},
       "",
       "ggreport: out.csv: cannot be written: File too large",
       {}},
      {"spload",
       {"export", "RIFLE.DAT", "--out", "out.csv"},
       "",
       "spload: out.csv: cannot be written: File too large",
       {}},
      {"spload",
       add_args("RIFLE.DAT", "NEW"),
       "",
       "spload: RIFLE.DAT: cannot be written: File too large",
       {}},
      {"spload",
       {"import", "loads.csv", "--out", "NEW.DAT"},
       "",
       "spload: NEW.DAT: cannot be written: File too large",
       {}},
      {"ogwtab", {}, "\n\n\n\n", "Error 61", {"OGW.TXT"}},
      {"dwtab", {}, "\n\n\n\n", "Error 61", {"DW.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + (c.args.empty() ? "" : " " + c.args[0]));
    TempDir dir;
    common::testing::write_shipped_files(dir);
    ASSERT_EQ(
        run_program("spload", dir.path(), "", {"export", "RIFLE.DAT", "--out", "loads.csv"}).status,
        0);
    std::vector<std::pair<std::string, std::string>> before;
    for (const std::string& name : dir.names()) before.emplace_back(name, dir.read(name));
    common::testing::ProgramResult run;
    {
      const FileSizeLimit limit(512);
      run = run_program(c.program, dir.path(), c.input, c.args);
    }
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE((run.output + run.errors).find(c.message), std::string::npos)
        << run.output.substr(run.output.size() > 300 ? run.output.size() - 300 : 0) << run.errors;
    std::vector<std::string> expected;
    for (const auto& [name, bytes] : before) {
      expected.push_back(name);
      EXPECT_EQ(dir.read(name), bytes) << name;
    }
    expected.insert(expected.end(), c.written_in_place.begin(), c.written_in_place.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);
  }
}

// A catalog of about 20 MB; of 2 MB under the sanitizers, which read it twenty times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLargeCatalogBytes = 2'000'000;
#else
constexpr std::size_t kLargeCatalogBytes = 20'000'000;
#endif

std::string large_catalog() {
  std::string text = "3, 0, 100, 200\r\n";
  for (int i = 0; text.size() < kLargeCatalogBytes; ++i) {
    text += ".308, LOAD " + std::to_string(i) + ", 2M, 1.5, TEST LOAD, 150, 2800, 2600, 2400\r\n";
  }
  return text + "100, END, -, -, -, 0, 0, 0, 0\r\n";
}

// spload add on a large catalog killed (SIGKILL, which no handler sees) ever later in
// its run, the last kills while it writes: the catalog is the old one or the new one, and
// no temporary stays, or at most the name a kill between the link and the rename leaves,
// of that run's process (which the next writer removes once it is stale). The kills are
// timed by the shortest of three whole runs, so that one run slowed by a busy moment does
// not put them all past the end; should every run still end before its kill, they come
// ever earlier until one lands.
TEST(Leftovers, AnAddKilledLateLeavesNoTemporary) {
  const std::string old_catalog = large_catalog();
  const std::vector<std::string> args = add_args("BIG.DAT", "KILLED");
  TempDir dir;
  TempDir out_dir;
  const fs::path out = out_dir.path() / "out.txt";
  // Starts a run on the old catalog, as each kill's run starts.
  auto start = [&] {
    dir.write("BIG.DAT", old_catalog);
    return start_program("spload", dir.path(), args, out);
  };
  using Clock = std::chrono::steady_clock;
  Clock::duration took = Clock::duration::max();
  std::string new_catalog;
  for (int run = 0; run < 3; ++run) {
    const pid_t child = start();
    ASSERT_GT(child, 0);
    const auto started = Clock::now();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    took = std::min(took, Clock::now() - started);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << out_dir.read("out.txt");
    const std::string written = dir.read("BIG.DAT");
    ASSERT_NE(written, old_catalog);
    if (run > 0) {
      ASSERT_EQ(written, new_catalog) << "two runs wrote different catalogs";
    }
    new_catalog = written;
  }
  int killed = 0;
  auto kill_at = [&](double part) {
    SCOPED_TRACE(part);
    const pid_t child = start();
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(took * part));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++killed;
    const std::string catalog = dir.read("BIG.DAT");
    EXPECT_TRUE(catalog == old_catalog || catalog == new_catalog) << "a catalog half written";
    std::vector<std::string> names = dir.names();
    const std::string window = "BIG.DAT." + std::to_string(child) + ".";
    if (names.size() == 2 && names[1].rfind(window, 0) == 0 &&
        names[1].size() == window.size() + 10 && names[1].ends_with(".tmp")) {
      fs::remove(dir.path() / names[1]);
      names.pop_back();
    }
    EXPECT_EQ(names, std::vector<std::string>{"BIG.DAT"});
  };
  for (double part : {0.7, 0.9, 0.97, 1.0}) kill_at(part);
  // Every run ended first: earlier kills, 0.42, 0.25 ... down to a hundredth of the run.
  double earliest = 0.7;
  for (double part = earliest * 0.6; killed == 0 && part > 0.005; part *= 0.6) {
    kill_at(part);
    earliest = part;
  }
  EXPECT_GT(killed, 0) << "every run ended before its kill, the earliest after "
                       << std::chrono::duration<double>(took * earliest).count() << " s";
}

// A temporary that a killed run left (TARGET.PID.XXXXXX.tmp of a process that has ended,
// older than 60 s): spload check names it and keeps it; the next write of its file, by
// any program, removes it and says so on standard error.
TEST(Leftovers, TheNextWriterRemovesAStaleTemporaryAndSaysSo) {
  const std::string pid = std::to_string(common::testing::ended_process());
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string input;
    std::string target;
  };
  const Case cases[] = {
      {"spcalc", {}, "6\ny\ny\n8\n", "DEFAULT.LVL"},
      {"ggreport", {"--csv", "out.csv", "RIFLE.DAT"}, "", "out.csv"},
      {"spload", add_args("RIFLE.DAT", "NEW"), "", "RIFLE.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    common::testing::write_shipped_files(dir);
    const std::string stale = c.target + "." + pid + ".Ab12Cd.tmp";
    const std::string young = c.target + "." + pid + ".Ab12Ce.tmp";
    dir.write(stale, "half a file");
    dir.write(young, "another run's, starting");
    common::testing::set_age(dir.path() / stale, 120);
    if (c.program == "spload") {
      const auto check = run_program("spload", dir.path(), "", {"check", c.target});
      EXPECT_EQ(check.status, 0) << check.errors;
      EXPECT_NE(check.output.find(stale + ": warning: a temporary left by process " + pid +
                                  ", which no longer runs; the next write of " + c.target +
                                  " removes it\n"),
                std::string::npos)
          << check.output;
      EXPECT_EQ(check.output.find(young), std::string::npos) << check.output;
      EXPECT_TRUE(dir.exists(stale));
    }
    const auto run = run_program(c.program, dir.path(), c.input, c.args);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find(c.program + ": " + stale + ": removed, a temporary left by process " +
                              pid + ", which no longer runs\n"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(dir.exists(stale));
    EXPECT_TRUE(dir.exists(young));
  }
}

}  // namespace
