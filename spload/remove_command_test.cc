/*
 * Runs the remove command on catalogs in a temporary directory and compares exit status, messages
 * and the file's bytes afterwards. The fixture supplies the directory and puts the command and
 * catalog path before each case's options. Successful removals must leave the other bytes as they
 * were, and refusals must leave the whole file alone. Status 1 stands for trouble with the catalog
 * or the choice, 2 for arguments that cannot be read. Cases write their catalog afresh, so that
 * none depends on the one before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::shipped_file;
using common::testing::TempDir;
using testing::Outcome;
using testing::run_spload;

class RemoveCommand : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (dir_.path() / name).string(); }
  // `more` holds just the options of a case: {"--record", "2"} on MINE.DAT runs as remove, the
  // full path of MINE.DAT, --record, 2.
  Outcome remove(const std::string& catalog, std::vector<std::string> more) {
    std::vector<std::string> args{"remove", at(catalog)};
    args.insert(args.end(), more.begin(), more.end());
    return run_spload(args);
  }

  TempDir dir_;
};

// The shipped catalog without its line `line` (from 1, the header the first).
std::string without_line(const std::string& text, int line) {
  std::size_t from = 0;
  for (int i = 1; i < line; ++i) from = text.find('\n', from) + 1;
  return text.substr(0, from) + text.substr(text.find('\n', from) + 1);
}

TEST_F(RemoveCommand, TakesOutTheRecordNamedAndKeepsEveryOtherByte) {
  const std::string rifle = shipped_file("RIFLE.DAT");
  const std::string expected = without_line(rifle, 123);  // record 122
  ASSERT_NE(rifle.find("\n.308, .30-06 Springfield, 2M, 1.5, SOFT POINT (typical), 180,"),
            std::string::npos);
  ASSERT_EQ(expected.find(".30-06 Springfield, 2M, 1.5, SOFT POINT (typical)"), std::string::npos);
  const std::string removed =
      ": record 122 removed: .30-06 Springfield, SOFT POINT (typical), 180 gr\n";
  // By number; by a text equal to the bullet, in another case; by a text only that record
  // holds.
  const std::vector<std::string> choices[] = {
      {"--record", "122"}, {"--name", "soft point (TYPICAL)"}, {"--name", "POINT (typ"}};
  // Each choice starts from a fresh copy, since the round before took the record out. The dry run
  // goes first on the same copy, so the real removal also shows that the record was still there to
  // be taken.
  for (const auto& choice : choices) {
    dir_.write("RIFLE.DAT", rifle);
    // 0640 is not the 0644 a new file gets under the common umask of 022, so a replacement that
    // lost the old mode would show.
    std::filesystem::permissions(at("RIFLE.DAT"), std::filesystem::perms(0640));
    std::vector<std::string> dry = choice;
    dry.push_back("--dry-run");
    Outcome looked = remove("RIFLE.DAT", dry);
    ASSERT_EQ(looked.status, 0) << looked.err;
    EXPECT_EQ(looked.out, at("RIFLE.DAT") +
                              ": record 122 would be removed: .30-06 Springfield, SOFT POINT "
                              "(typical), 180 gr\n");
    EXPECT_EQ(dir_.read("RIFLE.DAT"), rifle);

    Outcome done = remove("RIFLE.DAT", choice);
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err, "");
    EXPECT_EQ(done.out, at("RIFLE.DAT") + removed) << choice[1];
    EXPECT_EQ(dir_.read("RIFLE.DAT"), expected) << choice[1];
    EXPECT_EQ(std::filesystem::status(at("RIFLE.DAT")).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(dir_.names(), std::vector<std::string>{"RIFLE.DAT"});  // no temporary left
  }
}

TEST_F(RemoveCommand, NoneOrSeveralMatchingLeaveTheCatalogAsItIs) {
  // Records 1 to 4 are loads and 5 is the end record. Record 4 has a longer name and a longer
  // bullet than the others, so it holds ".30-06 SPRINGFIELD" and "soft point" but is named by
  // neither.
  const std::string catalog =
      "2, 0, 100\r\n"
      ".308, .30-06 Springfield, 2M, 1.5, SPITZER, 150, 2910, 2637\r\n"
      ".308, .30-06 Springfield, 2M, 1.5, SOFT POINT, 180, 2700, 2492\r\n"
      ".308, .308 Winchester, 2M, 1.5, SOFT POINT, 180, 2620, 2393\r\n"
      ".308, .30-06 Springfield Ackley Improved, 2M, 1.5, SOFT POINT BT, 180, 2850, 2630\r\n"
      "100, END, -, -, -, 0, 0, 0\r\n";
  struct Case {
    std::vector<std::string> choice;
    std::string message;
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      // Three hold the text, two of them are named by it: those two are the candidates.
      {{"--name", ".30-06 SPRINGFIELD"},
       ": 2 records are named \".30-06 SPRINGFIELD\" (name or bullet); give one of them by "
       "--record N:",
       {"record 1: .30-06 Springfield, SPITZER, 150 gr",
        "record 2: .30-06 Springfield, SOFT POINT, 180 gr"}},
      {{"--name", "soft point"},
       ": 2 records are named \"soft point\" (name or bullet); give one of them by --record N:",
       {"record 2: .30-06 Springfield, SOFT POINT, 180 gr",
        "record 3: .308 Winchester, SOFT POINT, 180 gr"}},
      {{"--name", "soft"},
       ": 3 records hold \"soft\" (name or bullet); give one of them by --record N:",
       {"record 2: .30-06 Springfield, SOFT POINT, 180 gr",
        "record 3: .308 Winchester, SOFT POINT, 180 gr",
        "record 4: .30-06 Springfield Ackley Improved, SOFT POINT BT, 180 gr"}},
      {{"--name", "magnum"}, ": no record's name or bullet holds \"magnum\"", {}},
      {{"--record", "5"},
       ": record 5 is the end record, which holds no load; it holds records 1 to 4",
       {}},
      {{"--record", "99"}, ": no record 99: it holds records 1 to 4", {}},
  };
  for (const Case& c : cases) {
    dir_.write("MINE.DAT", catalog);
    Outcome r = remove("MINE.DAT", c.choice);
    EXPECT_EQ(r.status, 1) << c.choice[1];
    // The whole error text is compared, so the order of the candidates and their indent of two
    // blanks count as well as the message.
    std::string err = "spload: " + at("MINE.DAT") + c.message + "\n";
    for (const std::string& line : c.candidates) err += "  " + line + "\n";
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir_.read("MINE.DAT"), catalog) << c.choice[1];
  }
}

// A text that one record's name or bullet is, any case, takes that record before those
// that only hold it.
TEST_F(RemoveCommand, ARecordNamedByTheTextGoesBeforeThoseHoldingIt) {
  // The record that merely holds the texts stands first, so a search that took the first match
  // would remove the wrong line in both cases.
  const std::string catalog =
      "1, 0\r\n"
      ".308, .30-06 Springfield Ackley Improved, 2M, 1.5, SOFT POINT BT, 180, 2850\r\n"
      ".308, .30-06 Springfield, 2M, 1.5, PARTITION, 180, 2700\r\n"
      ".308, .308 Winchester, 2M, 1.5, SOFT POINT, 180, 2620\r\n"
      "100, END, -, -, -, 0, 0\r\n";
  struct Case {
    std::string name;
    std::string removed;  // the line that goes
  };
  const Case cases[] = {
      {".30-06 SPRINGFIELD", ".308, .30-06 Springfield, 2M, 1.5, PARTITION, 180, 2700\r\n"},
      {"soft point", ".308, .308 Winchester, 2M, 1.5, SOFT POINT, 180, 2620\r\n"},
  };
  for (const Case& c : cases) {
    dir_.write("MINE.DAT", catalog);
    Outcome r = remove("MINE.DAT", {"--name", c.name});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = catalog;
    expected.erase(expected.find(c.removed), c.removed.size());
    EXPECT_EQ(dir_.read("MINE.DAT"), expected) << c.name;
  }
}

TEST_F(RemoveCommand, KeepsTheLinesAroundARecordWhereverItStands) {
  struct Case {
    const char* catalog;
    const char* record;
    const char* expected;
  };
  // Where two records share a line, the comma and blank between them go with the one removed:
  // without B, "2800, .3, B" ends at "2800", and without A the line begins at ".3, B" with no
  // blank before it.
  const Case cases[] = {
      // A record on its own line, with blanks before it, in a file of LF lines.
      {"1, 0\n.3, A, 2, 1, X, 150, 2800\n  .3, B, 2, 1, X, 160, 2700\n.3, C, 2, 1, X, 170, 2600\n"
       "100, END, -, -, -, 0, 0\n",
       "2",
       "1, 0\n.3, A, 2, 1, X, 150, 2800\n.3, C, 2, 1, X, 170, 2600\n100, END, -, -, -, 0, 0\n"},
      // A record that ends a line another one starts: that one keeps the line end.
      {"1, 0\r\n.3, A, 2, 1, X, 150, 2800, .3, B, 2, 1, X, 160, 2700\r\n100, END, -, -, -, 0, "
       "0\r\n",
       "2", "1, 0\r\n.3, A, 2, 1, X, 150, 2800\r\n100, END, -, -, -, 0, 0\r\n"},
      // A record that starts a line another one ends.
      {"1, 0\r\n.3, A, 2, 1, X, 150, 2800, .3, B, 2, 1, X, 160, 2700\r\n100, END, -, -, -, 0, "
       "0\r\n",
       "1", "1, 0\r\n.3, B, 2, 1, X, 160, 2700\r\n100, END, -, -, -, 0, 0\r\n"},
      // A file of CR lines.
      {"1, 0\r.3, A, 2, 1, X, 150, 2800\r.3, B, 2, 1, X, 160, 2700\r100, END, -, -, -, 0, 0\r", "1",
       "1, 0\r.3, B, 2, 1, X, 160, 2700\r100, END, -, -, -, 0, 0\r"},
      {"1, 0\r.3, A, 2, 1, X, 150, 2800, .3, B, 2, 1, X, 160, 2700\r100, END, -, -, -, 0, 0\r", "2",
       "1, 0\r.3, A, 2, 1, X, 150, 2800\r100, END, -, -, -, 0, 0\r"},
      // The last record before an end record on the same line.
      {"1, 0\n.3, A, 2, 1, X, 150, 2800\n.3, B, 2, 1, X, 160, 2700, 100, END, -, -, -, 0, 0\n", "2",
       "1, 0\n.3, A, 2, 1, X, 150, 2800\n100, END, -, -, -, 0, 0\n"},
  };
  for (const Case& c : cases) {
    dir_.write("MINE.DAT", c.catalog);
    Outcome r = remove("MINE.DAT", {"--record", c.record});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir_.read("MINE.DAT"), c.expected) << c.catalog;
  }
}

TEST_F(RemoveCommand, RefusesBadArgumentsAndBrokenCatalogs) {
  const std::string good = "1, 0\r\n.3, A, 2, 1, X, 150, 2800\r\n100, END, -, -, -, 0, 0\r\n";
  // A record number is plain digits from 1 up, so "+1" is refused along with zero, a minus, words
  // and trailing letters. No choice at all and both choices at once are usage errors too.
  const std::vector<std::string> bad[] = {{"--record", "0"},
                                          {"--record", "-1"},
                                          {"--record", "+1"},
                                          {"--record", "one"},
                                          {"--record", "1x"},
                                          {"--name", ""},
                                          {},
                                          {"--record", "1", "--name", "A"}};
  for (const auto& args : bad) {
    dir_.write("MINE.DAT", good);
    Outcome r = remove("MINE.DAT", args);
    // The list with no arguments has no last element to label the failure with, and back() on an
    // empty vector is undefined.
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(r.err.find("usage: spload remove"), std::string::npos) << r.err;
    EXPECT_EQ(dir_.read("MINE.DAT"), good);
  }
  const std::string broken = "1, 0\r\n.3, A, 2, 1, X, 150, 2800\r\n";  // no end record
  dir_.write("BROKEN.DAT", broken);
  Outcome r = remove("BROKEN.DAT", {"--record", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(": not used: it has errors"), std::string::npos) << r.err;
  EXPECT_EQ(dir_.read("BROKEN.DAT"), broken);
  // The command must not bring a catalog into being, whether by locking it or by writing it.
  Outcome missing = remove("NONE.DAT", {"--record", "1"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(std::filesystem::exists(at("NONE.DAT")));
}

}  // namespace
}  // namespace spload
