// What spload does to the user's files: the output rule, the lock of add, the bound of the
// files it reads whole, and the change made before its confirmation.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"
#include "spload/chrono_fixture.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

namespace fs = std::filesystem;
using common::testing::TempDir;
using testing::Outcome;
constexpr auto spload = testing::run_spload;

const char kCatalog[] = "1, 0\r\n.308, A, 2, 1, X, 150, 2800\r\n100, END, -, -, -, 0, 0\r\n";
const char kCsv[] =
    "diameter_in,name,class,cxp,description,weight_gr,v0_fps\r\n"
    ".308,A,2,1,X,150,2800\r\n";

std::vector<std::string> add_args(const std::string& catalog, const std::string& name) {
  return {"add",  catalog, "--name", name, "--class",  "2M",  "--cxp",      "1.5",
          "--mv", "2800",  "--bc",   ".4", "--weight", "150", "--diameter", ".308"};
}

// Each case: what is run, the status, a part of the message; no file of the folder may
// change, and none may be added.
TEST(FileSafety, TheOutputRuleRefusesWithStatusTwoAndWritesNothing) {
  TempDir dir;
  const auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
  dir.write("RIFLE.DAT", kCatalog);
  dir.write("PISTOL.DAT", kCatalog);
  dir.write("loads.csv", kCsv);
  dir.write("DEFAULT.LVL", "    TLR,    TRN\r\n");
  dir.write("DEFAULT.CHK", ".224, R, 1A, 1.5, P, 58.1, 536, .78\r\n");
  dir.write("DEFAULT.DFT", "1, .5\r\n");
  dir.write("notes.txt", "1, 0\r\n.308, MY LOAD, 2, 1, X, 150, 2800\r\n");  // a catalog inside
  fs::create_hard_link(at("RIFLE.DAT"), at("hard.csv"));
  fs::create_symlink("loads.csv", at("soft.DAT"));
  // Files of the other readers: every chronograph layout, a bare list, a drag table.
  for (const char* name : {"garmin-xero-fps.csv", "labradar-series.csv", "magnetospeed-series.csv",
                           "twobox-list.csv", "ladder-garmin-1.csv", "ladder-garmin-2.csv"}) {
    dir.write(name, testing::chrono_sample(name));
  }
  dir.write("shots.csv", testing::chrono_sample("labradar-2023/series3Shots.csv"));
  dir.write("drag.csv", "mach,cd\n0,0.2\n1,0.4\n");
  dir.write("GUIDE.LVL", common::testing::shipped_file("DEFAULT.LVL"));
  dir.write("GUIDE.DFT", common::testing::shipped_file("DEFAULT.DFT"));
  const struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"export", at("RIFLE.DAT"), "--out", at("RIFLE.DAT")}, "is also read by this command"},
      {{"export", at("RIFLE.DAT"), "--out", (dir.path() / "." / "RIFLE.DAT").string()},
       "is also read by this command"},
      {{"export", at("RIFLE.DAT"), "--out", at("hard.csv"), "--force"},
       "is also read by this command"},
      {{"import", at("loads.csv"), "--out", at("loads.csv")}, "is also read by this command"},
      {{"import", at("loads.csv"), "--out", at("soft.DAT"), "--force"},
       "is also read by this command"},
      {{"import", at("loads.csv"), "--out", at("DEFAULT.LVL")}, "is a *.LVL file"},
      {{"import", at("loads.csv"), "--out", at("DEFAULT.CHK")}, "is a *.CHK file"},
      {{"import", at("loads.csv"), "--out", at("DEFAULT.DFT")}, "is DEFAULT.DFT"},
      {{"export", at("RIFLE.DAT"), "--out", at("DEFAULT.LVL")}, "is a *.LVL file"},
      {{"export", at("RIFLE.DAT"), "--out", at("PISTOL.DAT")}, "is a catalog"},
      {{"export", at("RIFLE.DAT"), "--out", at("notes.txt")}, "is a catalog"},
      {{"add", at("DEFAULT.LVL"), "--name", "B", "--mv", "2800", "--bc", ".4", "--weight", "150",
        "--diameter", ".308"},
       "is a *.LVL file, not a catalog; nothing is written\n"},
      {{"remove", at("DEFAULT.LVL"), "--record", "1"},
       "is a *.LVL file, not a catalog; nothing is written\n"},
      {{"remove", at("labradar-series.csv"), "--name", "A"},
       "is a chronograph export (LabRadar report), not a catalog"},
      {{"ladder", at("ladder-garmin-1.csv"), at("ladder-garmin-2.csv"), "--charges", "40,41",
        "--html", at("labradar-series.csv")},
       "is a chronograph export (LabRadar report), not replaced"},
      {{"ladder", at("ladder-garmin-1.csv"), at("ladder-garmin-2.csv"), "--charges", "40,41",
        "--html", at("drag.csv")},
       "is a mach,cd drag table"},
      {{"card", "--mv", "2800", "--bc", ".4", "--weight", "150", "--diameter", ".308", "--game",
        "deer", "--lvl", at("GUIDE.LVL"), "--dft", at("GUIDE.DFT"), "--html",
        at("garmin-xero-fps.csv")},
       "is a chronograph export (Garmin Xero (ShotView CSV))"},
      {{"export", at("RIFLE.DAT"), "--out", at("magnetospeed-series.csv")},
       "is a chronograph export (MagnetoSpeed V3 log)"},
      {{"export", at("RIFLE.DAT"), "--out", at("shots.csv")}, "(LabRadar per-shot export)"},
      {{"export", at("RIFLE.DAT"), "--out", at("twobox-list.csv")},
       "is a bare list of chronograph speeds"},
      {{"import", at("loads.csv"), "--out", at("drag.csv")}, "is a mach,cd drag table"},
  };
  std::vector<std::pair<std::string, std::string>> before;
  for (const std::string& name : dir.names()) before.emplace_back(name, dir.read(name));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const Outcome run = spload(c.args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    std::vector<std::pair<std::string, std::string>> after;
    for (const std::string& name : dir.names()) after.emplace_back(name, dir.read(name));
    EXPECT_TRUE(after == before) << "a file was changed or added";
  }
  // --force lets an output replace a suite file of another kind, never an input.
  EXPECT_EQ(spload({"export", at("RIFLE.DAT"), "--out", at("PISTOL.DAT"), "--force"}).status, 0);
  EXPECT_EQ(dir.read("PISTOL.DAT"), kCsv);
  EXPECT_EQ(spload({"import", at("loads.csv"), "--out", at("DEFAULT.LVL"), "--force"}).status, 0);
  EXPECT_EQ(dir.read("DEFAULT.LVL"), kCatalog);
  EXPECT_EQ(spload({"export", at("RIFLE.DAT"), "--out", at("drag.csv"), "--force"}).status, 0);
  EXPECT_EQ(dir.read("drag.csv"), kCsv);
}

// Root may write a read-only file: an ordinary user runs each command in a child process.
TEST(FileSafety, AWriteProtectedFileIsNotReplaced) {
  TempDir dir;
  dir.write("RIFLE.DAT", kCatalog);
  dir.write("MINE.DAT", kCatalog);
  dir.write("loads.csv", kCsv);
  dir.write("out.csv", "old");
  for (const char* name : {"MINE.DAT", "out.csv"}) {
    ASSERT_EQ(chmod((dir.path() / name).c_str(), 0444), 0);
  }
  const std::string folder = dir.path().string();
  const std::vector<std::vector<std::string>> runs = {
      {"export", folder + "/RIFLE.DAT", "--out", folder + "/out.csv", "--force"},
      {"import", folder + "/loads.csv", "--out", folder + "/MINE.DAT", "--force"},
      add_args(folder + "/MINE.DAT", "B"),
      {"remove", folder + "/MINE.DAT", "--record", "1"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    std::string why;
    const auto status = common::testing::as_ordinary_user(
        dir.path(),
        [&] {
          const Outcome run = spload(args);
          return run.err.find("a file you may not write") != std::string::npos ? run.status : 100;
        },
        why);
    if (!status) GTEST_SKIP() << why;
    EXPECT_EQ(*status, 2);
  }
  EXPECT_EQ(dir.read("MINE.DAT"), kCatalog);
  EXPECT_EQ(dir.read("out.csv"), "old");
}

// Runs spload once for each list of arguments, all at once, each a process of its own with
// its output in a file of the folder; returns their exit statuses (-1 for a signal).
std::vector<int> spload_at_once(const TempDir& dir,
                                const std::vector<std::vector<std::string>>& runs) {
  const std::string program = common::testing::program_path("spload").string();
  std::vector<pid_t> children;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const pid_t child = fork();
    if (child < 0) break;
    if (child == 0) {
      const int out = open((dir.path() / ("out" + std::to_string(i))).c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      std::vector<std::string> args = runs[i];
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    children.push_back(child);
  }
  std::vector<int> statuses;
  for (pid_t child : children) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) status = -1;
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return statuses;
}

// Twenty adds at once, each a process of its own: all twenty records are kept.
TEST(FileSafety, TwentyParallelAddsKeepTwentyRecords) {
  TempDir dir;
  dir.write("CLUB.DAT", kCatalog);
  const std::string catalog = (dir.path() / "CLUB.DAT").string();
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 20; ++i) runs.push_back(add_args(catalog, "LOAD " + std::to_string(i)));
  EXPECT_EQ(spload_at_once(dir, runs), std::vector<int>(20, 0));
  const std::string result = dir.read("CLUB.DAT");
  for (int i = 0; i < 20; ++i) {
    EXPECT_NE(result.find(", LOAD " + std::to_string(i) + ", "), std::string::npos) << i;
  }
  EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 23);
}

// Ten adds and ten removes at once, each a process of its own: the ten records added are
// there, the ten removed gone, and every other record kept.
TEST(FileSafety, AddsAndRemovesAtOnceLoseNoChange) {
  TempDir dir;
  std::string text = "1, 0\r\n";
  for (int i = 0; i < 20; ++i)
    text += ".308, OLD " + std::to_string(i) + ", 2, 1, X, 150, 2800\r\n";
  text += "100, END, -, -, -, 0, 0\r\n";
  dir.write("CLUB.DAT", text);
  const std::string catalog = (dir.path() / "CLUB.DAT").string();
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 10; ++i) {
    runs.push_back(add_args(catalog, "NEW " + std::to_string(i)));
    runs.push_back({"remove", catalog, "--name", "OLD " + std::to_string(2 * i)});
  }
  EXPECT_EQ(spload_at_once(dir, runs), std::vector<int>(20, 0));
  const std::string result = dir.read("CLUB.DAT");
  for (int i = 0; i < 20; ++i) {
    const bool removed = i % 2 == 0;
    EXPECT_EQ(result.find(", OLD " + std::to_string(i) + ", ") == std::string::npos, removed) << i;
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(result.find(", NEW " + std::to_string(i) + ", "), std::string::npos) << i;
  }
  EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 22) << result;
}

// Ten adds that start the same new catalog at once: one makes it, the others are told it
// exists already; none reports a record that the file then lacks.
TEST(FileSafety, ParallelCreatesStartOneCatalog) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    const std::string catalog = (dir.path() / "NEW.DAT").string();
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 10; ++i) {
      runs.push_back(add_args(catalog, "LOAD " + std::to_string(i)));
      runs.back().push_back("--create");
    }
    const std::vector<int> statuses = spload_at_once(dir, runs);
    ASSERT_EQ(statuses.size(), 10u);
    const std::string result = dir.read("NEW.DAT");
    int made = 0;
    for (int i = 0; i < 10; ++i) {
      const std::string out = dir.read("out" + std::to_string(i));
      if (statuses[static_cast<std::size_t>(i)] == 0) {
        ++made;
        EXPECT_NE(result.find(", LOAD " + std::to_string(i) + ", "), std::string::npos) << out;
      } else {
        EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 1);
        EXPECT_NE(out.find("NEW.DAT: exists already"), std::string::npos) << out;
      }
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 3) << result;
    EXPECT_EQ(dir.names().size(), 11u);  // the catalog and the ten outputs, no temporary
  }
}

// A file read whole is held to 64 MB: a sparse file of 1.2 GB is refused at once, by check,
// export, add and import alike, and nothing is written.
TEST(FileSafety, AFileLargerThan64MbIsRefused) {
  TempDir dir;
  dir.write("HUGE.DAT", kCatalog);
  dir.write("huge.csv", kCsv);
  const std::string huge = (dir.path() / "HUGE.DAT").string();
  const std::string csv = (dir.path() / "huge.csv").string();
  ASSERT_EQ(truncate(huge.c_str(), 1'200'000'000), 0);
  ASSERT_EQ(truncate(csv.c_str(), 1'200'000'000), 0);
  const struct {
    std::vector<std::string> args;
    std::string file;
  } runs[] = {
      {{"check", huge}, huge},
      {{"export", huge, "--out", (dir.path() / "h.csv").string()}, huge},
      {add_args(huge, "B"), huge},
      {{"import", csv, "--out", (dir.path() / "NEW.DAT").string()}, csv},
  };
  for (const auto& r : runs) {
    const Outcome run = spload(r.args);
    EXPECT_EQ(run.status, 1) << r.args[0];
    EXPECT_NE(run.err.find(r.file + ": larger than 64 MB"), std::string::npos) << run.err;
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"HUGE.DAT", "huge.csv"}));
}

// A CSV row of 25 million empty cells is refused by its count of cells, within a bounded
// address space: its cells past the header's count are counted, not kept.
TEST(FileSafety, AnEndlessRowOfEmptyCellsTakesNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space bound";
#else
  TempDir dir;
  dir.write("wide.csv", std::string(kCsv) + std::string(25'000'000, ',') + "\r\n");
  const std::string csv = (dir.path() / "wide.csv").string();
  const std::string catalog = (dir.path() / "W.DAT").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const struct rlimit bound = {600'000'000, 600'000'000};
    setrlimit(RLIMIT_AS, &bound);
    const Outcome run = spload({"import", csv, "--out", catalog});
    _exit(run.status == 1 &&
                  run.err.find("row 3 has 25000001 cells, the header 7") != std::string::npos
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(fs::exists(catalog));
#endif
}

// With standard output closed, add and import make their change, say on standard error
// that the confirmation could not be written, and end with status 0: a script that
// retries on failure does not add the record twice.
TEST(FileSafety, TheChangeIsMadeThenTheConfirmationWritten) {
  TempDir dir;
  dir.write("CLUB.DAT", kCatalog);
  dir.write("loads.csv", kCsv);
  const std::string program = common::testing::program_path("spload").string();
  const std::string folder = dir.path().string();
  const std::vector<std::vector<std::string>> runs = {
      add_args(folder + "/CLUB.DAT", "NEW"),
      {"import", folder + "/loads.csv", "--out", folder + "/NEW.DAT"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    const std::string errors = folder + "/errors.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      close(err);
      close(1);
      std::vector<std::string> words = args;
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.read("errors.txt"),
              "spload: cannot write to standard output; the change is made\n");
    fs::remove(dir.path() / "errors.txt");
  }
  const std::string club = dir.read("CLUB.DAT");
  EXPECT_NE(club.find(", NEW, "), std::string::npos);
  EXPECT_EQ(std::count(club.begin(), club.end(), '\n'), 4);
  EXPECT_EQ(dir.read("NEW.DAT"), kCatalog);
}

// A catalog name of the longest a folder holds is still replaced by add.
TEST(FileSafety, ACatalogOfTheLongestNameIsReplaced) {
  TempDir dir;
  const std::string name = std::string(251, 'c') + ".DAT";
  dir.write(name, kCatalog);
  const Outcome run = spload(add_args((dir.path() / name).string(), "B"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(dir.read(name).find(", B, "), std::string::npos);
  EXPECT_EQ(dir.names(), std::vector<std::string>{name});
}

// Export then import gives back every text check passes: a ' goes before a text that
// begins with = + - @ or ', and exactly one leading ' comes off.
TEST(FileSafety, ExportThenImportGivesTheTextsBack) {
  TempDir dir;
  const std::string catalog =
      "1, 0\r\n"
      ".308, '=already, =SUM(A1), +2800, -, 150, 2800\r\n"
      ".308, @once, ''twice, it's, 'plain, 150, 2800\r\n"
      ".308, \"7x57, Mauser\", 2, 1, \"SP, 150\", 150, 2800\r\n"
      "100, END, -, -, -, 0, 0\r\n";
  dir.write("A.DAT", catalog);
  const std::string folder = dir.path().string();
  ASSERT_EQ(spload({"check", folder + "/A.DAT"}).status, 0);
  const Outcome exported = spload({"export", folder + "/A.DAT", "--out", folder + "/a.csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(dir.read("a.csv").find(",''=already,'=SUM(A1),'+2800,'-,"), std::string::npos)
      << dir.read("a.csv");
  const Outcome imported = spload({"import", folder + "/a.csv", "--out", folder + "/B.DAT"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(dir.read("B.DAT"), catalog);
}

// import keeps to the rules check and add keep to: a weight above 0, the one range rule;
// each message names the real problem, and nothing is written.
TEST(FileSafety, ImportRefusesWhatCheckRefuses) {
  TempDir dir;
  const struct {
    std::string csv;
    std::string message;
  } cases[] = {
      {"diameter_in,name,weight_gr,v0_fps\r\n.308,A,0,2800\r\n", "the weight 0 gr is not above 0"},
      {"diameter_in,name,weight_gr,v0_fps\r\n.308,A,-0,2800\r\n", "gr is not above 0"},
      {"diameter_in,name,weight_gr,v0_fps,v100.5_fps\r\n.308,A,150,2800,2700\r\n",
       "the range 100.5 yd is not a whole number of yards"},
      {"diameter_in,name,weight_gr,v100_fps,v0_fps\r\n.308,A,150,2700,2800\r\n",
       "the first range is 100 yd, not 0"},
      {"diameter_in,name,weight_gr,v0_fps,v1E+20_fps\r\n.308,A,150,2800,2700\r\n",
       "yd is beyond 10000 yd"},
  };
  const std::string folder = dir.path().string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    dir.write("in.csv", c.csv);
    const Outcome run = spload({"import", folder + "/in.csv", "--out", folder + "/OUT.DAT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.path() / "OUT.DAT"));
  }
}

// add's help shows as defaults only what the record gets when the option is left out.
TEST(FileSafety, AddHelpShowsRealDefaultsOnly) {
  const Outcome help = spload({"add", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* fake : {"(2M)", "(1.5)"}) {
    EXPECT_EQ(help.out.find(fake), std::string::npos) << fake << " in\n" << help.out;
  }
}

// No message copies a control byte to the terminal: not a file's name (a line end in it
// would forge a FILE:LINE:COLUMN finding), not a CSV cell quoted in a finding.
TEST(FileSafety, MessagesEscapeControlBytes) {
  TempDir dir;
  const std::string folder = dir.path().string();
  dir.write("e.csv", "name,diameter_in,weight_gr,mv,bc\r\nA,.308,150,\x1b[2J,.4\r\n");
  const std::vector<std::vector<std::string>> runs = {
      {"import", folder + "/e.csv", "--out", folder + "/E.DAT"},
      {"export", folder + "/A\x1b]0;title\x07.DAT"},
      {"check", folder + "/F\nOO.DAT:1:1: error: forged"},
      add_args(folder + "/N\x1b[2J.DAT", "B"),
  };
  for (const auto& args : runs) {
    const Outcome run = spload(args);
    EXPECT_NE(run.status, 0) << args[0];
    EXPECT_FALSE(run.err.empty()) << args[0];
    for (std::size_t i = 0; i + 1 < run.err.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(run.err[i]);
      EXPECT_FALSE(c < 0x20 && c != '\n') << args[0] << ": byte " << int(c) << " in " << run.err;
    }
    EXPECT_EQ(run.err.find("\nOO.DAT"), std::string::npos) << run.err;
  }
  // The confirmation of a change names the file escaped as well.
  dir.write("C\x1b[2J.DAT", kCatalog);
  const Outcome added = spload(add_args(folder + "/C\x1b[2J.DAT", "B"));
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out.find('\x1b'), std::string::npos) << added.out;
  EXPECT_NE(added.out.find("C\\x1b[2J.DAT: record 2 added"), std::string::npos) << added.out;
  // A drag file's name in the table's heading, and the limit file's in the card's.
  dir.write("D\x1b[2J.csv", "mach,cd\n0,0.3\n5,0.3\n");
  dir.write("L\x07.LVL", common::testing::shipped_file("DEFAULT.LVL"));
  dir.write("DEFAULT.DFT", common::testing::shipped_file("DEFAULT.DFT"));
  const Outcome table =
      spload({"table", "--mv", "2700", "--bc", ".4", "--drag", folder + "/D\x1b[2J.csv"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("D\\x1b[2J.csv"), std::string::npos) << table.out;
  const Outcome card =
      spload({"card", "--mv", "2700", "--bc", ".4", "--weight", "150", "--diameter", ".308",
              "--game", "deer", "--lvl", folder + "/L\x07.LVL", "--dft", folder + "/DEFAULT.DFT"});
  ASSERT_EQ(card.status, 0) << card.err;
  EXPECT_EQ(card.out.find('\x07'), std::string::npos) << card.out;
  EXPECT_NE(card.out.find("L\\x07.LVL"), std::string::npos) << card.out;
}

// One number grammar in every cell and option: a leading +, an exponent, a blank before
// the unit read in import's cells and add's options as anywhere else.
TEST(FileSafety, CellsAndOptionsReadNumbersAlike) {
  TempDir dir;
  const std::string folder = dir.path().string();
  dir.write("g.csv",
            "name,diameter_in,weight_gr,mv,bc\r\nA,.308,150,2800,.4\r\nB,.308,1.5e2,+2800,.4\r\n"
            "C,+.308,150,853.44 m/s,.4\r\nD,.308,150,2.8e3,4e-1\r\n");
  ASSERT_EQ(spload({"import", folder + "/g.csv", "--out", folder + "/G.DAT"}).status, 0);
  const std::string catalog = dir.read("G.DAT");
  const std::string plain = ", , , , 150, 2800, 2570, 2351, 2144, 1946, 1761\r\n";
  for (const char* name : {"A", "B", "C", "D"}) {
    EXPECT_NE(catalog.find(".308, " + std::string(name) + plain), std::string::npos)
        << name << " in\n"
        << catalog;
  }
  dir.write("H.DAT", "2, 0, 100\r\n100, END, -, -, -, 0, 0, 0\r\n");
  const Outcome added = spload({"add", folder + "/H.DAT", "--name", "E", "--mv", "853.44 m/s",
                                "--bc", "+.4", "--weight", "1.5e2", "--diameter", ".308"});
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_NE(dir.read("H.DAT").find(".308, E, , , , 150, 2800, 2570\r\n"), std::string::npos)
      << dir.read("H.DAT");
}

// A catalog with a second name (a hard link): add changes the name given and says that
// the other name keeps the catalog as it was.
TEST(FileSafety, AddSaysAHardLinkKeepsTheOldCatalog) {
  TempDir dir;
  dir.write("CLUB.DAT", kCatalog);
  fs::create_hard_link(dir.path() / "CLUB.DAT", dir.path() / "OTHER.DAT");
  const std::string club = (dir.path() / "CLUB.DAT").string();
  const Outcome run = spload(add_args(club, "NEW"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, club + ": its other names (hard links) keep the catalog as it was\n");
  EXPECT_NE(dir.read("CLUB.DAT").find(", NEW, "), std::string::npos);
  EXPECT_EQ(dir.read("OTHER.DAT"), kCatalog);
}

}  // namespace
}  // namespace spload
