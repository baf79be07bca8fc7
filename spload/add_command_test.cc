/*
 * Runs spload add as a whole program on catalogs written into a temporary folder, then compares
 * the exit status, the messages and the bytes left on disk. Most tests write a small catalog, run
 * the command and read the file back, so a change of one space or line end in the output fails
 * them. The first test works on a shipped catalog instead and computes the expected velocities and
 * the place of the new record itself. Status 1 stands for a catalog that cannot be used, status 2
 * for bad arguments.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "ballistics/atmosphere.h"
#include "ballistics/trajectory.h"
#include "common/testing/run_program.h"
#include "spload/check.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::shipped_file;
using common::testing::TempDir;
using testing::Outcome;
using testing::run_spload;

// The mask keeps the permission, set-id and sticky bits and drops the file type. The struct starts
// zeroed, so a failed stat gives 0, which fails a comparison with 0640.
mode_t permissions(const std::filesystem::path& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// The muzzle speed and BC that add() below passes as --mv and --bc. The two must change together,
// since the expected velocities are worked out from this one.
const ballistics::Load kHandLoad{2810, ballistics::BallisticCoefficient(0.447),
                                 ballistics::DragModel::g1};

// spload add CATALOG with the hand load, and `more` after it.
Outcome add(const std::string& catalog, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"add",      catalog, "--name",     "30-06 SPRG HANDLOAD",
                                "--class",  "2M",    "--cxp",      "1.5",
                                "--mv",     "2810",  "--bc",       ".447",
                                "--weight", "165",   "--diameter", ".308"};
  // The description is filled in when `more` brings none of its own: an option given twice is a
  // usage error, which would hide the error a test is after.
  if (std::find(more.begin(), more.end(), "--description") == more.end()) {
    args.insert(args.end(), {"--description", "165 GR SPITZER, 50.0 GR POWDER"});
  }
  args.insert(args.end(), more.begin(), more.end());
  return run_spload(args);
}

// googletest builds a new fixture for each test, so a catalog written by one test is not there for
// the next.
class AddCommand : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (dir_.path() / name).string(); }

  TempDir dir_;
};

TEST_F(AddCommand, InsertsTheLoadAndKeepsBytesAndPermissions) {
  const std::string rifle = shipped_file("RIFLE.DAT");
  dir_.write("RIFLE.DAT", rifle);
  // Under the common umask 022 a newly made file gets 0644, so a rewrite that lost the old mode
  // would show.
  std::filesystem::permissions(at("RIFLE.DAT"), std::filesystem::perms(0640));
  Outcome added = add(at("RIFLE.DAT"));
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.err, "");
  const std::string after = dir_.read("RIFLE.DAT");
  // These ranges have to be the ones in the shipped catalog's first line, since the record carries
  // one velocity for each of them.
  std::vector<int> expected = ballistics::velocities_at(
      kHandLoad, ballistics::air_of(ballistics::kIcao), {0, 100, 200, 300, 400, 500});
  // The description holds a comma and so stands in double quotes; the other cells are bare.
  std::string line = ".308, 30-06 SPRG HANDLOAD, 2M, 1.5, \"165 GR SPITZER, 50.0 GR POWDER\", 165";
  for (int v : expected) line += ", " + std::to_string(v);
  // The shipped catalog is in the order of diameter, then weight: the load goes after the
  // last .308 of 165 gr, before the first heavier one, and the message says where.
  CatalogLayout layout;
  check_bytes(rifle, FileKind::catalog, &layout);
  // Counting the records that sort at or before the load gives its index because the catalog is in
  // order. The f of .308f matters: the double .308 is a different number, and a diameter held as a
  // float would not equal it.
  std::size_t place = 0;
  for (const files::CatalogRecord& r : layout.content.records) {
    if (r.diameter < .308f || (r.diameter == .308f && r.weight <= 165)) ++place;
  }
  // `place` is an index into record_starts on the next line, so the test stops here rather than
  // read past the end.
  ASSERT_LT(place, layout.record_starts.size());
  const std::size_t before = layout.record_starts[place];
  // The old bytes on both sides of the new line must be untouched, which also rules out a catalog
  // parsed and written out again in another form.
  EXPECT_EQ(after, rifle.substr(0, before) + line + "\r\n" + rifle.substr(before));
  EXPECT_EQ(permissions(at("RIFLE.DAT")), 0640u);
  // `place` counts from 0 and the message from 1: a load put at index 4 is reported as record 5.
  EXPECT_NE(added.out.find("record " + std::to_string(place + 1) + " added: " + line),
            std::string::npos)
      << added.out;
  EXPECT_EQ(dir_.names(), std::vector<std::string>{"RIFLE.DAT"});  // no temporary left

  // The load is in the catalog by now, and a dry run still prints the same record, ended by a
  // plain newline, and leaves the file as the first run made it.
  Outcome dry = add(at("RIFLE.DAT"), {"--dry-run"});
  ASSERT_EQ(dry.status, 0);
  EXPECT_EQ(dry.out, line + "\n");
  EXPECT_EQ(dir_.read("RIFLE.DAT"), after);
}

// Renaming a new file over the link's own path would leave a regular file there and the shared
// catalog unchanged; the checks on the link and on its target catch both.
TEST_F(AddCommand, ThroughALinkChangesTheFileItNamesAndKeepsTheLink) {
  std::filesystem::create_directory(dir_.path() / "shared");
  dir_.write("shared/CLUB.DAT", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
  // A relative target is resolved from the folder of the link, so it reaches shared/CLUB.DAT
  // whatever the current directory is.
  std::filesystem::create_symlink("shared/CLUB.DAT", dir_.path() / "CLUB.DAT");
  Outcome added = add(at("CLUB.DAT"));
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "CLUB.DAT"));
  // The catalog has the single range 0, so the record ends in one velocity, the muzzle speed 2810.
  EXPECT_EQ(dir_.read("shared/CLUB.DAT"),
            "1, 0\r\n.308, 30-06 SPRG HANDLOAD, 2M, 1.5, \"165 GR SPITZER, 50.0 GR POWDER\", 165, "
            "2810\r\n100, END, -, -, -, 0, 0\r\n");
}

TEST_F(AddCommand, ChangesNothingWhenItCannot) {
  const std::string broken = "2, 0, 100\r\n.308, A, 2, 1, X, 150, 2800\r\n";  // no end record
  dir_.write("BROKEN.DAT", broken);
  dir_.write("ODD.DAT", "1, 12.5\r\n100, END, -, -, -, 0, 0\r\n");
  dir_.write("FAR.DAT", "2, 0, 9000\r\n100, END, -, -, -, 0, 0, 0\r\n");
  std::filesystem::create_directory(dir_.path() / "DIR.DAT");
  // Opening a FIFO for reading blocks while no one writes to it, so an add that opened the path
  // before looking at its kind could hang here.
  ASSERT_EQ(mkfifo(at("PIPE.DAT").c_str(), 0600), 0);
  struct Case {
    const char* catalog;
    int status;
    std::string message;
  };
  // The messages are fragments to be searched for. That of FAR.DAT starts at " yd", which leaves
  // the distance where the solver gives up out of the test.
  const Case cases[] = {
      {"BROKEN.DAT", 1, ": not used: it has errors"},
      {"ODD.DAT", 1, "error: the range 12.5 yd is not a whole number of yards"},
      {"FAR.DAT", 1,
       " yd, before the catalog's last range of 9000 yd: the bullet is falling, not flying; "
       "nothing added"},
      {"DIR.DAT", 1, "is a folder, not a file"},
      {"PIPE.DAT", 1, "is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    Outcome r = add(at(c.catalog));
    EXPECT_EQ(r.status, c.status) << c.catalog;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.catalog << ": " << r.err;
    EXPECT_NE(r.err.find("spload: " + at(c.catalog) + ": "), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir_.read("BROKEN.DAT"), broken);
  // ODD.DAT is refused with status 1 for its range, so status 2 here shows that the description is
  // judged first.
  Outcome tab = add(at("ODD.DAT"), {"--description", "TAB\tHERE"});
  EXPECT_EQ(tab.status, 2) << "a tab in the description was taken";
  EXPECT_TRUE(
      tab.err.starts_with("spload: add: --description: the text holds a control character; "))
      << tab.err;
  // The full list of names shows that no refused run left a temporary file behind.
  EXPECT_EQ(dir_.names(),
            (std::vector<std::string>{"BROKEN.DAT", "DIR.DAT", "FAR.DAT", "ODD.DAT", "PIPE.DAT"}));
}

// A new catalog only with --create and its ranges; a missing one without says how to
// start one; an existing one is never started afresh.
TEST_F(AddCommand, CreateStartsANewCatalog) {
  // No --class, --cxp or --description is given, which is why the record below has three empty
  // cells in a row.
  const std::vector<std::string> load = {"--name", "A",        "--mv", "2800",       "--bc",
                                         ".4",     "--weight", "150",  "--diameter", ".308"};
  auto run = [&](std::vector<std::string> words) {
    std::vector<std::string> args{"add", at("NEW.DAT")};
    args.insert(args.end(), words.begin(), words.end());
    args.insert(args.end(), load.begin(), load.end());
    return run_spload(args);
  };
  const Outcome missing = run({});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NEW.DAT: no such file (--create --ranges 0,100,200 starts a new "
                             "catalog)"),
            std::string::npos)
      << missing.err;
  EXPECT_EQ(run({"--ranges", "0,100"}).status, 2);  // ranges only with --create
  EXPECT_EQ(run({"--create", "--ranges", "0,100,200"}).status, 0);
  // The end record has a 0 for the weight and one for each range: four zeros for three ranges.
  EXPECT_EQ(dir_.read("NEW.DAT"),
            "3, 0, 100, 200\r\n.308, A, , , , 150, 2800, 2570, 2351\r\n"
            "100, END, -, -, -, 0, 0, 0, 0\r\n");
  const Outcome again = run({"--create", "--ranges", "0,100"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
  // With the file gone, the next run can fail for its ranges alone and not because the catalog
  // exists.
  std::filesystem::remove(at("NEW.DAT"));
  EXPECT_EQ(run({"--create", "--ranges", "100,200"}).status, 2);  // not from the muzzle
  EXPECT_FALSE(std::filesystem::exists(at("NEW.DAT")));
}

// A metric diameter is kept to the nearest 0.001 in., so that ggreport's --diameter
// .308:.308 finds the load, and the message says so. Metric is the unit the number was
// read in, in any case of its letters (mm, cm, or a plain number under --units metric);
// one given in inches is kept as given under either system.
TEST_F(AddCommand, AMetricDiameterIsKeptToAThousandthOfAnInch) {
  // `diameter` holds all the words that follow --diameter, so a case can add --units metric after
  // the value.
  struct Case {
    std::vector<std::string> diameter;
    std::string kept;  // the confirmation's note, "" for none
    std::string line;
  };
  // 7.82 / 25.4 is 0.30787, kept as .308; the same size typed as .30787 inches keeps its five
  // digits.
  const Case cases[] = {
      {{"7.82mm"}, " (7.82mm kept as .308 in.)", ".308, A, , , , 150, 2800"},
      {{"7.82MM"}, " (7.82MM kept as .308 in.)", ".308, A, , , , 150, 2800"},
      {{"0.782cm"}, " (0.782cm kept as .308 in.)", ".308, A, , , , 150, 2800"},
      {{"7.82", "--units", "metric"}, " (7.82 kept as .308 in.)", ".308, A, , , , 150, 2800"},
      {{".30787in", "--units", "metric"}, "", ".30787, A, , , , 150, 2800"},
      {{".30787"}, "", ".30787, A, , , , 150, 2800"},
  };
  for (const Case& c : cases) {
    // The catalog is written afresh for each case, so the load is record 1 each time.
    dir_.write("MINE.DAT", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
    // Speed and weight carry their units, since under --units metric a plain number would be read
    // in metric ones.
    std::vector<std::string> args{"add",      at("MINE.DAT"), "--name",    "A",
                                  "--mv",     "2800ft/s",     "--bc",      ".4",
                                  "--weight", "150gr",        "--diameter"};
    args.insert(args.end(), c.diameter.begin(), c.diameter.end());
    const Outcome added = run_spload(args);
    ASSERT_EQ(added.status, 0) << c.diameter[0] << ": " << added.err;
    EXPECT_NE(added.out.find("record 1 added" + c.kept + ": " + c.line), std::string::npos)
        << added.out;
    EXPECT_EQ(dir_.read("MINE.DAT"), "1, 0\r\n" + c.line + "\r\n100, END, -, -, -, 0, 0\r\n")
        << c.diameter[0];
  }
}

// A class or CXP text left out is an empty cell, and add says so, for each of them; the
// load is added all the same.
TEST_F(AddCommand, WarnsOfAnEmptyClassOrCxpText) {
  const std::string class_warning =
      "spload: add: warning: no --class: the record's game-guide class is left empty (the "
      "shipped catalogs give one, such as 2M)\n";
  const std::string cxp_warning =
      "spload: add: warning: no --cxp: the record's CXP text is left empty (1.5 expanding, 1.0 "
      "not)\n";
  struct Case {
    std::vector<std::string> texts;
    std::string line;
    std::string err;
  };
  // With both texts missing the class warning comes first; the whole of stderr is compared, so the
  // last case also proves that nothing else is said.
  const Case cases[] = {
      {{}, ".308, A, , , , 150, 2800", class_warning + cxp_warning},
      {{"--class", "2M"}, ".308, A, 2M, , , 150, 2800", cxp_warning},
      {{"--cxp", "1.5"}, ".308, A, , 1.5, , 150, 2800", class_warning},
      {{"--class", "2M", "--cxp", "1.5"}, ".308, A, 2M, 1.5, , 150, 2800", ""},
  };
  for (const Case& c : cases) {
    dir_.write("MINE.DAT", "1, 0\r\n100, END, -, -, -, 0, 0\r\n");
    std::vector<std::string> args{"add",  at("MINE.DAT"), "--name",   "A",   "--mv",       "2800",
                                  "--bc", ".4",           "--weight", "150", "--diameter", ".308"};
    args.insert(args.end(), c.texts.begin(), c.texts.end());
    const Outcome added = run_spload(args);
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.err, c.err);
    EXPECT_EQ(dir_.read("MINE.DAT"), "1, 0\r\n" + c.line + "\r\n100, END, -, -, -, 0, 0\r\n");
  }
}

// The line ends of the catalog are kept, CR alone included, and what check warns of in the
// catalog is said again by add.
TEST_F(AddCommand, KeepsCrOnlyLinesAndRepeatsChecksWarnings) {
  // .224 sorts before .308, so the load becomes record 2, right before the end record. The NOTES
  // line after the end record is what the repeated warning is about, and it has to survive.
  dir_.write("CR.DAT", "1, 0\r.224, B, , , , 55, 3200\r100, END, -, -, -, 0, 0\rNOTES\r");
  const Outcome added = run_spload({"add", at("CR.DAT"), "--name", "A", "--mv", "2800", "--bc",
                                    ".4", "--weight", "150", "--diameter", ".308"});
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(dir_.read("CR.DAT"),
            "1, 0\r.224, B, , , , 55, 3200\r.308, A, , , , 150, 2800\r100, END, -, -, -, 0, 0\r"
            "NOTES\r");
  EXPECT_NE(added.err.find("is never read"), std::string::npos) << added.err;
  EXPECT_NE(added.out.find("record 2 added"), std::string::npos) << added.out;
}

}  // namespace
}  // namespace spload
