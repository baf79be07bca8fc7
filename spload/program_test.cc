/*
 * Tests the program from the outside: most cases pass arguments to run() with string streams and
 * compare the status, the output and the error text. One test sends made-up commands through
 * run_command(), and one starts the built executable. Between them they hold the statuses to 0 for
 * success, 1 for a failed write or an exception inside a command, and 2 for bad arguments. Many
 * messages and headings are compared word for word, so a change of wording or column width has to
 * be made here too.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "common/testing/run_program.h"
#include "spload/catalog_edit.h"
#include "spload/command.h"
#include "spload/spload.h"

namespace spload {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Each call has its own pair of streams, so the texts of one run never mix with those of another.
Outcome run_spload(const std::vector<std::string_view>& args) {
  std::ostringstream out, err;
  int status = run(args, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& text) {
  return common::testing::split_lines(text);
}

TEST(Program, HelpAndVersionAnswerWhateverElseStands) {
  // The unknown option alone would be an error; --version is answered before the options are
  // judged.
  Outcome version = run_spload({"table", "--bogus", "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "spload (stopcalc) 1.0.0\n");
  EXPECT_EQ(version.err, "");

  Outcome help = run_spload({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: spload COMMAND [options]\n")) << help.out;
  EXPECT_NE(help.out.find("\n  table     the downrange table of one load\n"), std::string::npos);

  // Here --help stands where the value of --mv belongs, and it must still be taken as the request
  // for help.
  Outcome table_help = run_spload({"table", "--mv", "--help"});
  EXPECT_EQ(table_help.status, 0);
  EXPECT_TRUE(table_help.out.starts_with(
      "Usage: spload table --mv V --bc BC [options]\n"
      "       spload table --from FILE (--record N | --name TEXT) [options]\n\n"))
      << table_help.out;
  for (const char* option : {"--mv V", "--bc BC", "--drag G1|G7", "--air icao|asm", "--ranges",
                             "--zero R", "--wind S", "--csv"}) {
    // The line break and two spaces in front make sure that the option opens a help line and is
    // not just mentioned inside another one.
    EXPECT_NE(table_help.out.find("\n  " + std::string(option)), std::string::npos) << option;
  }
  // Every help text fits an 80-column console without wrapping.
  std::vector<Outcome> helps{help, table_help};
  for (std::string_view command : {"add", "check", "export", "import", "mpbr", "card"}) {
    helps.push_back(run_spload({command, "--help"}));
    EXPECT_EQ(helps.back().status, 0) << command;
  }
  for (const Outcome& r : helps) {
    for (const std::string& line : lines(r.out)) EXPECT_LE(line.size(), 79u) << line;
  }
  // After "--" a --help is an argument like any other.
  EXPECT_EQ(run_spload({"table", "--", "--help"}).status, 2);
}

// Each row of an option table is an option with its help, which the help wraps: no row
// carries the help of another, and each option shows at the start of a help line.
TEST(Program, EveryOptionRowIsAnOptionWithItsHelp) {
  // Walks the program's own list of commands, so a command added to that list is tested without a
  // change here.
  for (const Command& command : commands()) {
    const std::string help = command_usage_text(command.name);
    for (std::span<const OptionSpec> group : command.options) {
      for (const OptionSpec& row : group) {
        // A row with an empty name, used to carry on the help of the row above, fails here, and so
        // does a bare "--".
        EXPECT_TRUE(row.name.starts_with("--") && row.name.size() > 2)
            << command.name << ": a row named '" << row.name << "' (" << row.help << ")";
        EXPECT_FALSE(row.help.empty()) << command.name << " " << row.name;
        EXPECT_NE(help.find("\n  " + std::string(row.name)), std::string::npos)
            << command.name << " " << row.name;
      }
    }
  }
}

TEST(Program, BadArgumentsGiveOneLineNamingThemAndStatusTwo) {
  struct Case {
    std::vector<std::string_view> args;
    const char* names;
  };
  // The second member is a piece of text that the message must contain. The values "-1" and "-300"
  // start with a dash and must still be read as values, and the wind's limit of 200 mph holds for
  // its size whatever its sign. The load of the last case is given up at 401 yd in a later test,
  // far short of the zero of 5000 asked for.
  const Case cases[] = {
      {{}, "no command given"},
      {{"tabel"}, "unknown command 'tabel'"},
      {{"table", "--mv", "2700"}, "--bc"},
      {{"table", "--mv", "2700", "--bc", ".5", "--speed", "3"}, "'--speed'"},
      {{"table", "--mv", "2700", "--bc", ".5", "--zero", "0"}, "--zero"},
      {{"table", "--mv", "2700", "--bc", ".5", "--zero", "150.5"}, "--zero"},
      {{"table", "--mv", "2700", "--bc", ".5", "--sight-height", "-1"}, "--sight-height"},
      {{"table", "--mv", "2700", "--bc", ".5", "--wind", "10kn"}, "--wind: '10kn'"},
      {{"table", "--mv", "2700", "--bc", ".5", "--wind", "-300"}, "--wind: above 200 mph"},
      {{"table", "--mv", "2700", "--bc", ".5", "extra"}, "'extra'"},
      // A zero the bullet does not reach.
      {{"table", "--mv", "400", "--bc", ".05", "--zero", "5000"}, "--zero"},
  };
  for (const Case& c : cases) {
    Outcome r = run_spload(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    // Nothing may reach the output when the arguments are bad, so whoever reads it gets no half a
    // table.
    EXPECT_EQ(r.out, "");
    // Stops the test when the message is not exactly one line, before its parts are looked at.
    ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(r.err.starts_with("spload: ")) << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; usage: spload "), std::string::npos) << r.err;
  }
}

TEST(Table, CsvColumnsAndTheVelocitiesCatalogsGet) {
  const std::vector<std::string_view> load{"table", "--mv",  "2860", "--bc",     ".301", "--drag",
                                           "G7",    "--air", "asm",  "--weight", "200",  "--csv"};
  // The tests below add options to this copy, while the first list stays as it is for the run with
  // wind alone.
  std::vector<std::string_view> args = load;
  Outcome plain = run_spload(args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  std::vector<std::string> rows = lines(plain.out);
  // The column names and six rows, for the default ranges 0 to 500 by 100.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], "range_yd,velocity_fps,energy_ftlbf,time_s");
  // The maker prints 2707 2558 2414 2274 2140 for this load; the velocities are those of
  // velocities_at, which catalogs get.
  std::vector<int> expected = ballistics::velocities_at(
      ballistics::Load{2860, ballistics::BallisticCoefficient(0.301), ballistics::DragModel::g7},
      ballistics::air_of(ballistics::kArmyStandardMetro), {0, 100, 200, 300, 400, 500});
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The comma at the end makes the match cover the whole velocity: without it an expected 286
    // would also match 2860.
    std::string prefix = std::to_string(i * 100) + "," + std::to_string(expected[i]) + ",";
    EXPECT_TRUE(rows[i + 1].starts_with(prefix)) << rows[i + 1] << " not " << prefix;
  }
  EXPECT_EQ(rows[1], "0,2860,3632,0.000");  // 200 gr at 2860 ft/s: 3631.9 ft-lb

  args.insert(args.end(), {"--zero", "200"});
  EXPECT_EQ(lines(run_spload(args).out)[0], "range_yd,velocity_fps,energy_ftlbf,time_s,path_in");
  args.insert(args.end(), {"--wind", "10"});
  Outcome both = run_spload(args);
  EXPECT_EQ(lines(both.out)[0], "range_yd,velocity_fps,energy_ftlbf,time_s,path_in,drift_in");
  // At the muzzle the bullet is 1.5 in below the line of sight, the sight height used when none is
  // given, and has not drifted yet.
  EXPECT_EQ(lines(both.out)[1], "0,2860,3632,0.000,-1.50,0.00");
  // Wind without a zero: the drift column must come without a path column, as each depends on its
  // own option.
  std::vector<std::string_view> windy = load;
  windy.insert(windy.end(), {"--wind", "-10"});
  EXPECT_EQ(lines(run_spload(windy).out)[0], "range_yd,velocity_fps,energy_ftlbf,time_s,drift_in");
  // Row 6 is 500 yd. Without a path column the drift is the only figure that can be negative, so a
  // minus after a comma must be its own.
  EXPECT_TRUE(lines(run_spload(windy).out)[6].find(",-") != std::string::npos);  // to the left

  // Without a bullet weight there is no energy; its cell stays empty between two commas and the
  // column is kept.
  Outcome no_weight = run_spload({"table", "--mv", "2700", "--bc", ".5", "--csv", "--ranges", "0"});
  EXPECT_EQ(no_weight.out, "range_yd,velocity_fps,energy_ftlbf,time_s\n0,2700,,0.000\n");
}

TEST(Table, AlignedColumnsHoldTheSameFigures) {
  std::vector<std::string_view> args{"table", "--mv",   "2700",     "--bc",   ".608",
                                     "--air", "asm",    "--weight", "140",    "--diameter",
                                     ".264",  "--zero", "200",      "--wind", "10"};
  Outcome table = run_spload(args);
  ASSERT_EQ(table.status, 0) << table.err;
  std::vector<std::string> text = lines(table.out);
  // Four lines on the load, air, sight and path, one line that is not compared, two of headings
  // and six rows make 13.
  ASSERT_EQ(text.size(), 13u) << table.out;
  // The SD here is the sectional density: 140 gr is 0.02 lb, and 0.02 / 0.264^2 = 0.287.
  EXPECT_EQ(text[0], "Load:  2700 ft/s, G1 BC 0.608, 140 gr, 0.264 in (SD 0.287)");
  EXPECT_TRUE(text[1].starts_with("Air:   59 F, 29.53 inHg, 78 % humidity: 0.07509 lb/ft^3"));
  EXPECT_EQ(text[2], "Sight: zero 200 yd, 1.5 in above the bore; cross wind 10 mph from the left");
  EXPECT_TRUE(text[3].starts_with("Path:  near zero ")) << text[3];
  EXPECT_EQ(text[5], " range  velocity  energy    time    path   drift");
  EXPECT_EQ(text[6], "    yd      ft/s   ft-lb       s      in      in");
  args.push_back("--csv");
  // Each aligned row, split at its spaces and joined with commas, must equal the CSV row. This
  // works only while no cell is empty, and so the load has a weight; i + 1 steps over the CSV's
  // column names.
  std::vector<std::string> csv = lines(run_spload(args).out);
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string& row = text[7 + i];
    // A row as wide as the heading shows that the columns line up.
    EXPECT_EQ(row.size(), text[5].size()) << row;
    std::string joined;
    std::istringstream cells(row);
    for (std::string cell; cells >> cell;) joined += (joined.empty() ? "" : ",") + cell;
    EXPECT_EQ(joined, csv[i + 1]);
  }
}

TEST(Table, SaysWhereTheBulletWentSubsonicAndWhereItWasGivenUp) {
  Outcome aligned =
      run_spload({"table", "--mv", "400", "--bc", ".05", "--to", "3000", "--step", "500"});
  ASSERT_EQ(aligned.status, 0);
  std::vector<std::string> text = lines(aligned.out);
  // The flight ends at 401 yd, before the first step of 500, so the table holds only the row for 0
  // yd. The two notes come last, the one on sound first.
  EXPECT_EQ(text.back(), "given up at 401 yd: the bullet is falling, not flying");
  EXPECT_EQ(text[text.size() - 2], "Slower than sound from the muzzle.");

  Outcome csv =
      run_spload({"table", "--mv", "400", "--bc", ".05", "--to", "3000", "--step", "500", "--csv"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(lines(csv.out).size(), 2u);  // the header and 0 yd
  // With --csv the same notes go to the error stream, which leaves the output to the data.
  EXPECT_EQ(csv.err,
            "spload: Slower than sound from the muzzle.\n"
            "spload: given up at 401 yd: the bullet is falling, not flying\n");

  // A slow bullet is mostly falling: the velocities shown are its total speed, and they
  // never rise; the table stops before they would.
  Outcome falling = run_spload({"table", "--mv", "200", "--bc", ".4", "--step", "20", "--csv"});
  EXPECT_EQ(falling.status, 0);
  std::vector<std::string> rows = lines(falling.out);
  ASSERT_GE(rows.size(), 4u);
  // A full table from 0 to 500 yd by 20 would have 27 lines with its column names, so fewer than
  // 10 shows that it stopped early.
  EXPECT_LT(rows.size(), 10u);
  // Starts at 2 because each row is compared with the one before it and row 0 holds the column
  // names.
  for (std::size_t i = 2; i < rows.size(); ++i) {
    // std::stoi starts after the first comma and stops at the next one, so it reads just the
    // velocity.
    EXPECT_LE(std::stoi(rows[i].substr(rows[i].find(',') + 1)),
              std::stoi(rows[i - 1].substr(rows[i - 1].find(',') + 1)))
        << rows[i];
  }
  EXPECT_NE(falling.err.find(": the bullet is falling, not flying\n"), std::string::npos);

  Outcome fast = run_spload({"table", "--mv", "1350", "--bc", ".2", "--csv"});
  EXPECT_NE(fast.err.find("spload: Slower than sound from "), std::string::npos) << fast.err;
}

TEST(Table, AnOutputThatCannotBeWrittenIsStatusOne) {
  std::ostringstream out, err;
  // With badbit set beforehand every write to this stream fails, while the error stream still
  // takes the message. run() is called directly because run_spload() makes its own streams.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(run({"table", "--mv", "2700", "--bc", ".5"}, out, err), 1);
  EXPECT_EQ(err.str(), "spload: cannot write to standard output\n");
}

// Whatever a command throws ends in one line and a status, never an abort: a record the
// catalog cannot hold, a library's refusal, something that is no exception at all.
TEST(Program, TheFunnelTurnsEveryExceptionIntoOneLineAndStatusOne) {
  struct Case {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    CommandResult (*run)(const Invocation&);
    std::string err;
  };
  // A RecordError is shown in its own words, another standard exception as an internal error with
  // its text, and a thrown int, which carries no text, as an internal error alone.
  const Case cases[] = {
      {"record",
       [](const Invocation&) -> CommandResult { throw RecordError("the name holds a tab"); },
       "spload: probe: the name holds a tab; nothing is written\n"},
      {"library",
       [](const Invocation&) -> CommandResult {
         throw std::invalid_argument("ranges must rise from 0");
       },
       "spload: probe: internal error: ranges must rise from 0; nothing is written\n"},
      {"other", [](const Invocation&) -> CommandResult { throw 7; },
       "spload: probe: internal error; nothing is written\n"},
  };
  for (const Case& c : cases) {
    // The probe is not in the list of commands; it goes straight to run_command(), so only the
    // handling of what it throws is tested.
    const Command probe{"probe", "", "", "", {}, c.run};
    std::ostringstream out, err;
    EXPECT_EQ(run_command(probe, {}, out, err), 1) << c.name;
    EXPECT_EQ(err.str(), c.err) << c.name;
    EXPECT_EQ(out.str(), "") << c.name;
  }
}

TEST(Program, TheBuiltProgramEndsWithTheseStatuses) {
  common::testing::TempDir dir;
  using common::testing::run_program;
  // Starts the real executable in an empty directory of its own, which shows that the status of
  // run() becomes the exit status of the process.
  EXPECT_EQ(run_program("spload", dir.path(), "", {"table", "--mv", "2700", "--bc", ".5"}).status,
            0);
  common::testing::ProgramResult bad = run_program("spload", dir.path(), "", {"table"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.output, "");
  // Neither the good run nor the bad one may leave a file behind.
  EXPECT_TRUE(dir.names().empty());
}

}  // namespace
}  // namespace spload
