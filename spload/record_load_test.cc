// spload table, mpbr and card with --from: the load of a record of a catalog or a CSV.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "report/report_fixtures.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::ProgramResult;
using common::testing::TempDir;
using Rows = std::vector<std::vector<std::string>>;

// Record 122 of the shipped rifle catalog.
const std::vector<double> kRecord122 = {2700, 2492, 2293, 2103, 1923, 1667};

class FromRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL", "RIFLE.DAT"}) {
      dir_.write(name, common::testing::shipped_file(name));
    }
  }
  ProgramResult spload(const std::vector<std::string>& args) const {
    return common::testing::run_program("spload", dir_.path(), "", args);
  }
  // The rows of a CSV that spload printed (LF line ends, no cell quoted).
  Rows csv(const std::vector<std::string>& args) const {
    const ProgramResult run = spload(args);
    EXPECT_EQ(run.status, 0) << run.errors;
    return testing::csv_rows(run.output);
  }

  TempDir dir_;
};

std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return i;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// The root mean square of a table's velocities against the record's.
double rms(const Rows& table, const std::vector<double>& record) {
  const std::size_t v = column(table[0], "velocity_fps");
  EXPECT_EQ(table.size(), record.size() + 1);
  double sum = 0;
  for (std::size_t i = 0; i < record.size() && i + 1 < table.size(); ++i) {
    const double d = std::stod(table[i + 1][v]) - record[i];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(record.size()));
}

// The fitted BC of a heading, as printed: "BC 0.415" at the start of its second line.
std::string fitted_bc(const std::string& heading) {
  const std::string marker = ",\n       BC ";
  const std::size_t at = heading.find(marker);
  EXPECT_NE(at, std::string::npos) << heading;
  if (at == std::string::npos) return "";
  const std::size_t from = at + marker.size();
  return heading.substr(from, heading.find(' ', from) - from);
}

std::string fixed1(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The card of a catalog's record rates the record's own velocities at its ranges: the
// count of every range is that of ggreport's CSV rows of the record.
TEST_F(FromRecord, TheCardRatesTheRecordAsGgreportDoes) {
  // A velocity that is no whole number is rated as the catalog holds it.
  dir_.write("MINE.DAT",
             "4, 0, 100, 200, 300\r\n"
             ".338, .338 HANDLOAD, 3, 1.5, PARTITION, 250, 2650.4, 2470.6, 2298, 2131\r\n"
             "100, END, -, -, -, 0, 0, 0, 0, 0\r\n");
  const std::vector<std::string> codes = {"P",  "1A", "1B", "1C", "1D", "1E", "1F", "1G",
                                          "2L", "2",  "2M", "3",  "3D", "4",  "4M", "4H"};
  auto index = [&](const std::string& code) {
    return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
  };
  struct Case {
    std::string catalog;
    std::string record;
  };
  for (const Case& c : {Case{"RIFLE.DAT", "122"}, Case{"RIFLE.DAT", "1"}, Case{"MINE.DAT", "1"}}) {
    const ProgramResult report =
        ggreport::testing::run_ggreport(dir_, {"--csv", "all.csv", c.catalog});
    ASSERT_EQ(report.status, 0) << report.errors;
    const Rows rows = ggreport::testing::parse_csv(dir_.read("all.csv"));
    const std::vector<std::string>& head = rows[0];
    std::vector<std::size_t> classes;
    for (std::size_t i = 0; i < head.size(); ++i) {
      if (head[i].ends_with(" class")) classes.push_back(i);
    }
    ASSERT_EQ(classes.size(), 61u);
    Rows record;
    for (const auto& row : rows) {
      if (row[column(head, "position")] == c.record) record.push_back(row);
    }
    ASSERT_FALSE(record.empty());
    for (const char* quarry : {"2", "3", "4"}) {
      SCOPED_TRACE(c.catalog + " record " + c.record + " for " + quarry);
      const Rows card =
          csv({"card", "--from", c.catalog, "--record", c.record, "--class", quarry, "--csv"});
      ASSERT_EQ(card.size(), record.size() + 1);
      for (std::size_t r = 0; r < record.size(); ++r) {
        const std::vector<std::string>& line = card[r + 1];
        EXPECT_EQ(line[column(card[0], "range_yd")], record[r][column(head, "range")]);
        const double own = std::stod(record[r][column(head, "velocity")]);
        EXPECT_EQ(line[column(card[0], "velocity_fps")], std::to_string(std::lround(own)));
        int reaching = 0;
        for (std::size_t k : classes) reaching += index(record[r][k]) >= index(quarry) ? 1 : 0;
        EXPECT_EQ(line[column(card[0], "figures_reaching")], std::to_string(reaching)) << r;
      }
    }
  }
}

// The BC printed is the least-squares one of the table's velocities against the record's,
// its RMS that of those velocities, and the table, mpbr and card are those of the load
// with that BC.
TEST_F(FromRecord, TheFittedBcIsTheLeastSquaresOneOfTheTable) {
  struct Case {
    std::vector<std::string> air;  // and drag
    std::string drag;
  };
  for (const Case& c : {Case{{}, "G1"}, Case{{"--air", "asm", "--drag", "G7"}, "G7"}}) {
    SCOPED_TRACE(c.drag);
    std::vector<std::string> args = {"table", "--from", "RIFLE.DAT", "--record", "122"};
    args.insert(args.end(), c.air.begin(), c.air.end());
    const ProgramResult text = spload(args);
    ASSERT_EQ(text.status, 0) << text.errors;
    // The velocity and the bullet, then the BC with the fit's words on a line of its own.
    const std::string marker = "Load:  2700 ft/s, 180 gr, 0.308 in (SD 0.271),\n       BC ";
    ASSERT_EQ(text.output.rfind(marker, 0), 0u) << text.output;
    const std::string bc =
        text.output.substr(marker.size(), text.output.find(' ', marker.size()) - marker.size());
    const std::string words = " (" + c.drag + ", fitted to the catalog's 6 velocities: RMS ";
    ASSERT_EQ(text.output.find(words, marker.size()), marker.size() + bc.size()) << text.output;
    const std::size_t at = marker.size() + bc.size() + words.size();
    const std::string printed_rms = text.output.substr(at, text.output.find(' ', at) - at);
    EXPECT_EQ(text.output.substr(at + printed_rms.size(), 7), " ft/s)\n") << text.output;
    EXPECT_NE(text.output.find("\nFrom:  RIFLE.DAT record 122: .30-06 Springfield, SOFT POINT "
                               "(typical), 180 gr\n"),
              std::string::npos);

    auto table_at = [&](double value) {
      char text_bc[32];
      std::snprintf(text_bc, sizeof text_bc, "%.3f", value);
      std::vector<std::string> load = {"table", "--mv",     "2700", "--bc",       text_bc, "--drag",
                                       c.drag,  "--weight", "180",  "--diameter", ".308",  "--csv"};
      for (std::size_t i = 0; i + 1 < c.air.size(); i += 2) {
        if (c.air[i] == "--air") load.insert(load.end(), {c.air[i], c.air[i + 1]});
      }
      return csv(load);
    };
    const double value = std::stod(bc);
    const Rows at_bc = table_at(value);
    EXPECT_EQ(fixed1(rms(at_bc, kRecord122)), printed_rms);
    EXPECT_LE(rms(at_bc, kRecord122), rms(table_at(value - 0.001), kRecord122));
    EXPECT_LE(rms(at_bc, kRecord122), rms(table_at(value + 0.001), kRecord122));
    args.push_back("--csv");
    EXPECT_EQ(csv(args), at_bc);
  }
  // Near the lowest BC a fit takes: 0.009 and below are not tried, the RMS is that of the
  // BC printed.
  dir_.write("LOW.DAT",
             "3, 0, 25, 50\r\n.308, LOW, 2, 1.5, SP, 150, 2800, 1140, 750\r\n"
             "100, END, -, -, -, 0, 0, 0, 0\r\n");
  const ProgramResult low = spload({"table", "--from", "LOW.DAT", "--record", "1"});
  ASSERT_EQ(low.status, 0) << low.errors;
  EXPECT_EQ(low.output.rfind("Load:  2800 ft/s, 150 gr, 0.308 in (SD 0.226),\n       BC 0.011 "
                             "(G1, fitted to the catalog's 3 velocities: RMS ",
                             0),
            0u)
      << low.output;
  const Rows low_table = csv({"table", "--mv", "2800", "--bc", "0.011", "--ranges", "0,25,50",
                              "--weight", "150", "--diameter", ".308", "--csv"});
  EXPECT_NE(low.output.find("RMS " + fixed1(rms(low_table, {2800, 1140, 750})) + " ft/s)"),
            std::string::npos)
      << low.output;

  // mpbr of the record is mpbr of the load with the BC printed.
  const ProgramResult from =
      spload({"mpbr", "--from", "RIFLE.DAT", "--record", "122", "--vital", "8", "--csv"});
  ASSERT_EQ(from.status, 0) << from.errors;
  const ProgramResult table = spload({"table", "--from", "RIFLE.DAT", "--record", "122"});
  const std::string bc = fitted_bc(table.output);
  const ProgramResult given = spload({"mpbr", "--mv", "2700", "--bc", bc, "--weight", "180",
                                      "--diameter", ".308", "--vital", "8", "--csv"});
  EXPECT_EQ(from.output, given.output);
}

// Every line of the text that --from gives stays within 79 columns, whatever the count of
// velocities, the RMS, the drag, the units or the length of the record's texts; the fit's
// words stay whole beside the BC, and a long record's words are all there.
TEST_F(FromRecord, EveryLineIsWithinSeventyNineColumns) {
  dir_.write("WIDE.DAT",
             "11, 0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000\r\n"
             ".308, ELEVEN RANGES, 2M, 1.5, SP, 180, 3000, 2800, 2610, 2430, 2260, 2100, 1950, "
             "1810, 1680, 1560, 1450\r\n"
             ".308, A VERY LONG CARTRIDGE NAME FOR A WILDCAT, 2M, 1.5, A VERY LONG BULLET "
             "DESCRIPTION THAT GOES ON AND ON, 180, 3000, 2990, 2980, 2970, 2960, 1000, 990, 980, "
             "970, 960, 950\r\n"
             ".308, ONEVERYLONGNAMEWITHOUTANYBLANKINITATALLFORTHEWRAPPINGTOBREAKONANYWHERE, 2M, "
             "1.5, SP, 180, 3000, 2800, 2610, 2430, 2260, 2100, 1950, 1810, 1680, 1560, 1450\r\n"
             "100, END, -, -, -, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n");
  struct Case {
    std::string record;
    std::vector<std::string> more;
    std::string fit;  // the fit's words, on a line of their own after the BC
  };
  const Case cases[] = {
      {"1", {}, "(G1, fitted to the catalog's 11 velocities: RMS 15.8 ft/s)"},
      {"1", {"--units", "metric", "--drag", "G7"}, "(G7, fitted to the catalog's 11 velocities"},
      {"2", {}, "(G1, fitted to the catalog's 11 velocities: RMS 523.5 ft/s)"},
      {"2", {"--drag", "G7"}, "(G7, fitted to the catalog's 11 velocities: RMS 515.6 ft/s)"},
      {"2", {"--units", "metric"}, "(G1, fitted to the catalog's 11 velocities: RMS 159.6 m/s)"},
      {"3", {}, "(G1, fitted to the catalog's 11 velocities: RMS 15.8 ft/s)"},
  };
  const std::vector<std::string> commands[] = {
      {"card", "--game", "elk", "--vital", "8", "--at", "250"},
      {"table", "--zero", "200"},
      {"mpbr", "--vital", "8"},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::string>& command : commands) {
      std::vector<std::string> args = command;
      args.insert(args.begin() + 1, {"--from", "WIDE.DAT", "--record", c.record});
      args.insert(args.end(), c.more.begin(), c.more.end());
      SCOPED_TRACE(command[0] + " record " + c.record + (c.more.empty() ? "" : " " + c.more[0]));
      const ProgramResult run = spload(args);
      ASSERT_EQ(run.status, 0) << run.errors;
      for (std::size_t start = 0; start < run.output.size();) {
        const std::size_t end = run.output.find('\n', start);
        const std::string line = run.output.substr(start, end - start);
        // A word of more than 72 letters cannot be broken; it stands alone on its line.
        if (line.find("ONEVERYLONGNAME") == std::string::npos) {
          EXPECT_LE(line.size(), 79u) << line;
        } else {
          EXPECT_EQ(line.find_first_not_of(' '), 7u) << line;
        }
        start = end + 1;
      }
      const std::size_t bc = run.output.find(",\n       BC ");
      ASSERT_NE(bc, std::string::npos) << run.output;
      const std::size_t words = run.output.find(' ', bc + 13) + 1;
      EXPECT_EQ(run.output.substr(words, c.fit.size()), c.fit) << run.output;
    }
  }
  // The long record's heading, its words all kept, broken after its commas.
  const ProgramResult table = spload({"table", "--from", "WIDE.DAT", "--record", "2"});
  EXPECT_NE(table.output.find("\nFrom:  WIDE.DAT record 2: A VERY LONG CARTRIDGE NAME FOR A "
                              "WILDCAT,\n       A VERY LONG BULLET DESCRIPTION THAT GOES ON AND "
                              "ON, 180 gr\nAir:"),
            std::string::npos)
      << table.output;
  const ProgramResult blankless = spload({"table", "--from", "WIDE.DAT", "--record", "3"});
  EXPECT_NE(blankless.output.find("\nFrom:  WIDE.DAT record 3:\n       "
                                  "ONEVERYLONGNAMEWITHOUTANYBLANKINITATALLFORTHEWRAPPINGTOBREAKON"
                                  "ANYWHERE,\n       SP, 180 gr\nAir:"),
            std::string::npos)
      << blankless.output;
  // On the card's page a heading line is one item, its continuation joined to it.
  const ProgramResult page = spload(
      {"card", "--from", "WIDE.DAT", "--record", "2", "--game", "elk", "--html", "card.html"});
  ASSERT_EQ(page.status, 0) << page.errors;
  const std::string html = dir_.read("card.html");
  EXPECT_NE(html.find("<li>From:  WIDE.DAT record 2: A VERY LONG CARTRIDGE NAME FOR A WILDCAT, A "
                      "VERY LONG BULLET DESCRIPTION THAT GOES ON AND ON, 180 gr</li><li>Air:"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<li>Load:  3000 ft/s, 180 gr, 0.308 in (SD 0.271), BC 0.321 (G1, "),
            std::string::npos)
      << html;
}

// --at at a range the catalog lacks: the velocity there is the fitted BC's, and the card
// says so; at one of the catalog's ranges, the record's own.
TEST_F(FromRecord, AtARangeTheCatalogLacksTheVelocityIsTheFittedBcs) {
  const ProgramResult card = spload(
      {"card", "--from", "RIFLE.DAT", "--record", "122", "--game", "elk", "--at", "250", "--csv"});
  ASSERT_EQ(card.status, 0) << card.errors;
  const Rows rows = testing::csv_rows(card.output);
  const ProgramResult text = spload({"table", "--from", "RIFLE.DAT", "--record", "122"});
  const std::string bc = fitted_bc(text.output);
  const Rows table = csv({"table", "--mv", "2700", "--bc", bc, "--weight", "180", "--diameter",
                          ".308", "--ranges", "250", "--csv"});
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[4][0], "250");
  EXPECT_EQ(rows[4][1], table[1][column(table[0], "velocity_fps")]);
  EXPECT_EQ(rows[5][1], "2103");  // 300 yd: the record's own
  const ProgramResult words =
      spload({"card", "--from", "RIFLE.DAT", "--record", "122", "--game", "elk", "--at", "250"});
  EXPECT_NE(words.output.find("\nAt 250 yd (velocity from the fitted BC): the bullet strikes "),
            std::string::npos)
      << words.output;
  const ProgramResult own =
      spload({"card", "--from", "RIFLE.DAT", "--record", "122", "--game", "elk", "--at", "300"});
  EXPECT_NE(own.output.find("\nAt 300 yd: the bullet strikes "), std::string::npos) << own.output;
}

// --bc overrides the fit; the record's velocities stay the card's.
TEST_F(FromRecord, BcGivenIsUsedInPlaceOfTheFit) {
  const ProgramResult card =
      spload({"card", "--from", "RIFLE.DAT", "--record", "122", "--bc", ".48", "--game", "elk"});
  ASSERT_EQ(card.status, 0) << card.errors;
  EXPECT_EQ(card.output.rfind("Load:  2700 ft/s, G1 BC 0.48, 180 gr, 0.308 in (SD 0.271)\n", 0), 0u)
      << card.output;
  EXPECT_NE(card.output.find("\n   500      1667 "), std::string::npos) << card.output;
}

// The record is chosen as spload remove chooses it; the options the record gives are
// refused beside --from.
TEST_F(FromRecord, ChoosesTheRecordAndRefusesWhatItGives) {
  const ProgramResult by_name =
      spload({"table", "--from", "RIFLE.DAT", "--name", "Soft Point (Typical)"});
  ASSERT_EQ(by_name.status, 0) << by_name.errors;
  EXPECT_NE(by_name.output.find("From:  RIFLE.DAT record 122: "), std::string::npos);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"table", "--from", "RIFLE.DAT", "--name", "30-06"},
       1,
       "spload: RIFLE.DAT: 3 records hold \"30-06\" (name or bullet); give one of them by "
       "--record N:\n  record 97: .30-06 Springfield, SPITZER (regular factory), 150 gr\n"},
      {{"table", "--from", "RIFLE.DAT", "--record", "216"}, 1, "is the end record"},
      {{"table", "--from", "RIFLE.DAT", "--record", "0"}, 2, "--record: '0' is not a record"},
      {{"table", "--from", "RIFLE.DAT"}, 2, "--record N or --name TEXT must be given"},
      {{"table", "--record", "3"}, 2, "--record: needs --from FILE"},
      {{"table", "--from", "RIFLE.DAT", "--record", "1", "--mv", "2700"},
       2,
       "--mv: not together with --from"},
      {{"mpbr", "--from", "RIFLE.DAT", "--record", "1", "--weight", "20", "--vital", "4"},
       2,
       "--weight: not together with --from"},
      {{"card", "--from", "RIFLE.DAT", "--record", "1", "--diameter", ".17", "--game", "fox"},
       2,
       "--diameter: not together with --from"},
      {{"card", "--from", "RIFLE.DAT", "--record", "1", "--ranges", "0,100", "--game", "fox"},
       2,
       "--ranges: not together with --from RIFLE.DAT: the catalog's ranges are the record's"},
      {{"table", "--from", "NONE.DAT", "--record", "1"}, 1, "NONE.DAT"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = spload(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    EXPECT_EQ(r.output, "");
  }
}

// Velocities that no BC fits name the record, with status 1.
TEST_F(FromRecord, ARecordNoBcFitsIsNamed) {
  dir_.write("ONE.DAT",
             "1, 0\r\n.308, ONE RANGE, 2, 1.5, SP, 150, 2800\r\n100, END, -, -, -, 0, 0\r\n");
  dir_.write("ODD.DAT",
             "3, 0, 100, 200\r\n"
             ".308, RISING, 2, 1.5, SP, 150, 2800, 2600, 2650\r\n"
             ".308, FLAT, 2, 1.5, SP, 150, 2800, 2800, 2800\r\n"
             ".308, STEEP, 2, 1.5, SP, 150, 2800, 150, 50\r\n"
             "100, END, -, -, -, 0, 0, 0, 0\r\n");
  dir_.write("far.csv",
             "diameter_in,name,weight_gr,v100_fps,v200_fps\r\n.308,NO MUZZLE,150,2600,2400\r\n");
  struct Case {
    std::string catalog;
    std::string record;
    std::string message;
  };
  const Case cases[] = {
      {"ONE.DAT", "1",
       "ONE.DAT, record 1 (ONE RANGE, SP, 150 gr): one range only: no BC can be fitted to one "
       "velocity"},
      {"ODD.DAT", "1",
       "ODD.DAT, record 1 (RISING, SP, 150 gr): its velocities rise with range (2600 ft/s at "
       "100 yd, 2650 at 200 yd): no BC fits them; give --bc"},
      {"ODD.DAT", "2", "ODD.DAT, record 2 (FLAT, SP, 150 gr): its velocities give a BC of "},
      {"ODD.DAT", "3",
       "ODD.DAT, record 3 (STEEP, SP, 150 gr): its velocities give a BC of 0.009, outside 0.01 to "
       "2"},
      {"far.csv", "1", "far.csv, record 1 (NO MUZZLE, 150 gr): no velocity at 0 yd"},
  };
  for (const Case& c : cases) {
    const ProgramResult r =
        spload({"card", "--from", c.catalog, "--record", c.record, "--game", "deer"});
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.errors.find("spload: " + c.message), std::string::npos) << r.errors;
  }
}

// A CSV in export's form is the catalog's rows; one in import's form gives the load cells
// of its row, read as import reads them (the command line filling what a row leaves empty).
TEST_F(FromRecord, CsvRowsInExportAndImportForm) {
  ASSERT_EQ(spload({"export", "RIFLE.DAT", "--out", "rifle.csv"}).status, 0);
  const ProgramResult catalog =
      spload({"card", "--from", "RIFLE.DAT", "--record", "122", "--game", "elk"});
  const ProgramResult exported =
      spload({"card", "--from", "rifle.csv", "--record", "122", "--game", "elk"});
  ASSERT_EQ(exported.status, 0) << exported.errors;
  std::string expected = catalog.output;
  auto replace = [](std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace(expected, "fitted to the catalog's", "fitted to the CSV's");
  replace(expected, "From:  RIFLE.DAT", "From:  rifle.csv");
  EXPECT_EQ(exported.output, expected);

  dir_.write("mine.csv",
             "diameter_in,name,weight_gr,description,mv,bc,drag,temperature\r\n"
             ".308,FIRST,150,SP,2900,.4,,\r\n"
             ".308,MY ELK LOAD,180,PARTITION,2700,.474,G1,40\r\n");
  const std::vector<std::string> shot = {"--game", "elk", "--ranges",   "0,150,300",
                                         "--drag", "G7",  "--altitude", "2000"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), shot.begin(), shot.end());
    return spload(args);
  };
  const ProgramResult row = with({"card", "--from", "mine.csv", "--name", "elk"});
  ASSERT_EQ(row.status, 0) << row.errors;
  const ProgramResult given = spload(
      {"card", "--mv", "2700", "--bc", ".474", "--drag", "G1", "--temperature", "40", "--altitude",
       "2000", "--weight", "180", "--diameter", ".308", "--game", "elk", "--ranges", "0,150,300"});
  ASSERT_EQ(given.status, 0) << given.errors;
  expected = given.output;
  const std::size_t line_end = expected.find('\n') + 1;
  expected.insert(line_end, "From:  mine.csv record 2: MY ELK LOAD, PARTITION, 180 gr\n");
  EXPECT_EQ(row.output, expected);
  // The first row leaves drag and temperature empty: the command line's G7 fills in.
  const ProgramResult first = with({"card", "--from", "mine.csv", "--record", "1"});
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(first.output.rfind("Load:  2900 ft/s, G7 BC 0.4, 150 gr", 0), 0u) << first.output;
  const ProgramResult bc = with({"card", "--from", "mine.csv", "--record", "1", "--bc", ".5"});
  EXPECT_EQ(bc.status, 2);
  EXPECT_NE(bc.errors.find("--bc: not together with --from mine.csv: its rows give the BC"),
            std::string::npos)
      << bc.errors;
}

}  // namespace
}  // namespace spload
