/*
 * Follows the data from the generator to the finished reference file: ogwtab runs in a temporary
 * folder, its OGW.TXT is parsed, and the table becomes records and then text. One test passes
 * hand-made records to the text writer, which checks the format apart from the generator. The last
 * test damages a good table in six ways and expects each version to be refused.
 */
#include "tools/ogw_table.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "common/testing/run_program.h"
#include "tools/tsv_table.h"

namespace tools {
namespace {

using common::testing::run_program;
using common::testing::TempDir;

// OGW.TXT as ogwtab writes it for four answers.
std::string ogwtab_table(const std::string& answers) {
  TempDir dir;
  common::testing::ProgramResult run = run_program("ogwtab", dir.path(), answers);
  // ASSERT_EQ returns without a value and so cannot be used in a function that returns a string;
  // after a failed run the function still goes on to read the file.
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  return dir.read("OGW.TXT");
}

TEST(OgwTable, ReadsTheGeneratorsRowsAndSettings) {
  // Pistol, 1000 ft/s, minimum .224 inch: only "1A" is raised to the minimum diameter.
  OgwTable table = read_ogw_table(ogwtab_table("\nP\n1000\n\n"));
  // The f suffix matters: the field is a float, and the double 1.35 is a different value.
  EXPECT_EQ(table.proportion, 1.35f);
  EXPECT_EQ(table.factor_name, "PISTOL");
  ASSERT_EQ(table.rows.size(), 16u);
  const OgwRow& a = table.rows[0];
  EXPECT_EQ(a.diameter, 0.224f);
  EXPECT_EQ(a.weight, 29.0f);
  // The lower velocity fits the raised bullet: 851^3 x 29^2 x 1.5e-12 is about 0.777, close to the
  // .78 lb of "1A".
  EXPECT_EQ(a.velocity, 851);
  EXPECT_EQ(a.game_weight, 0.78f);
  EXPECT_EQ(a.code, "1A");
  EXPECT_EQ(table.rows[1].diameter, 0.232f);
  EXPECT_EQ(table.rows[1].weight, 32.2f);
  EXPECT_EQ(table.rows[1].velocity, 1000);
  EXPECT_EQ(table.rows[15].code, "5");
  EXPECT_EQ(table.rows[15].game_weight, 25600);
}

TEST(OgwTable, ReferenceFileNamesTheSettingsOnEveryRecord) {
  std::string text = files::reference_file_text(
      reference_cartridges(read_ogw_table(ogwtab_table("1.5\nR\n2000\n.3\n"))));
  // With a .3 inch minimum the light classes run below 2000 ft/s; the name keeps 2000.
  EXPECT_TRUE(text.starts_with(".3, OGW 2000 FPS, 1A, 1.5, PROP 1.5 RIFLE, ")) << text;
  // The searched text starts after the diameter, so the check does not depend on the diameter of
  // the last class.
  EXPECT_NE(text.find(", OGW 2000 FPS, 5, 1.5, PROP 1.5 RIFLE, "), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(", 25600\r\n100, END, -, -, -, 0, 0, 0\r\n")) << text;
  // Sixteen references and the end record, each closed by one line feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
}

TEST(ReferenceFileText, EightItemsARecordThenTheEndRecord) {
  std::vector<files::CatalogRecord> references{
      {.2429f, "OGW 2300 FPS", "2L", "1.5", "PROP 1.35 RIFLE", 74, {2300}, 100},
      {.224f, "OGW 2300 FPS", "1A", "1.5", "PROP 1.35 RIFLE", 58.1f, {536}, .78f},
  };
  EXPECT_EQ(files::reference_file_text(references),
            ".2429, OGW 2300 FPS, 2L, 1.5, PROP 1.35 RIFLE, 74, 2300, 100\r\n"
            ".224, OGW 2300 FPS, 1A, 1.5, PROP 1.35 RIFLE, 58.1, 536, .78\r\n"
            "100, END, -, -, -, 0, 0, 0\r\n");
  // The same records were written without an error just above, so the second velocity alone causes
  // the exception.
  references[0].velocities.push_back(2000);
  EXPECT_THROW(files::reference_file_text(references), InputError);
}

// Tables the converter must not turn into a game guide.
TEST(OgwTable, RefusesWhatIsNotTheSixteenClassesOfTheLadder) {
  const std::string good = ogwtab_table("\n\n\n\n");
  // These offsets are the starts of the first, second and last rows; the cases below cut and join
  // the text at them. The first row is found by its diameter, the minimum that the empty answers
  // leave in force.
  const std::size_t row_1a = good.find("0.2240");
  const std::size_t row_1b = good.find("\r\n", row_1a) + 2;
  // Starting at size() - 3 skips the line end that closes the file, so the search stops at the one
  // before the last row.
  const std::size_t last_row = good.rfind("\r\n", good.size() - 3) + 2;
  struct Case {
    const char* what;
    std::string text;
  };
  // The missing row is caught by the row count. The swapped rows keep the count at sixteen, so
  // only the comparison with the ladder can refuse them.
  const Case cases[] = {
      {"no settings line", good.substr(good.find("\r\n") + 2)},
      {"neither rifle nor pistol",
       "BULLET PROPORTION = 1.35 , SHOTGUN" + good.substr(good.find("\r\n"))},
      {"line 2 not empty", good.substr(0, row_1a - 2) + "x" + good.substr(row_1a - 2)},
      {"a row missing", good.substr(0, row_1a) + good.substr(row_1b)},
      {"rows out of order",
       good.substr(0, row_1a) + good.substr(row_1b, good.find("\r\n", row_1b) + 2 - row_1b) +
           good.substr(row_1a, row_1b - row_1a) + good.substr(good.find("\r\n", row_1b) + 2)},
      {"the last row cut short", good.substr(0, last_row + 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool refused = false;
    try {
      read_ogw_table(c.text);
    } catch (const InputError&) {
      // The row cut short ends in the item reader's own error, which counts as a refusal only with
      // the code for reading past the end.
      refused = true;
    } catch (const common::ProgramError& e) {
      refused = true;
      EXPECT_EQ(e.code(), common::ErrorCode::input_past_end);
    }
    EXPECT_TRUE(refused);
  }
  // The undamaged table must pass, or the refusals above would prove nothing about the edits.
  EXPECT_NO_THROW(read_ogw_table(good));
}

}  // namespace
}  // namespace tools
