/*
 * Runs one subcommand from its parsed arguments to a printed table. A setup read from the
 * arguments is flown once; the flight becomes lines, the lines become columns, and these are
 * written as CSV or as aligned text under a heading. The table goes to the call's out stream,
 * while remarks on the chronograph go to err. Errors are thrown through to run_command, which
 * picks the message and the exit status.
 */
#include "spload/table_command.h"

#include <string>

#include "spload/chrono_options.h"
#include "spload/path_spread.h"
#include "spload/record_load.h"
#include "spload/shot_options.h"
#include "spload/shot_table.h"

namespace spload {
namespace {

// Read twice in run: once to skip the sighting that CSV has no place for, and once to choose the
// output form.
const OptionSpec kOwn[] = {
    {"--csv", "", "CSV instead of aligned columns"},
};

// table_command appends kRecordAbout directly, so the last line here needs its own newline.
constexpr std::string_view kAbout =
    "Prints the downrange table of one load, from its muzzle velocity and ballistic\n"
    "coefficient: velocity, energy and time of flight at each range and, with\n"
    "--zero or --sight-in, the path above (+) or below (-) the line of sight, with\n"
    "the near and far zero and the highest point; with --wind or --twist, the drift\n"
    "(+ to the right); with --angles and --click, the same as angles and as scope\n"
    "clicks to dial (+ up, + right). Point-mass model, G1, G7 or a drag curve of\n"
    "your own; air from temperature, station pressure and humidity; ranges along\n"
    "the line of sight. Plain numbers are in inch, grain, ft/s, yd, F, inHg, mph\n"
    "and per cent (mm, g, m/s, m, C, hPa, km/h with --units metric); a unit may\n"
    "follow the number, a blank between allowed (9.7g, 823 m/s, 300m, 15C,\n"
    "1013hPa, 16km/h). A range in metres is used exactly.\n"
    "--chrono FILE takes the mean of a chronograph series for --mv; with a zero,\n"
    "its SD (or --mv-sd) adds path_low and path_high: the paths at mean - SD and\n"
    "mean + SD with the bore of the mean, between which two shots in three fall.\n";

// The flight, columns and notes are all worked out before the first write to out, so a refusal up
// to that point leaves standard output empty.
CommandResult run(const Invocation& call) {
  call.args.no_operands();
  const Setup setup = read_setup(call.args);
  // The sighting of the heading from the same flight (the CSV has no heading).
  const bool heading = !call.args.has("--csv") && setup.shot.path();
  // Without a heading the sighting stays empty, and the pointer passed to shot_heading below is
  // null. The flight is a reference into this object, not a copy.
  const ballistics::SightedTrajectory sighted =
      heading ? fly_sighted(setup) : ballistics::SightedTrajectory{fly(setup), {}};
  const ballistics::Trajectory& flight = sighted.trajectory;
  std::vector<ShotLine> lines = shot_lines(setup, flight);
  const std::optional<double> sd = spread_sd(call.args, setup);
  // The spread has to be in the lines before shot_columns reads them; the flag in ShotTable tells
  // it that an SD was found.
  if (sd) add_spread(path_spread(setup, flight, *sd), lines);
  const std::vector<ShotColumn> columns =
      shot_columns(ShotTable{&setup, sd.has_value()}, lines, kCsvPrinter);
  report_chrono(call.err, setup.load);
  const std::string after = shot_notes(setup, flight);
  if (call.args.has("--csv")) {
    call.out << columns_csv(columns);
    // The notes go beside the CSV, one line each.
    for (std::size_t start = 0; start < after.size();) {
      std::size_t end = after.find('\n', start);
      report(call.err, std::string_view(after).substr(start, end - start));
      start = end + 1;
    }
  } else {
    // The extra newline sets the notes apart from the table, and is left out when there are none.
    call.out << shot_heading(setup, heading ? &sighted.sighting : nullptr)
             << columns_aligned(columns) << (after.empty() ? "" : "\n" + after);
  }
  // A failed write is not looked for here: run_command flushes out and turns a failure into its
  // error status.
  return 0;
}

}  // namespace

const Command& table_command() {
  // Built on the first call and kept for the whole run, so the command returned by reference can
  // go on referring to the groups and the text.
  static const std::span<const OptionSpec> groups[] = {load_option_group(),   record_option_group(),
                                                       chrono_load_group(),   units_option_group(),
                                                       powder_option_group(), air_option_group(),
                                                       range_option_group(),  shot_option_group(),
                                                       sight_option_group(),  kOwn};
  static const std::string about = std::string(kAbout) + std::string(kRecordAbout);
  // The newline in the synopsis parts two forms: a usage error shows the first one, --help shows
  // both.
  static const Command command{
      "table",
      "--mv V --bc BC [options]\n--from FILE (--record N | --name TEXT) [options]",
      "the downrange table of one load",
      about,
      groups,
      run};
  return command;
}

}  // namespace spload
