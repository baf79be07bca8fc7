/*
 * Small catalog and *.CHK texts are written to a scratch folder or opened in memory, read back
 * through a CatalogReader and compared with what went in. The fixture's reader works on a shared
 * file table under number 1 and stores into one header and one record, so the checks see what the
 * latest read left there. Besides plain reading, the cases cover a read that stops part way and
 * stepping back, where reopen has to come before skip_to.
 */
#include "files/catalog_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/testing/run_program.h"
#include "files/catalog_file.h"
#include "files/text_file.h"

namespace files {
namespace {

using common::ErrorCode;
using common::testing::TempDir;

// Floats are compared exactly, so a value must come back from its text as the very same float.
// EXPECT rather than ASSERT lets one report show every item that differs.
void expect_same(const CatalogRecord& read, const CatalogRecord& written) {
  EXPECT_EQ(read.diameter, written.diameter);
  EXPECT_EQ(read.name, written.name);
  EXPECT_EQ(read.guide_class, written.guide_class);
  EXPECT_EQ(read.cxp, written.cxp);
  EXPECT_EQ(read.description, written.description);
  EXPECT_EQ(read.weight, written.weight);
  EXPECT_EQ(read.velocities, written.velocities);
  EXPECT_EQ(read.game_weight, written.game_weight);
}

class CatalogFileRoundTrip : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    dir_.write(name, bytes);
    return (dir_.path() / name).string();
  }
  TempDir dir_;
  // Declared before reader_, which keeps a reference to it: members are destroyed in reverse
  // order, so the table outlives the reader.
  FileTable table_;
  CatalogReader reader_{table_, 1};
  CatalogHeader header_;
  CatalogRecord record_;
};

// What the writer writes the reader reads back, item for item, up to the end record.
TEST_F(CatalogFileRoundTrip, CatalogReadsBackAsWritten) {
  const std::vector<float> ranges{0, 100, 200};
  // The third record goes to the edges: an empty name, very small numbers, a seven-digit weight
  // and a zero velocity.
  const std::vector<CatalogRecord> records{
      {.308f, "308 WIN", "2M", "1.5", "PSP", 150, {2820, 2533, 2263}},
      {.49f, ".50 cal, 70gr FFg", "1F", "1.0", "ROUND BALL", 177.5f, {1471, 1110, 937}},
      {.0001234f, "", "-", "-", "tiny", 1234567, {0, 1.5e-5f, 99999}},
  };
  reader_.open(CatalogKind::catalog, write("C.DAT", catalog_text(ranges, records)), header_);
  EXPECT_EQ(header_.ranges, ranges);
  for (const CatalogRecord& written : records) {
    reader_.read_record(record_);
    EXPECT_FALSE(is_end_record(record_));
    expect_same(record_, written);
  }
  reader_.read_record(record_);
  EXPECT_TRUE(is_end_record(record_));
  EXPECT_EQ(record_.velocities, std::vector<float>(3, 0));
  EXPECT_TRUE(reader_.items().at_end());
  // The end record counts as a read: three loads and the end make 4.
  EXPECT_EQ(reader_.position(), 4);
}

TEST_F(CatalogFileRoundTrip, StartReadsAFileOpenedByTheCaller) {
  const std::string bytes = "1, 0\r\n.3, NEW, 2, 1, SP, 150, 2800\r\n100, END, -, -, -, 0, 0\r\n";
  table_.open_memory(1, bytes);
  reader_.start(CatalogKind::catalog, header_);
  EXPECT_EQ(header_.ranges, std::vector<float>{0});
  reader_.read_record(record_);
  // game_weight keeps its default on both sides, since a catalog record does not hold one.
  expect_same(record_, CatalogRecord{.3f, "NEW", "2", "1", "SP", 150, {2800}});
  reader_.read_record(record_);
  EXPECT_TRUE(is_end_record(record_));
  EXPECT_EQ(reader_.position(), 2);
}

TEST_F(CatalogFileRoundTrip, ReferenceFileReadsBackWithItsGameWeights) {
  const std::vector<CatalogRecord> references{
      {.2429f, "OGW 2300 FPS", "2L", "1.5", "PROP 1.35 RIFLE", 74, {2300}, 100},
      {.224f, "OGW 2300 FPS", "1A", "1.5", "PROP 1.35 RIFLE", 58.1f, {536}, .78f},
  };
  header_.ranges = {5};  // a *.CHK file has no header: the reader empties it
  reader_.open(CatalogKind::reference, write("R.CHK", reference_file_text(references)), header_);
  EXPECT_TRUE(header_.ranges.empty());
  for (const CatalogRecord& written : references) {
    reader_.read_record(record_);
    expect_same(record_, written);
  }
  reader_.read_record(record_);
  EXPECT_TRUE(is_end_record(record_));
  EXPECT_TRUE(reader_.items().at_end());
}

// The calculator shows what a failed read left behind, so the reader stores each item as
// it goes: the items before the error are the new ones, those after keep the old ones.
TEST_F(CatalogFileRoundTrip, AReadThatFailsKeepsWhatItReadBefore) {
  // The header promises two velocities but the text stops after 2800, so the read fails on the
  // second one.
  reader_.open(CatalogKind::catalog, write("C.DAT", "2, 0, 100\r\n.3, NEW, 2, 1, SP, 150, 2800"),
               header_);
  record_ = {.5f, "OLD", "1A", "0", "OLD DESC", 300, {2000, 1900}, 7};
  EXPECT_ERROR(reader_.read_record(record_), ErrorCode::input_past_end);
  EXPECT_EQ(record_.diameter, .3f);
  EXPECT_EQ(record_.name, "NEW");
  EXPECT_EQ(record_.weight, 150);
  // Slot 0 has the new 2800, while slot 1 still holds the old 1900.
  EXPECT_EQ(record_.velocities, (std::vector<float>{2800, 1900}));
  EXPECT_EQ(record_.game_weight, 7);

  // A twelfth range does not fit: the eleven before it are kept.
  std::string twelve = "12";
  // Gives "12, 1, 2, ..., 12": ranges 1 to 11 fill the slots and the last one raises the error.
  for (int i = 1; i <= 12; ++i) twelve += ", " + std::to_string(i);
  EXPECT_ERROR(reader_.open(CatalogKind::catalog, write("T.DAT", twelve + "\r\n"), header_),
               ErrorCode::subscript_out_of_range);
  EXPECT_EQ(header_.ranges.size(), static_cast<std::size_t>(kMaxRanges));
  EXPECT_EQ(header_.ranges.back(), 11);
}

TEST_F(CatalogFileRoundTrip, SkipToMatchesReadingFromTheStartWhateverWasReadBefore) {
  std::vector<CatalogRecord> records;
  for (int i = 1; i <= 5; ++i) {
    records.push_back({.3f, "R" + std::to_string(i), "2", "1", "SP", 150, {1000.0f + i}});
  }
  const std::string name = write("C.DAT", catalog_text({0}, records));
  // With 0 records read before, no later start is known yet; with 2, a skip of 3 or 4 goes past
  // the known part; with 5, the whole way is known.
  for (int read_before : {0, 2, 5}) {
    for (int skip : {-1, 0, 1, 3, 4}) {
      // A fresh open forgets the positions, so one pair of values cannot help the next.
      reader_.open(CatalogKind::catalog, name, header_);
      for (int i = 0; i < read_before; ++i) reader_.read_record(record_);
      reader_.reopen(header_);
      reader_.skip_to(skip, record_);
      // A skip of -1 counts as 0, and the next record is then R1.
      EXPECT_EQ(reader_.position(), std::max(skip, 0));
      reader_.read_record(record_);
      EXPECT_EQ(record_.name, "R" + std::to_string(std::max(skip, 0) + 1))
          << read_before << " read, skip " << skip;
    }
  }
}

}  // namespace
}  // namespace files
