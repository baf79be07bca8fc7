/*
 * Answers one subcommand with the maximum point-blank range of a load. The run function turns away
 * options that make no sense here, reads the setup, takes the vital zone and hands both to
 * point_blank_range(); the figures then go out as CSV or as a heading and text. mpbr_command()
 * ties that function to its help and option groups.
 */
#include "spload/mpbr_command.h"

#include <cmath>
#include <string>

#include "spload/chrono_options.h"
#include "spload/columns.h"
#include "spload/point_blank.h"
#include "spload/record_load.h"
#include "spload/shot_options.h"

namespace spload {
namespace {

const OptionSpec kOwn[] = {
    {"--csv", "", "CSV instead of text"},
};

// What the point-blank range is for: level ground, no wind, no zero of its own.
constexpr std::string_view kRefused[] = {"--wind",     "--wind-from", "--slope", "--zero",
                                         "--sight-in", "--angles",    "--click"};

constexpr std::string_view kAbout =
    "Prints the maximum point-blank range of one load: the zero at which the path\n"
    "rises no more than half the vital zone above the line of sight and so stays\n"
    "within it (no more than D/2 high or low) out to the longest range, on level\n"
    "ground and without wind. Also the near zero, where the path first rises through\n"
    "the line of sight, and the highest point. Solved on a continuous range; ranges\n"
    "are shown in whole yd (m) and heights in 0.01 in (0.1 cm). The load and air\n"
    "options are those of 'spload table'.\n";

CommandResult run(const Invocation& call) {
  call.args.no_operands();
  // Checked before the setup is read, so this refusal is the one shown even when the load's
  // options are wrong too.
  if (call.args.has("--mv-sd")) {
    throw UsageError("--mv-sd", "not with mpbr: its path is that of the mean velocity");
  }
  // The first option in the order of kRefused is the one named, not the first one typed: with
  // "--click" before "--wind" the message is about --wind.
  for (std::string_view option : kRefused) {
    if (call.args.has(option)) {
      throw UsageError(option,
                       "not with mpbr: the point-blank range is for level ground, no wind "
                       "and its own zero");
    }
  }
  const Setup setup = read_setup(call.args);
  report_chrono(call.err, setup.load);
  std::optional<double> vital = quantity_option(call.args, "--vital", kPathLength);
  // An option group only makes an option known, so a missing --vital has to be caught here, after
  // any complaint read_setup() has about the load.
  if (!vital) throw UsageError::missing("--vital", "vital zone");
  const PointBlankRange pbr = point_blank_range(setup, *vital);
  // The CSV goes without the shot heading, so that its first line is the column names.
  call.out << (call.args.has("--csv") ? point_blank_csv(setup, pbr)
                                      : shot_heading(setup) + point_blank_text(setup, pbr));
  return 0;
}

}  // namespace

const Command& mpbr_command() {
  // The groups, the help text and the Command are built on the first call and live until the
  // program ends, so the reference returned stays good.
  static const std::span<const OptionSpec> groups[] = {load_option_group(),   record_option_group(),
                                                       chrono_load_group(),   units_option_group(),
                                                       powder_option_group(), air_option_group(),
                                                       shot_option_group(),   sight_option_group(),
                                                       vital_option_group(),  kOwn};
  static const std::string about = std::string(kAbout) + std::string(kRecordAbout);
  static const Command command{"mpbr",
                               "--mv V --bc BC --vital D [options]\n"
                               "--from FILE (--record N | --name TEXT) --vital D [options]",
                               "the maximum point-blank range of one load",
                               about,
                               groups,
                               run};
  return command;
}

}  // namespace spload
