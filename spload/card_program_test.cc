// spload card as a hunter runs it, against ggreport and spload table on the same load.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_info.h"
#include "common/testing/run_program.h"
#include "report/report_fixtures.h"
#include "spload/command_fixture.h"

namespace spload {
namespace {

using common::testing::ProgramResult;
using common::testing::TempDir;
using Rows = std::vector<std::vector<std::string>>;

ProgramResult spload_in(const TempDir& dir, const std::vector<std::string>& args) {
  return common::testing::run_program("spload", dir.path(), "", args);
}

// Factory loads with the maker's BC (the data folder's downrange tables): 6.5 Creedmoor
// 140 gr and 130 gr (G7), .30 calibre 180 gr spire point and round nose.
struct FactoryLoad {
  const char* name;
  const char* mv;
  const char* bc;
  const char* drag;
  const char* weight;
  const char* diameter;
};
constexpr FactoryLoad kLoads[] = {
    {"HORNADY 140 OTM", "2700", ".608", "G1", "140", ".264"},
    {"FEDERAL 130 HYBRID", "2875", ".287", "G7", "130", ".264"},
    {"HORNADY 180 SP", "3000", ".425", "G1", "180", ".308"},
    {"HORNADY 180 RN", "3000", ".241", "G1", "180", ".308"},
};

std::vector<std::string> load_args(const FactoryLoad& load) {
  return {"--mv",     load.mv,     "--bc",       load.bc,       "--drag", load.drag,
          "--weight", load.weight, "--diameter", load.diameter, "--air",  "asm"};
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Rows cells(const std::string& csv) { return testing::csv_rows(csv); }

// The column of a CSV header.
std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return i;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

class CardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL"}) {
      dir_.write(name, common::testing::shipped_file(name));
    }
  }
  TempDir dir_;
};

// The verdict of the card at every range is the count of ggreport's CSV on a catalog that
// spload add made of the same load: the same velocity, the same classes.
TEST_F(CardProgram, VerdictIsWhatGgreportGivesTheLoadInACatalog) {
  std::string header = "11";
  for (int yd = 0; yd <= 500; yd += 50) header += ", " + std::to_string(yd);
  dir_.write("LOADS.DAT", header + "\r\n100, END, -, -, -, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n");
  for (const FactoryLoad& load : kLoads) {
    ProgramResult add =
        spload_in(dir_, joined({"add", "LOADS.DAT", "--name", load.name}, load_args(load)));
    ASSERT_EQ(add.status, 0) << add.errors;
  }
  ProgramResult report = ggreport::testing::run_ggreport(dir_, {"--csv", "loads.csv", "LOADS.DAT"});
  ASSERT_EQ(report.status, 0) << report.errors;
  const Rows rows = ggreport::testing::parse_csv(dir_.read("loads.csv"));
  ASSERT_EQ(rows.size(), 1 + 11 * std::size(kLoads));
  const std::vector<std::string>& head = rows[0];
  std::vector<std::size_t> classes;  // the class columns of the rated figures
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i].ends_with(" class")) classes.push_back(i);
  }
  ASSERT_EQ(classes.size(), 61u);
  const std::size_t velocity = column(head, "velocity"), range = column(head, "range");
  const std::vector<std::string> codes = {"P",  "1A", "1B", "1C", "1D", "1E", "1F", "1G",
                                          "2L", "2",  "2M", "3",  "3D", "4",  "4M", "4H"};
  auto index = [&](const std::string& code) {
    return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
  };
  std::size_t compared = 0;
  // add puts each load where the catalog's order (diameter, then weight) puts it: a load's
  // rows are found by its name.
  auto first_row = [&](const std::string& name) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
      if (rows[i][column(head, "name")] == name) return i;
    }
    ADD_FAILURE() << "no rows of " << name;
    return std::size_t{1};
  };
  for (std::size_t l = 0; l < std::size(kLoads); ++l) {
    for (const char* quarry : {"1C", "2", "2M", "3", "4"}) {
      SCOPED_TRACE(std::string(kLoads[l].name) + " for " + quarry);
      ProgramResult card =
          spload_in(dir_, joined({"card", "--csv", "--class", quarry}, load_args(kLoads[l])));
      ASSERT_EQ(card.status, 0) << card.errors;
      const Rows lines = cells(card.output);
      ASSERT_EQ(lines.size(), 12u);
      for (std::size_t r = 0; r < 11; ++r) {
        const std::vector<std::string>& catalog = rows[first_row(kLoads[l].name) + r];
        const std::vector<std::string>& line = lines[1 + r];
        EXPECT_EQ(line[0], catalog[range]);
        EXPECT_EQ(line[1], catalog[velocity]);
        int reaching = 0;
        std::vector<int> at;
        for (std::size_t c : classes) at.push_back(index(catalog[c]));
        for (int cls : at) reaching += cls >= index(quarry) ? 1 : 0;
        EXPECT_EQ(line[column(lines[0], "figures_reaching")], std::to_string(reaching));
        EXPECT_EQ(line[column(lines[0], "figures_rated")], "61");
        EXPECT_EQ(line[column(lines[0], "enough")], reaching * 2 > 61 ? "yes" : "no");
        // The majority: the highest class that more than half of them reach.
        std::string majority;
        for (int cls = 15; cls >= 0 && majority.empty(); --cls) {
          if (std::count_if(at.begin(), at.end(), [&](int c) { return c >= cls; }) * 2 > 61) {
            majority = codes[static_cast<std::size_t>(cls)];
          }
        }
        EXPECT_EQ(line[column(lines[0], "majority_class")], majority);
        ++compared;
      }
      // The working by figure: every row is the value and class of ggreport's CSV, and the
      // yes at each range are the card's figures_reaching.
      ProgramResult by_figure = spload_in(
          dir_, joined({"card", "--csv", "--by-figure", "--class", quarry}, load_args(kLoads[l])));
      ASSERT_EQ(by_figure.status, 0) << by_figure.errors;
      const Rows figures = cells(by_figure.output);
      ASSERT_EQ(figures[0],
                (std::vector<std::string>{"range_yd", "figure", "value", "class", "reaches"}));
      ASSERT_EQ(figures.size(), 1 + 11 * classes.size());
      for (std::size_t r = 0; r < 11; ++r) {
        const std::vector<std::string>& catalog = rows[first_row(kLoads[l].name) + r];
        int yes = 0;
        for (std::size_t f = 0; f < classes.size(); ++f) {
          const std::vector<std::string>& row = figures[1 + r * classes.size() + f];
          const std::size_t c = classes[f];
          ASSERT_EQ(row.size(), 5u);
          EXPECT_EQ(row[0], catalog[range]);
          EXPECT_EQ(row[1] + " class", head[c]);
          EXPECT_EQ(row[2], catalog[c - 1]) << row[1];  // the value stands before its class
          EXPECT_EQ(row[3], catalog[c]) << row[1];
          EXPECT_EQ(row[4], index(catalog[c]) >= index(quarry) ? "yes" : "no") << row[1];
          yes += row[4] == "yes";
        }
        EXPECT_EQ(std::to_string(yes), lines[1 + r][column(lines[0], "figures_reaching")]);
      }
    }
  }
  EXPECT_EQ(compared, 11 * 5 * std::size(kLoads));
}

// --why: a line a rated figure, its value and class those of --by-figure at the range
// asked, the farthest range that reaches the class, the farthest first; with --figure that
// one first and the others under "not deciding:".
TEST_F(CardProgram, WhyShowsTheWorkingOfEveryRatedFigure) {
  const std::vector<std::string> load = load_args(kLoads[2]);
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{}, {"--at", "275"}, {"--figure", "ogw", "--units", "metric"}}) {
    SCOPED_TRACE(more.empty() ? "" : more[0]);
    const std::vector<std::string> args = joined(joined({"card", "--class", "3"}, load), more);
    ProgramResult why = spload_in(dir_, joined(args, {"--why"}));
    ASSERT_EQ(why.status, 0) << why.errors;
    ProgramResult csv = spload_in(dir_, joined(args, {"--csv", "--by-figure"}));
    ASSERT_EQ(csv.status, 0) << csv.errors;
    const Rows rows = cells(csv.output);
    const std::string asked = more.empty() ? "500" : more[0] == "--at" ? "275" : "500";
    const std::string unit =
        std::find(more.begin(), more.end(), "metric") != more.end() ? "m" : "yd";
    // The farthest range at which each figure reaches the class, and its cells at the range asked.
    std::map<std::string, std::string> farthest;
    std::map<std::string, std::vector<std::string>> at;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (rows[r][4] == "yes") farthest[rows[r][1]] = rows[r][0];
      if (rows[r][0] == asked) at[rows[r][1]] = rows[r];
    }
    ASSERT_EQ(at.size(), 61u);
    const std::vector<std::string> lines = common::testing::split_lines(why.output);
    std::size_t first = 0;
    while (first < lines.size() && !lines[first].starts_with("The figures at ")) ++first;
    ASSERT_LT(first + 2 + 61, lines.size()) << why.output;
    EXPECT_TRUE(lines[first].starts_with("The figures at " + asked + " " + unit + ", "))
        << lines[first];
    std::size_t shown = 0;
    double last = 1e9;
    for (std::size_t i = first + 2; i < lines.size() && !lines[i].empty(); ++i) {
      EXPECT_LE(lines[i].size(), 79u) << lines[i];
      if (lines[i] == "not deciding:") {
        EXPECT_EQ(shown, 1u) << "the deciding figure first";
        last = 1e9;
        continue;
      }
      std::istringstream words(lines[i]);
      std::string name, value, code, reach;
      words >> name;
      if (name == "WGT_IDX" || name == "PEN_IDX" || name == "WETPK" || name == "GELL") {
        std::string multiplier;
        words >> multiplier;
        name += " " + multiplier;
      }
      words >> value >> code >> reach;
      ASSERT_EQ(at.count(name), 1u) << lines[i];
      EXPECT_EQ(value, at[name][2]) << name;
      EXPECT_EQ(code, at[name][3]) << name;
      EXPECT_EQ(reach, farthest.count(name) ? farthest[name] : "-") << name;
      const bool deciding = shown == 0 && more.size() > 1 && more[0] == "--figure";
      if (deciding) {
        EXPECT_EQ(name, "OGW");
      }
      const double range = reach == "-" ? -1 : std::stod(reach);
      if (!deciding) {
        EXPECT_LE(range, last) << "the farthest first: " << lines[i];
        last = range;
      }
      ++shown;
    }
    EXPECT_EQ(shown, 61u) << why.output;
  }
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--why", "--csv"}, {"--by-figure"}}) {
    ProgramResult run = spload_in(dir_, joined(joined({"card", "--class", "3"}, load), bad));
    EXPECT_EQ(run.status, 2) << bad[0];
    EXPECT_NE(run.errors.find(bad[0]), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "");
  }
}

// A load of the shipped rifle catalog, whose velocities the data builder computed from the
// maker's BC in Army Standard Metro air: the card gives the catalog's velocities and the
// counts ggreport gives that record.
TEST_F(CardProgram, VerdictIsWhatGgreportGivesTheShippedCatalog) {
  dir_.write("RIFLE.DAT", common::testing::shipped_file("RIFLE.DAT"));
  ProgramResult report =
      ggreport::testing::run_ggreport(dir_, {"--csv", "-", "--name", "308 win", "RIFLE.DAT"});
  ASSERT_EQ(report.status, 0) << report.errors;
  const Rows rows = ggreport::testing::parse_csv(report.output);
  const std::vector<std::string>& head = rows[0];
  Rows partition;  // the 180 gr Federal High Energy Nosler Partition, at its six ranges
  for (const std::vector<std::string>& row : rows) {
    if (row[column(head, "description")] == "FEDERAL HIGH ENERGY NOSLER PARTITION" &&
        row[column(head, "weight")] == "180") {
      partition.push_back(row);
    }
  }
  ASSERT_EQ(partition.size(), 6u);
  ProgramResult card =
      spload_in(dir_, {"card", "--csv", "--game", "elk", "--mv", "2740", "--bc", ".474", "--weight",
                       "180", "--diameter", ".308", "--air", "asm", "--step", "100"});
  ASSERT_EQ(card.status, 0) << card.errors;
  const Rows lines = cells(card.output);
  ASSERT_EQ(lines.size(), 7u);
  for (std::size_t r = 0; r < 6; ++r) {
    EXPECT_EQ(lines[r + 1][1], partition[r][column(head, "velocity")]) << r;
    int reaching = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
      if (!head[i].ends_with(" class")) continue;
      const std::string& cls = partition[r][i];
      reaching += cls == "3" || cls == "3D" || cls == "4" || cls == "4M" || cls == "4H";
    }
    EXPECT_EQ(lines[r + 1][column(lines[0], "figures_reaching")], std::to_string(reaching)) << r;
  }
}

// Time, path and drift are those of spload table for the same shot: the card's default
// zero of 200 yd and wind of 10 mph from the left, or the ones given.
TEST_F(CardProgram, PathAndDriftAreThoseOfTheTable) {
  const std::vector<std::vector<std::string>> shots = {
      {}, {"--zero", "100", "--wind", "-15", "--sight-height", "2"}};
  for (const std::vector<std::string>& shot : shots) {
    std::vector<std::string> same = shot;
    if (shot.empty()) same = {"--zero", "200", "--wind", "10"};
    ProgramResult table = spload_in(
        dir_, joined(joined({"table", "--csv", "--step", "50"}, load_args(kLoads[2])), same));
    ASSERT_EQ(table.status, 0) << table.errors;
    ProgramResult card = spload_in(
        dir_, joined(joined({"card", "--csv", "--game", "deer"}, load_args(kLoads[2])), shot));
    ASSERT_EQ(card.status, 0) << card.errors;
    const Rows t = cells(table.output), c = cells(card.output);
    ASSERT_EQ(t.size(), c.size());
    ASSERT_EQ(t.size(), 12u);
    for (const char* name : {"range_yd", "time_s", "path_in", "drift_in"}) {
      for (std::size_t r = 1; r < t.size(); ++r) {
        EXPECT_EQ(c[r][column(c[0], name)], t[r][column(t[0], name)]) << name << " row " << r;
      }
    }
  }
}

// The card's text with its lines that go on (indented by two) joined to the line before.
std::string unwrapped(std::string text) {
  for (std::size_t at; (at = text.find("\n  ")) != std::string::npos;) text.replace(at, 3, " ");
  return text;
}

// The last range of a table's CSV (by 1 yd or 1 m) from which on the path has been within
// half the zone, from where it first rose into it: the far limit as a 1 yd table reads it.
int far_limit(const Rows& table, const std::string& path_column, double half) {
  const std::size_t p = column(table[0], path_column);
  int last = -1;
  for (std::size_t r = 1; r < table.size(); ++r) {
    const double h = std::stod(table[r][p]);
    if (h > half || (h < -half && last >= 0)) break;
    if (h >= -half) last = std::stoi(table[r][0]);
  }
  return last;
}

// With a vital zone and no zero the card is zeroed at the point-blank range's zero and says
// so once; with the rifle's own zero it ends with two lines: how far that zero keeps the
// path in the zone, and the best zero, both as spload mpbr and a 1 yd table find them.
TEST_F(CardProgram, VitalZoneGivesThePointBlankRangeOfMpbr) {
  const std::vector<std::string> zone = {"--vital", "8", "--sight-height", "1.8"};
  ProgramResult csv =
      spload_in(dir_, joined(joined({"mpbr", "--csv"}, load_args(kLoads[2])), zone));
  const Rows pbr = cells(csv.output);
  ASSERT_EQ(pbr.size(), 2u);
  const std::string zero = pbr[1][column(pbr[0], "zero_yd")];
  const std::string mpbr = pbr[1][column(pbr[0], "mpbr_yd")];
  ProgramResult card =
      spload_in(dir_, joined(joined({"card", "--game", "deer"}, load_args(kLoads[2])), zone));
  ASSERT_EQ(card.status, 0) << card.errors;
  EXPECT_TRUE(unwrapped(card.output)
                  .ends_with("\n\nSighted at the best zero for an 8 in zone: no more than 4 in "
                             "high or low out to " +
                             mpbr + " yd\n"))
      << card.output;
  EXPECT_NE(card.output.find("Sight: zero " + zero + " yd, 1.8 in"), std::string::npos)
      << card.output;
  EXPECT_EQ(card.output.find("zero at"), std::string::npos) << "one zero: " << card.output;
  // The path comes down through the line of sight at the zero (shown to the whole yard).
  ProgramResult path =
      spload_in(dir_, joined(joined({"card", "--csv", "--game", "deer", "--ranges",
                                     "0," + std::to_string(std::stoi(zero) - 1) + "," +
                                         std::to_string(std::stoi(zero) + 1)},
                                    load_args(kLoads[2])),
                             zone));
  ASSERT_EQ(path.status, 0) << path.errors;
  const Rows at = cells(path.output);
  const std::size_t p = column(at[0], "path_in");
  EXPECT_GE(std::stod(at[2][p]), 0);
  EXPECT_LE(std::stod(at[3][p]), 0);

  // The rifle's own zero, the sight-in, and metric; a zero that leaves the zone over the top
  // (100 yd, 2 in zone: 1 in above at its top), and one that starts the path below the zone
  // (a 2.5 in sight over a 4 in zone).
  struct Case {
    std::vector<std::string> shot;
    std::string vital;
    std::string first;  // the first line up to its range
    std::string unit;
    double half;  // in the table's unit
  };
  const Case cases[] = {
      {{"--zero", "200"},
       "8",
       "With the 200 yd zero: no more than 4 in high or low out to ",
       "yd",
       4},
      {{"--zero", "250"},
       "2",
       "With the 250 yd zero: no more than 1 in high or low from ",
       "yd",
       1},
      {{"--zero", "150", "--sight-height", "2.5"},
       "4",
       "With the 150 yd zero: no more than 2 in high or low from ",
       "yd",
       2},
      {{"--sight-in", "3in@100"},
       "10",
       "With the sight-in at 100 yd: no more than 5 in high or low out to ",
       "yd",
       5},
      {{"--units", "metric", "--zero", "200"},
       "20",
       "With the 200 m zero: no more than 10 cm high or low out to ",
       "m",
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ProgramResult run = spload_in(
        dir_, joined(joined({"card", "--game", "deer", "--vital", c.vital}, load_args(kLoads[2])),
                     c.shot));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> lines = common::testing::split_lines(run.output);
    ASSERT_GE(lines.size(), 3u);
    const std::string& own = lines[lines.size() - 2];
    const std::string& best = lines.back();
    EXPECT_EQ(lines[lines.size() - 3], "") << run.output;
    ASSERT_TRUE(own.starts_with(c.first)) << own;
    ASSERT_TRUE(own.ends_with(" " + c.unit)) << own;
    const int r = std::stoi(own.substr(own.rfind("out to ") + 7));
    // The same shot by 1 yd (or 1 m) in spload table.
    ProgramResult table = spload_in(
        dir_, joined(joined({"table", "--csv", "--to", "600", "--step", "1"}, load_args(kLoads[2])),
                     c.shot));
    ASSERT_EQ(table.status, 0) << table.errors;
    const int stepped =
        far_limit(cells(table.output), c.unit == "m" ? "path_cm" : "path_in", c.half);
    // The last whole yard within the zone: the table's, or one short of it where the
    // table's cell rounds a path a hair outside the zone onto its edge (-4.00).
    EXPECT_LE(r, stepped) << own << " against " << stepped;
    EXPECT_GE(r, stepped - 1) << own << " against " << stepped;
    // The best zero: mpbr's figures for the same sight and zone.
    std::vector<std::string> sight = {"--vital", c.vital};
    for (std::size_t i = 0; i < c.shot.size(); i += 2) {
      if (c.shot[i] == "--units" || c.shot[i] == "--sight-height") {
        sight.insert(sight.end(), {c.shot[i], c.shot[i + 1]});
      }
    }
    ProgramResult mpbr_csv =
        spload_in(dir_, joined(joined({"mpbr", "--csv"}, load_args(kLoads[2])), sight));
    ASSERT_EQ(mpbr_csv.status, 0) << mpbr_csv.errors;
    const Rows m = cells(mpbr_csv.output);
    const std::string& u = c.unit;
    EXPECT_TRUE(best.starts_with("Best zero for a")) << best;
    EXPECT_NE(best.find(": " + m[1][column(m[0], "zero_" + u)] + " " + u + ", "), std::string::npos)
        << best;
    EXPECT_TRUE(best.ends_with("out to " + m[1][column(m[0], "mpbr_" + u)] + " " + u)) << best;
    EXPECT_EQ(run.output.find("zero at"), std::string::npos) << run.output;
  }
}

// --at R: the strike is the path and drift of the card's row at R, the hold minus them, the
// angles and clicks those of the row's columns, whether R is one of the ranges or not.
TEST_F(CardProgram, AtARangeTheHoldIsMinusThePathAndDrift) {
  const std::vector<std::string> load = {"--mv",     "2700", "--bc",       ".48",
                                         "--weight", "180",  "--diameter", ".308"};
  ProgramResult example = spload_in(
      dir_, joined(joined({"card", "--game", "elk"}, load),
                   {"--zero", "200", "--angles", "moa", "--click", "0.25moa", "--at", "300"}));
  ASSERT_EQ(example.status, 0) << example.errors;
  EXPECT_NE(unwrapped(example.output)
                .find("\nAt 300 yd: the bullet strikes 8.4 in low and 7.0 in right: hold 8.4 in "
                      "high and 7.0 in left (2.68 moa up, 2.22 moa left), or dial 11 clicks up "
                      "and 9 left.\n"),
            std::string::npos)
      << example.output;
  // The same load in metric: its line breaks where "21 cm" would be cut from its unit, and
  // never does.
  ProgramResult metric =
      spload_in(dir_, {"card", "--game",   "elk",      "--units", "metric",     "--mv",   "823",
                       "--bc", ".48",      "--weight", "11.7g",   "--diameter", "7.82mm", "--zero",
                       "200",  "--angles", "mil",      "--click", "0.1mil",     "--at",   "300"});
  ASSERT_EQ(metric.status, 0) << metric.errors;
  EXPECT_NE(metric.output.find("\n  21 cm left (0.89 mil up, 0.71 mil left), or dial 9 clicks up "
                               "and 7 left.\n"),
            std::string::npos)
      << metric.output;
  const std::vector<std::vector<std::string>> cases = {
      {"--zero", "200", "--angles", "moa", "--click", "0.25moa", "--at", "300"},
      {"--units", "metric", "--zero", "100", "--angles", "mil", "--click", "0.1mil", "--at", "275"},
      {"--sight-in", "3in@100", "--slope", "-20", "--angles", "mil", "--click", "0.1mil", "--at",
       "350"},
      {"--zero", "300", "--wind", "-8", "--at", "150"},
      {"--zero", "200", "--angles", "mil", "--at", "425", "--ranges", "0,100,200"},
  };
  const std::regex line(
      R"(\nAt (\d+) (yd|m): the bullet strikes ([\d.]+) (in|cm) (low|high) and ([\d.]+) (?:in|cm) )"
      R"((left|right): hold ([\d.]+) (?:in|cm) (high|low) and ([\d.]+) (?:in|cm) (right|left))"
      R"((?: \(([\d.]+) (?:moa|mil) (up|down), ([\d.]+) (?:moa|mil) (left|right)\))?)"
      R"((?:, or dial (\d+) clicks? (up|down) and (\d+) (left|right))?\.\n)");
  for (const std::vector<std::string>& c : cases) {
    SCOPED_TRACE(c[c.size() - 1] + " " + c[1]);
    const std::vector<std::string> args = joined(joined({"card", "--game", "elk"}, load), c);
    ProgramResult text = spload_in(dir_, args);
    ASSERT_EQ(text.status, 0) << text.errors;
    ProgramResult csv = spload_in(dir_, joined(args, {"--csv"}));
    ASSERT_EQ(csv.status, 0) << csv.errors;
    std::smatch m;
    const std::string card = unwrapped(text.output);
    ASSERT_TRUE(std::regex_search(card, m, line)) << text.output;
    // A line is never broken between a number and its unit.
    EXPECT_FALSE(std::regex_search(text.output, std::regex(R"(\d\n  (in|cm|mil|moa|yd|m)\b)")))
        << text.output;
    const Rows rows = cells(csv.output);
    const std::vector<std::string>* row = nullptr;
    for (const std::vector<std::string>& r : rows) {
      if (r[0] == m[1].str()) row = &r;
    }
    ASSERT_NE(row, nullptr) << "no row at " << m[1] << ": " << csv.output;
    const bool metric = m[2] == "m";
    const std::string len = metric ? "cm" : "in";
    auto cell = [&](const std::string& name) { return std::stod((*row)[column(rows[0], name)]); };
    const double path = cell("path_" + len), drift = cell("drift_" + len);
    const double rounding = metric ? 0.55 : 0.055;  // to 1 cm or 0.1 in from the cell's digits
    EXPECT_NEAR(std::stod(m[3]), std::abs(path), rounding);
    EXPECT_EQ(m[5], path < 0 ? "low" : "high");
    EXPECT_NEAR(std::stod(m[6]), std::abs(drift), rounding);
    EXPECT_EQ(m[7], drift < 0 ? "left" : "right");
    // The hold: the same lengths the other way.
    EXPECT_EQ(m[8], m[3]);
    EXPECT_EQ(m[9], path < 0 ? "high" : "low");
    EXPECT_EQ(m[10], m[6]);
    EXPECT_EQ(m[11], drift < 0 ? "right" : "left");
    const bool angles = std::find(c.begin(), c.end(), "--angles") != c.end();
    const bool clicks = std::find(c.begin(), c.end(), "--click") != c.end();
    EXPECT_EQ(m[12].matched, angles);
    EXPECT_EQ(m[16].matched, clicks);
    if (angles) {
      const std::string unit =
          c[static_cast<std::size_t>(std::find(c.begin(), c.end(), "--angles") - c.begin() + 1)];
      const std::string up = (*row)[column(rows[0], "path_" + unit)];
      const std::string right = (*row)[column(rows[0], "drift_" + unit)];
      EXPECT_EQ(m[12], up.starts_with('-') ? up.substr(1) : up);
      EXPECT_EQ(m[13], up.starts_with('-') ? "up" : "down");
      EXPECT_EQ(m[14], right.starts_with('-') ? right.substr(1) : right);
      EXPECT_EQ(m[15], right.starts_with('-') ? "right" : "left");
    }
    if (clicks) {
      const int up = static_cast<int>(cell("up_clicks"));
      const int right = static_cast<int>(cell("right_clicks"));
      EXPECT_EQ(std::stoi(m[16]), std::abs(up));
      EXPECT_EQ(m[17], up > 0 ? "up" : "down");
      EXPECT_EQ(std::stoi(m[18]), std::abs(right));
      EXPECT_EQ(m[19], right > 0 ? "right" : "left");
    }
    // The foot says what the signs mean.
    EXPECT_NE(card.find("\nPath and drift: where the bullet strikes, + high and + right" +
                        std::string(clicks ? "; clicks: the turn that brings it to the aim, + up "
                                             "and + right.\n"
                                           : ".\n")),
              std::string::npos)
        << text.output;
  }
  // A range past where the bullet is given up, and one that is not a range.
  ProgramResult far =
      spload_in(dir_, {"card", "--game", "elk", "--mv", "900", "--bc", ".05", "--weight", "150",
                       "--diameter", ".308", "--zero", "50", "--at", "3000"});
  ASSERT_EQ(far.status, 0) << far.errors;
  EXPECT_NE(far.output.find("\nAt 3000 yd: the bullet is given up before it.\n"), std::string::npos)
      << far.output;
  ProgramResult bad = spload_in(dir_, joined({"card", "--game", "elk", "--at", "far"}, load));
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.errors.find("--at"), std::string::npos) << bad.errors;
}

TEST_F(CardProgram, MetricAsTheTableIsMetric) {
  ProgramResult card =
      spload_in(dir_, {"card", "--csv", "--units", "metric", "--game", "elk", "--mv", "823", "--bc",
                       ".425", "--weight", "11.7", "--diameter", "7.82"});
  ASSERT_EQ(card.status, 0) << card.errors;
  const Rows c = cells(card.output);
  EXPECT_EQ(c[0], (std::vector<std::string>{"range_m", "velocity_mps", "energy_j", "time_s",
                                            "path_cm", "drift_cm", "figures_reaching",
                                            "figures_rated", "enough", "majority_class"}));
  // 0 to 500 m by 50, zeroed at 200 m.
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[11][0], "500");
  EXPECT_EQ(c[5][0], "200");
  EXPECT_EQ(c[5][column(c[0], "path_cm")], "0.0");
}

TEST_F(CardProgram, TextCardEndsWithTheLineAHunterReads) {
  // However many columns are asked for, the card stays within 79 columns: tables one under
  // the other, each by range and with every range, the verdict in the last.
  struct Case {
    std::vector<std::string> more;
    std::size_t tables;
    std::vector<std::string> heads;
  };
  const Case cases[] = {
      {{}, 1, {"majority"}},
      {{"--angles", "mil", "--click", "0.1mil"}, 2, {"clicks", "majority"}},
      {{"--mv-sd", "10", "--angles", "mil", "--click", "0.1mil"}, 2, {"low", "clicks", "majority"}},
  };
  for (const Case& c : cases) {
    ProgramResult run =
        spload_in(dir_, joined(joined({"card", "--game", "elk"}, c.more), load_args(kLoads[2])));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::size_t tables = 0, last_rows = 0;
    for (const std::string& line : common::testing::split_lines(run.output)) {
      EXPECT_LE(line.size(), 79u) << line;
      tables += line.starts_with(" range ");
      last_rows += line.starts_with("   500 ");
    }
    EXPECT_EQ(tables, c.tables) << run.output;
    EXPECT_EQ(last_rows, c.tables) << run.output;
    for (const std::string& head : c.heads) {
      EXPECT_NE(run.output.find(head), std::string::npos) << head << run.output;
    }
  }
  ProgramResult card = spload_in(dir_, joined({"card", "--game", "elk"}, load_args(kLoads[2])));
  ASSERT_EQ(card.status, 0) << card.errors;
  EXPECT_NE(card.output.find("Quarry: elk, moose (class 3: game of 800 to 1600 lb)"),
            std::string::npos)
      << card.output;
  EXPECT_NE(card.output.find("\nElk, moose (class 3): "), std::string::npos) << card.output;
  EXPECT_NE(card.output.find("cross wind 10 mph from the left"), std::string::npos);
  EXPECT_NE(card.output.find("zero 200 yd"), std::string::npos);
  // A load enough at the muzzle and not at the next range: never "out to 0 yd".
  ProgramResult muzzle =
      spload_in(dir_, {"card", "--game", "elk", "--mv", "2700", "--bc", ".48", "--weight", "180",
                       "--diameter", ".308", "--ranges", "0,100,200,300"});
  ASSERT_EQ(muzzle.status, 0) << muzzle.errors;
  EXPECT_NE(unwrapped(muzzle.output)
                .find("\nElk, moose (class 3): enough only at the muzzle (38 of 61 figures at 0 "
                      "yd); at 300 yd: 2M, bear\n"),
            std::string::npos)
      << muzzle.output;
  EXPECT_EQ(unwrapped(muzzle.output).find("out to 0 yd"), std::string::npos);
}

// --game-weight: the class whose band (the game guide's class weights) holds the weight,
// lower <= W < upper; the quarry line names the band.
TEST_F(CardProgram, GameWeightRatesAgainstTheClassWhoseBandHoldsIt) {
  const std::vector<std::string> load = load_args(kLoads[2]);
  struct Case {
    std::vector<std::string> weight;
    const char* cls;
    const char* quarry;
  };
  const Case cases[] = {
      {{"--game-weight", "650lb"}, "2M", "Quarry: bear (class 2M: game of 400 to 800 lb), "},
      {{"--game-weight", "900lb"}, "3", "Quarry: elk, moose (class 3: game of 800 to 1600 lb), "},
      {{"--game-weight", "800"}, "3", "Quarry: elk, moose (class 3: game of 800 to 1600 lb), "},
      {{"--game-weight", "799.9 lb"}, "2M", "Quarry: bear (class 2M: game of 400 to 800 lb), "},
      {{"--game-weight", "300kg", "--units", "metric"},
       "2M",
       "Quarry: bear (class 2M: game of 181 to 363 kg), "},
      {{"--game-weight", "300", "--units", "metric"},
       "2M",
       "Quarry: bear (class 2M: game of 181 to 363 kg), "},
      {{"--game-weight", "0.5"}, "P", "Quarry: rat (class P: game of 0 to 0.78 lb), "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight[1]);
    std::vector<std::string> by_class = {"--class", c.cls};
    if (c.weight.size() > 2) by_class.insert(by_class.end(), c.weight.begin() + 2, c.weight.end());
    ProgramResult weighed = spload_in(dir_, joined(joined({"card", "--csv"}, load), c.weight));
    ProgramResult classed = spload_in(dir_, joined(joined({"card", "--csv"}, load), by_class));
    ASSERT_EQ(weighed.status, 0) << weighed.errors;
    EXPECT_EQ(weighed.output, classed.output);
    ProgramResult text = spload_in(dir_, joined(joined({"card"}, load), c.weight));
    ASSERT_EQ(text.status, 0) << text.errors;
    EXPECT_NE(unwrapped(text.output).find("\n" + std::string(c.quarry)), std::string::npos)
        << text.output;
  }
  ProgramResult elk = spload_in(dir_, joined({"card", "--game", "elk"}, load));
  EXPECT_NE(unwrapped(elk.output).find("Quarry: elk, moose (class 3: game of 800 to 1600 lb), "),
            std::string::npos);
  // No band holds it: status 2 and the bands listed.
  for (const char* bad : {"0", "-5", "25600", "30000lb", "12000kg", "heavy", "nan"}) {
    ProgramResult run = spload_in(dir_, joined({"card", "--game-weight", bad}, load));
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_EQ(run.output, "") << bad;
    EXPECT_NE(run.errors.find("--game-weight"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("--game-weight: '" + std::string(bad) + "' is "), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("P 0-0.78 lb, 1A 0.78-1.56 lb, "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("4H 12800-25600 lb"), std::string::npos) << run.errors;
  }
  for (const std::vector<std::string>& two :
       {std::vector<std::string>{"--game", "elk", "--game-weight", "900"},
        {"--class", "3", "--game-weight", "900"},
        {"--game", "elk", "--class", "3"}}) {
    ProgramResult run = spload_in(dir_, joined(joined({"card"}, two), load));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("--game, --class and --game-weight each name the quarry: give one"),
              std::string::npos)
        << run.errors;
  }
}

TEST_F(CardProgram, BadArgumentsAndMissingFiles) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const std::vector<std::string> load = load_args(kLoads[0]);
  const Case cases[] = {
      {joined({"card"}, load), 2, "--game"},
      {joined({"card", "--game", "elk", "--class", "3"}, load), 2, "--class"},
      {joined({"card", "--game", "unicorn"}, load), 2,
       "--game: 'unicorn' is not a quarry of the game guide: rat, squirrel,"},
      {joined({"card", "--game", "e"}, load), 2, "--game: 'e' may be elk or elephant; usage:"},
      {joined({"card", "--class", "5"}, load), 2, "--class"},
      {{"card", "--game", "deer", "--mv", "2700", "--bc", ".5", "--weight", "140"},
       2,
       "--diameter"},
      {joined({"card", "--game", "deer", "--figure", "NOPE"}, load), 2, "--figure"},
      {joined({"card", "--game", "deer", "--lvl", "MISSING.LVL"}, load), 1, "MISSING.LVL"},
      {joined({"card", "--game", "deer", "--html", "DEFAULT.LVL"}, load), 2, "DEFAULT.LVL"},
      {joined({"card", "--game", "deer", "--lvl", "\x1b[2J.LVL"}, load), 1, "\\x1b[2J.LVL"},
      {joined({"card", "--game", "deer", "--html", "-", "--csv"}, load), 2, "--html"},
      {joined({"card", "--game", "deer", "--html", ""}, load), 2, "--html: names no file"},
      // The page never goes over a file the card reads.
      {{"card", "--game", "deer", "--chrono", "SPEEDS.TXT", "--bc", ".5", "--weight", "140",
        "--diameter", ".264", "--html", "SPEEDS.TXT"},
       2,
       "SPEEDS.TXT: is also read"},
      {{"card", "--game", "deer", "--mv", "2700", "--drag", "DRAG.CSV", "--weight", "140",
        "--diameter", ".264", "--html", "./DRAG.CSV"},
       2,
       "DRAG.CSV: is also read"},
      {{"card", "--game", "deer", "--from", "RIFLE.DAT", "--record", "1", "--html", "RIFLE.DAT",
        "--force"},
       2,
       "RIFLE.DAT: is also read"},
      // Without --force a drag table the card does not read stays.
      {joined({"card", "--game", "deer", "--html", "DRAG.CSV"}, load), 2,
       "DRAG.CSV: is a mach,cd drag table, not replaced by another kind of file; nothing is "
       "written (--force replaces it)"},
      // A guide file of another kind is that kind, not a faulty limit or settings file.
      {joined({"card", "--game", "deer", "--lvl", "DEFAULT.DFT"}, load), 1,
       "spload: DEFAULT.DFT: is a settings file, not a limit file\n"},
      {joined({"card", "--game", "deer", "--lvl", "RIFLE.DAT"}, load), 1,
       "spload: RIFLE.DAT: is a catalog, not a limit file\n"},
      {joined({"card", "--game", "deer", "--dft", "DEFAULT.LVL"}, load), 1,
       "spload: DEFAULT.LVL: is a limit file, not a settings file\n"},
      {joined({"card", "--game", "deer", "--lvl", "SPEEDS.TXT"}, load), 1,
       "spload: SPEEDS.TXT: is a bare list of chronograph speeds, not a limit file\n"},
      {joined({"card", "--game", "deer", "--dft", "DRAG.CSV"}, load), 1,
       "spload: DRAG.CSV: is a mach,cd drag table, not a settings file\n"},
  };
  const std::string speeds = "2700\n2712\n2695\n";
  const std::string drag = "mach,cd\n0,0.2\n1,0.4\n2,0.3\n5,0.2\n";
  dir_.write("SPEEDS.TXT", speeds);
  dir_.write("DRAG.CSV", drag);
  dir_.write("RIFLE.DAT", common::testing::shipped_file("RIFLE.DAT"));
  for (const Case& c : cases) {
    ProgramResult run = spload_in(dir_, c.args);
    EXPECT_EQ(run.status, c.status) << c.says << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "") << c.says;
  }
  // The files are left alone by the refusals.
  EXPECT_EQ(dir_.read("DEFAULT.LVL"), common::testing::shipped_file("DEFAULT.LVL"));
  EXPECT_EQ(dir_.read("SPEEDS.TXT"), speeds);
  EXPECT_EQ(dir_.read("DRAG.CSV"), drag);
  // --force lets the page replace it, as every other page or CSV output.
  const ProgramResult forced =
      spload_in(dir_, joined({"card", "--game", "deer", "--html", "DRAG.CSV", "--force"}, load));
  EXPECT_EQ(forced.status, 0) << forced.errors;
  EXPECT_NE(dir_.read("DRAG.CSV").find("<html"), std::string::npos);
}

// A folder without the game guide, and none installed: the message says where the card
// looked and how to give the files, for each one that is missing.
TEST(CardWithoutTheGameGuide, SaysWhereItLookedAndHowToGiveTheFiles) {
  const std::string installed(common::installed_data_dir());
  for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL"}) {
    if (std::filesystem::exists(installed + "/" + name)) {
      GTEST_SKIP() << "the game guide is installed in " << installed;
    }
  }
  TempDir dir;
  const std::string here = std::filesystem::canonical(dir.path()).string();
  const std::string looked = ": in neither this folder (" + here +
                             ") nor the installed data folder (" + installed + "); give ";
  struct Case {
    std::vector<std::string> given;
    std::string says;
  };
  const Case cases[] = {
      {{},
       "DEFAULT.DFT and DEFAULT.LVL" + looked +
           "them with --dft FILE and --lvl FILE, or copy them"},
      {{"--dft", "MY.DFT"}, "DEFAULT.LVL" + looked + "it with --lvl FILE, or copy it"},
      {{"--lvl", "MY.LVL"}, "DEFAULT.DFT" + looked + "it with --dft FILE, or copy it"},
  };
  dir.write("MY.DFT", common::testing::shipped_file("DEFAULT.DFT"));
  dir.write("MY.LVL", common::testing::shipped_file("DEFAULT.LVL"));
  for (const Case& c : cases) {
    ProgramResult run =
        spload_in(dir, joined(joined({"card", "--game", "elk"}, c.given), load_args(kLoads[0])));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "spload: " + c.says + " here from the installed folder or from data/ of the source\n")
        << run.errors;
    EXPECT_EQ(run.output, "");
  }
  // With both given the card needs neither default.
  ProgramResult both =
      spload_in(dir, joined({"card", "--game", "elk", "--dft", "MY.DFT", "--lvl", "MY.LVL"},
                            load_args(kLoads[0])));
  EXPECT_EQ(both.status, 0) << both.errors;
  // Something of the default's name in the folder is read, and what it is reported.
  std::filesystem::create_directory(dir.path() / "DEFAULT.LVL");
  ProgramResult folder =
      spload_in(dir, joined({"card", "--game", "elk", "--dft", "MY.DFT"}, load_args(kLoads[0])));
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.errors, "spload: DEFAULT.LVL: is a folder, not a file\n");
}

TEST_F(CardProgram, FigureDecidesAndThePageIsWritten) {
  ProgramResult card = spload_in(
      dir_, joined({"card", "--csv", "--class", "3", "--figure", "ogw", "--html", "elk.html"},
                   load_args(kLoads[2])));
  ASSERT_EQ(card.status, 0) << card.errors;
  const std::string page = dir_.read("elk.html");
  EXPECT_NE(page.find("<p class=\"verdict\">Elk, moose (class 3): "), std::string::npos);
  EXPECT_NE(page.find("(OGW "), std::string::npos);
  const Rows lines = cells(card.output);
  ASSERT_EQ(lines.size(), 12u);
  // With OGW deciding, the majority column is OGW's class and enough follows it alone.
  for (std::size_t r = 1; r < lines.size(); ++r) {
    const std::string& cls = lines[r][9];
    const bool reaches = cls == "3" || cls == "3D" || cls == "4" || cls == "4M" || cls == "4H";
    EXPECT_EQ(lines[r][8], reaches ? "yes" : "no") << cls;
  }
}

}  // namespace
}  // namespace spload
