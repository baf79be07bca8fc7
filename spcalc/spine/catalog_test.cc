#include "spcalc/spine/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/error.h"
#include "common/testing/run_program.h"
#include "files/text_file.h"

namespace spcalc {
namespace {

using common::testing::TempDir;

// Six records of three ranges; record i is named "R<i>" and has velocity 1000 + i.
std::string six_records() {
  std::string text = "3, 0, 100, 200\r\n";
  for (int i = 1; i <= 6; ++i) {
    std::string n = std::to_string(i);
    // For i = 2 this gives .32, "R2, X", 2, 2, SP, 120, 1020, 900, 800. The quotes keep the comma
    // inside the name, which would otherwise split it into two items.
    text += ".3" + n + ", \"R" + n + ", X\", 2, 2, SP, 1" + n + "0, 10" + n + "0, 900, 800\r\n";
  }
  // The end record has nine items like the others, so it can be read as an ordinary record named
  // END.
  return text + "100, END, 0, 0, 0, 0, 0, 0, 0\r\n";
}

class Catalog : public ::testing::Test {
 protected:
  void SetUp() override { dir_.write("C.DAT", six_records()); }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
  TempDir dir_;
  files::FileTable files_;
  Working w_;
  // Declared after files_ and w_, because it is constructed from them and keeps a reference to w_.
  CatalogFile catalog_{files_, w_};
};

TEST_F(Catalog, ReadsHeaderAndRecords) {
  catalog_.open(1, path("C.DAT"));
  EXPECT_EQ(w_.header.nrng, 3);
  EXPECT_EQ(w_.header.rng[2], 200);
  catalog_.read_record();
  catalog_.read_record();
  const Cartridge& c = w_.cartridge;
  EXPECT_EQ(c.dia, 0.32f);
  EXPECT_EQ(c.name, "R2, X");
  EXPECT_EQ(c.guide_class, "2");
  EXPECT_EQ(c.cxp, "2");
  EXPECT_EQ(c.desc, "SP");
  EXPECT_EQ(c.wgt, 120);
  EXPECT_EQ(c.v[0], 1020);
  EXPECT_EQ(c.v[2], 800);
  EXPECT_EQ(catalog_.position(), 2);
}

// The reverse step must leave the file where reopening it and reading `skip` records
// leaves it, whatever has been read before.
TEST_F(Catalog, RewindEqualsReadingAgainFromTheStart) {
  // read_before records are read first, then skip is passed to rewind; -1 is what a step back from
  // record 1 asks for (1 - 2).
  struct Case {
    int read_before;
    int skip;
  };
  const Case cases[] = {{1, -1},
                        {1, 0},
                        {2, 0},
                        {3, 1},
                        {6, 4},
                        {6, 5},
                        {4, 2},
                        // Positions never reached since the file was opened are read on.
                        {2, 4},
                        {0, 3},
                        {1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("read " + std::to_string(c.read_before) + ", skip " + std::to_string(c.skip));
    catalog_.open(1, path("C.DAT"));
    for (int i = 0; i < c.read_before; ++i) catalog_.read_record();
    // A planted value: only reading the header again can turn it back into 100.
    w_.header.rng[1] = -5;
    catalog_.rewind(c.skip);
    EXPECT_EQ(w_.header.rng[1], 100);  // the header is read again
    EXPECT_EQ(catalog_.position(), c.skip < 0 ? 0 : c.skip);
    catalog_.read_record();
    EXPECT_EQ(w_.cartridge.name, "R" + std::to_string((c.skip < 0 ? 0 : c.skip) + 1) + ", X");
    // Reading on continues in order, up to the end record.
    catalog_.read_record();
    // With skip 4 the two reads give R5 and R6; with skip 5 they give R6 and then the end record,
    // as next is 7.
    int next = (c.skip < 0 ? 0 : c.skip) + 2;
    EXPECT_EQ(w_.cartridge.name, next <= 6 ? "R" + std::to_string(next) + ", X" : "END");
  }
}

TEST_F(Catalog, RewindsRepeatedlyInALongWalk) {
  catalog_.open(1, path("C.DAT"));
  int recno = 0;
  // Forward to 5, back twice, forward, back, back to the start.
  for (char key : std::string("+++++--+-----++")) {
    if (key == '-') {
      // Skipping recno - 2 records makes the read below return the one before the current: at
      // record 5, three are skipped and the fourth is read.
      catalog_.rewind(recno - 2);
      recno = recno - 2 < 0 ? 0 : recno - 2;
    }
    catalog_.read_record();
    ++recno;
    EXPECT_EQ(w_.cartridge.name, "R" + std::to_string(recno) + ", X") << key;
  }
}

TEST_F(Catalog, HeaderFillsOnlyItsRangesAndStopsAtEleven) {
  // Index 2 lies past the two ranges of TWO.DAT, so the 7 here and the 9 below must survive both
  // the open and the read.
  w_.header.rng[2] = 7;
  w_.cartridge.v[2] = 9;
  dir_.write("TWO.DAT", "2, 0, 100\r\n.308, A, 2, 2, SP, 150, 2900, 2650\r\n");
  catalog_.open(1, path("TWO.DAT"));
  catalog_.read_record();
  EXPECT_EQ(w_.header.nrng, 2);
  EXPECT_EQ(w_.header.rng[1], 100);
  EXPECT_EQ(w_.header.rng[2], 7);
  EXPECT_EQ(w_.cartridge.v[1], 2650);
  EXPECT_EQ(w_.cartridge.v[2], 9);

  dir_.write("ELEVEN.DAT", "11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\r\n");
  catalog_.open(1, path("ELEVEN.DAT"));
  EXPECT_EQ(w_.header.nrng, 11);
  EXPECT_EQ(w_.header.rng[10], 10);
  dir_.write("TWELVE.DAT", "12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11\r\n");
  EXPECT_ERROR(catalog_.open(1, path("TWELVE.DAT")), common::ErrorCode::subscript_out_of_range);
  EXPECT_EQ(w_.header.rng[10], 10);  // the twelfth range is read but never stored
}

TEST_F(Catalog, CheckFileHasNoHeaderAndEightItemsARecord) {
  dir_.write(
      "REF.CHK",
      ".224, REF A, 1B, 2, SP, 55, 3000, 1.56\r\n.243, REF B, 1C, 2, SP, 80, 2900, 3.125\r\n");
  w_.header.rng[0] = 50;
  w_.cartridge.v[1] = 33;
  catalog_.open(5, path("REF.CHK"));
  EXPECT_EQ(w_.header.rng[0], 0);
  catalog_.read_record();
  catalog_.read_record();
  const Cartridge& c = w_.cartridge;
  EXPECT_EQ(c.name, "REF B");
  EXPECT_EQ(c.guide_class, "1C");
  EXPECT_EQ(c.wgt, 80);
  EXPECT_EQ(c.v[0], 2900);
  EXPECT_EQ(c.v[1], 33);
  EXPECT_EQ(c.gamewt, 3.125f);
  catalog_.rewind(0);
  catalog_.read_record();
  EXPECT_EQ(w_.cartridge.name, "REF A");
  catalog_.read_record();
  EXPECT_ERROR(catalog_.read_record(), common::ErrorCode::input_past_end);
}

TEST_F(Catalog, MissingFileIsErrorFiftyThree) {
  EXPECT_ERROR(catalog_.open(1, path("NONE.DAT")), common::ErrorCode::file_not_found);
}

// A longer catalog read before must not come back through an open or a reverse step that
// fails before the header: the ranges stay what they were just before the failing step
// (after a catalog, the main menu's cleared slots 1 to 6).
TEST_F(Catalog, FileThatCannotBeOpenedLeavesTheRangesAsTheyWere) {
  dir_.write("LONG.DAT", "11, 5, 25, 75, 100, 150, 200, 250, 300, 350, 400, 450\r\n");
  struct Case {
    const char* what;
    int kind;
    const char* opened;  // opened before the failing step, or null
    bool rewind;         // the failing step is the reverse step of `opened`, else an open
  };
  const Case cases[] = {{"user catalog not found", 4, nullptr, false},
                        {"built-in catalog not found", 1, nullptr, false},
                        {"*.CHK file not found", 5, nullptr, false},
                        {"catalog gone at the reverse step", 4, "C.DAT", true},
                        {"*.CHK file gone at the reverse step", 5, "REF.CHK", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.write("C.DAT", six_records());
    dir_.write("REF.CHK", ".224, REF A, 1B, 2, SP, 55, 3000, 1.56\r\n");
    catalog_.open(2, path("LONG.DAT"));
    if (c.opened != nullptr) catalog_.open(c.kind, path(c.opened));
    std::fill(w_.header.rng.begin() + 1, w_.header.rng.begin() + 7, 0.0f);
    w_.header.rng[0] = 1;  // set after the last header read, so a restored range shows
    const CatalogHeader before = w_.header;
    if (c.rewind) {
      std::filesystem::remove(path(c.opened));
      EXPECT_ERROR(catalog_.rewind(0), common::ErrorCode::file_not_found);
    } else {
      EXPECT_ERROR(catalog_.open(c.kind, path("NONE.DAT")), common::ErrorCode::file_not_found);
    }
    EXPECT_EQ(w_.header.nrng, before.nrng);
    EXPECT_EQ(w_.header.rng, before.rng);
  }
}

TEST_F(Catalog, HeaderCutShortKeepsTheRangesItRead) {
  dir_.write("LONG.DAT", "11, 5, 25, 75, 100, 150, 200, 250, 300, 350, 400, 450\r\n");
  dir_.write("SHORT.DAT", "4, 0, 300\r\n");
  catalog_.open(2, path("LONG.DAT"));
  std::fill(w_.header.rng.begin() + 1, w_.header.rng.begin() + 7, 0.0f);
  EXPECT_ERROR(catalog_.open(4, path("SHORT.DAT")), common::ErrorCode::input_past_end);
  EXPECT_EQ(w_.header.nrng, 11);  // the count only comes with the whole header
  EXPECT_EQ(w_.header.rng[0], 0);
  EXPECT_EQ(w_.header.rng[1], 300);
  EXPECT_EQ(w_.header.rng[2], 0);
  EXPECT_EQ(w_.header.rng[7], 300);
  // At the reverse step the same: the file now holds a shorter header than when opened.
  catalog_.open(1, path("C.DAT"));
  dir_.write("C.DAT", "3, 7\r\n");
  EXPECT_ERROR(catalog_.rewind(2), common::ErrorCode::input_past_end);
  EXPECT_EQ(w_.header.rng[0], 7);
  EXPECT_EQ(w_.header.rng[1], 100);
  EXPECT_EQ(w_.header.rng[2], 200);
}

}  // namespace
}  // namespace spcalc
