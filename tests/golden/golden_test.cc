// spload's CSV outputs against the numbers kept in outputs.golden, and the comparison itself.

#include "tests/golden/golden.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {
namespace {

// Both the place of the kept file and what run puts for @SOURCE/.
const std::filesystem::path kSource = SUITE_SOURCE_DIR;

std::vector<Case> kept_cases() {
  std::ifstream in(kSource / "tests/golden/outputs.golden", std::ios::binary);
  // An ASSERT cannot be used in a function that returns a value. Without the file, read sees no
  // lines and returns no cases, and the size check in the test then stops it.
  EXPECT_TRUE(in) << "no tests/golden/outputs.golden: make golden writes it";
  return read(in);
}

// Every case of one command run again: each number as kept, or one unit of its last digit
// away in at most one in a thousand of them.
class GoldenOutputs : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenOutputs, KeepTheirNumbers) {
  const std::vector<Case> kept = kept_cases();
  // Counts the cases of all three commands, so adding an option set or changing the number of
  // loads fails here until the file is written again.
  ASSERT_EQ(kept.size(), cases().size()) << "the file is not of the cases of golden.cc";
  Comparison comparison;
  std::size_t ran = 0;
  for (const Case& c : kept) {
    if (!c.name.starts_with(GetParam() + "/")) continue;
    // The arguments come from the kept file, not from cases(), so changed words in an option set
    // are not run until the file is rewritten. run replaces the copied results.
    Case now = c;
    run(now, kSource);
    // One Comparison gathers the whole command, so the one in a thousand is taken over all its
    // cases and not within each.
    compare(c, now, comparison);
    ++ran;
  }
  ASSERT_GT(ran, 1000u);
  // close_enough accepts a comparison of no numbers, so outputs that shrank to nothing are caught
  // by asking for more than five numbers a case on average.
  ASSERT_GT(comparison.numbers, static_cast<long>(ran) * 5);
  std::string faults;
  // The first twenty faults are printed; the message still gives the full count.
  for (std::size_t i = 0; i < comparison.faults.size() && i < 20; ++i) {
    faults += comparison.faults[i] + "\n";
  }
  EXPECT_TRUE(close_enough(comparison))
      << comparison.numbers << " numbers, " << comparison.near << " one unit away, "
      << comparison.faults.size() << " further or gone:\n"
      << faults;
}

// The command doubles as the test's name, so it must be made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Commands, GoldenOutputs, ::testing::Values("table", "mpbr", "card"),
                         [](const auto& info) { return info.param; });

// Two rows with five numbers and one blank, the base that the tests below alter.
Case kept_case() {
  return {"table/x/0",
          {"table", "--mv", "2800"},
          0,
          {"range_yd", "velocity_fps", "path_moa"},
          {{"0", "2800", "-"}, {"100", "2570", "1.80"}}};
}

// The comparison of one case: what passes, what counts as one unit away, what fails.
TEST(GoldenCompare, NumbersByColumnName) {
  struct Row {
    const char* what;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    long near;
    std::size_t faults;
  };
  // Each entry replaces the columns and rows of the new output while the kept case stays the same.
  // A lost column or row is one fault, however many numbers go with it, and "1.8" against "1.80"
  // is a fault because the decimals differ.
  const Row table[] = {
      {"the same",
       {"range_yd", "velocity_fps", "path_moa"},
       {{"0", "2800", "-"}, {"100", "2570", "1.80"}},
       0,
       0},
      {"columns in another order, a new one",
       {"path_moa", "energy", "velocity_fps", "range_yd"},
       {{"-", "2611", "2800", "0"}, {"1.80", "2200", "2570", "100"}},
       0,
       0},
      {"a blank that now holds a number",
       {"range_yd", "velocity_fps", "path_moa"},
       {{"0", "2800", "0.00"}, {"100", "2570", "1.80"}},
       0,
       0},
      {"one unit of the last digit",
       {"range_yd", "velocity_fps", "path_moa"},
       {{"0", "2801", "-"}, {"100", "2570", "1.79"}},
       2,
       0},
      {"two units",
       {"range_yd", "velocity_fps", "path_moa"},
       {{"0", "2800", "-"}, {"100", "2572", "1.80"}},
       0,
       1},
      {"printed to other places",
       {"range_yd", "velocity_fps", "path_moa"},
       {{"0", "2800", "-"}, {"100", "2570", "1.8"}},
       0,
       1},
      {"a number gone",
       {"range_yd", "velocity_fps", "path_moa"},
       {{"0", "2800", "-"}, {"100", "", "1.80"}},
       0,
       1},
      {"a column gone", {"range_yd", "velocity_fps"}, {{"0", "2800"}, {"100", "2570"}}, 0, 1},
      {"a row gone", {"range_yd", "velocity_fps", "path_moa"}, {{"0", "2800", "-"}}, 0, 1},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    Case now = kept_case();
    now.columns = row.columns;
    now.rows = row.rows;
    Comparison c;
    compare(kept_case(), now, c);
    EXPECT_EQ(c.near, row.near);
    EXPECT_EQ(c.faults.size(), row.faults);
  }
  // Only the status differs from the kept case, so the single fault comes from the status check,
  // before the rows are looked at.
  Case failed = kept_case();
  failed.status = 2;
  Comparison c;
  compare(kept_case(), failed, c);
  EXPECT_EQ(c.faults.size(), 1u);
}

TEST(GoldenCompare, OneInAThousandMayBeOneUnitAway) {
  // Two near numbers give 2 * 1000 <= 2000 and pass, while three give 3000 and do not. A single
  // fault fails whatever the counts.
  EXPECT_TRUE(close_enough({2000, 2, {}}));
  EXPECT_FALSE(close_enough({2000, 3, {}}));
  EXPECT_FALSE(close_enough({2000, 0, {"a column gone"}}));
  EXPECT_TRUE(close_enough({0, 0, {}}));
}

TEST(GoldenCells, NumbersAndCsv) {
  for (const char* number : {"0", "-7", "+3", "2800", "0.000", "-1.50", "588001"}) {
    EXPECT_TRUE(is_number(number)) << number;
  }
  // A digit is needed on both sides of a point, and exponents, suffixes and words are text.
  for (const char* text : {"", "-", "no", "2M", "1.", ".5", "1e3", "1,5", "nan", "inf"}) {
    EXPECT_FALSE(is_number(text)) << text;
  }
  EXPECT_EQ(csv_cells("0,\"a, \"\"b\"\"\",,2\r"),
            (std::vector<std::string>{"0", "a, \"b\"", "", "2"}));
}

// The file as written reads back as the same cases; a broken one is refused with its line.
TEST(GoldenFile, ReadsWhatItWrites) {
  // The failed case comes last, so reading must leave the rows of the first case at a "case " line
  // and also accept an end right after a status that is not 0.
  Case failed{"mpbr/x/1", {"mpbr", "--mv", "90"}, 2, {}, {}};
  std::stringstream text;
  write(text, {kept_case(), failed});
  const std::vector<Case> back = read(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].name, "table/x/0");
  EXPECT_EQ(back[0].args, kept_case().args);
  EXPECT_EQ(back[0].columns, kept_case().columns);
  EXPECT_EQ(back[0].rows, kept_case().rows);
  EXPECT_EQ(back[1].status, 2);
  EXPECT_TRUE(back[1].rows.empty());
  // In turn: a status where the arguments are due, a row of one cell under two columns, and an end
  // before the status.
  for (const char* broken :
       {"case a\nstatus 0\n", "case a\nargs x\nstatus 0\nr,v\n1\n", "case a\nargs x\n"}) {
    std::istringstream in(broken);
    EXPECT_THROW(read(in), std::runtime_error) << broken;
  }
}

}  // namespace
}  // namespace golden
