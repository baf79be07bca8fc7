/*
 * Turns chronograph files into statistics, as a text for the screen or as CSV. The run function
 * reads the files, picks the series and leaves out the excluded shots through shared helpers, then
 * has the whole output built as one string before anything is written. Warnings go to the error
 * stream and the figures to the output. Both layouts take their figures from the same statistics
 * call with the same decimals, so they agree digit for digit.
 */
#include "spload/chrono_command.h"

#include <sstream>
#include <string>
#include <vector>

#include "common/csv_writer.h"
#include "spload/chrono_options.h"
#include "spload/columns.h"
#include "spload/load_options.h"

namespace spload {
namespace {

const OptionSpec kOwn[] = {
    {"--csv", "", "CSV, one row a series, instead of the text"},
};

constexpr std::string_view kAbout =
    "Reads chronograph exports and prints, for each series, the shots used, the\n"
    "mean, the sample SD (n-1), the extreme spread, the lowest and the highest\n"
    "speed, all from the shot rows, and beside them the device's own summary as a\n"
    "cross-check (Garmin prints the population SD). The layout is told from the\n"
    "content: Garmin Xero CSVs of the ShotView app (iOS or Android, English or\n"
    "German, FPS or MPS), LabRadar SR#### Report.csv (the device's, the app's)\n"
    "and the 2023 app's per-shot seriesNShots.csv (its units from the seriesN.csv\n"
    "beside it, else ft/s), MagnetoSpeed V3 LOG.CSV (several series), and a bare\n"
    "list of speeds (ft/s unless --list-unit m/s). Lost shots (a speed of 0 or\n"
    "none) are left out with a warning; flagged shots (cold bore) count, as the\n"
    "device counts them.\n";

using chrono::Fixed;
using chrono::kMeanDecimals;
using chrono::kSdDecimals;
using chrono::kSpreadDecimals;

// A series of one shot has no SD and no spread. The empty text keeps its place: blank space in the
// aligned table, an empty field in the CSV.
std::string text_of(const std::optional<Fixed>& value) { return value ? value->text() : ""; }

std::string numbers(const std::vector<int>& list) {
  std::string text;
  for (int n : list) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// The file's heading: its name, layout and title.
std::string file_heading(const chrono::ExportFile& file) {
  std::string text = chrono::shown(file.name) + ": ";
  // A bare list has no title to show; its unit is shown instead, marked as assumed when it was not
  // given.
  if (file.format == chrono::Format::speed_list) {
    text += "bare list, " + std::string(chrono::unit_name(file.unit)) +
            (file.unit_assumed ? " assumed" : "");
  } else {
    text += std::string(chrono::format_name(file.format));
    if (!file.title.empty()) {
      // The quotes count toward the width, and the 2 in the test below is the ", " that would join
      // the title to the line.
      const std::string title = "\"" + chrono::shown(file.title) + "\"";
      // The title on a line of its own when the line would be wider than the screen.
      text += (text.size() + 2 + title.size() > kHeadingWidth ? ",\n  " : ", ") + title;
    }
  }
  return text + '\n';
}

// The device's own summary, as printed, in the file's unit.
std::string device_line(const chrono::ExportFile& file, const chrono::Series& series) {
  const chrono::DeviceSummary& s = series.summary;
  std::vector<std::string> parts;
  if (s.mean) {
    parts.push_back(
        "mean " + s.mean->text +
        (file.format == chrono::Format::magnetospeed ? " (cut to a whole number)" : ""));
  }
  if (s.sd) {
    // A kind other than population is labelled as a sample SD. The label tells the reader why the
    // device's figure can differ from the SD (n-1) above it.
    parts.push_back(
        "SD " + s.sd->text +
        (s.sd_kind == chrono::DeviceSd::population ? " (population, n)" : " (sample, n-1)"));
  }
  if (s.spread) parts.push_back("ES " + s.spread->text);
  if (s.lowest) parts.push_back("min " + s.lowest->text);
  if (s.highest) parts.push_back("max " + s.highest->text);
  // A file without a summary adds no line at all, not an empty heading.
  if (parts.empty()) return "";
  std::string text = "          the device:";
  // Counts the current line alone, from the 21 characters of the label. A Garmin summary adds 13
  // for " mean 2780.8,", 25 for the SD and 8 for " ES 33.6", 67 in all, and stays on one line; a
  // part that would pass 72 starts a new one, indented 21 so that it lines up with the first.
  std::size_t column = text.size();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string part = " " + parts[i] + (i + 1 < parts.size() ? "," : "");
    if (column + part.size() > 72) {
      text += "\n                     ";
      column = 21;
    }
    text += part;
    column += part.size();
  }
  return text + " " + std::string(chrono::unit_name(file.unit)) + '\n';
}

// Lists excluded shots, then lost ones, then flags shot by shot. The lost and flagged shots come
// from the whole series, not from what is left after exclusion, so a flagged shot is still noted
// when it is excluded.
std::string shot_notes(const chrono::ChosenSeries& one) {
  std::string text;
  if (!one.excluded.empty()) text += "          excluded: shots " + numbers(one.excluded) + '\n';
  std::vector<int> lost;
  for (const chrono::Shot& shot : one.series->shots) {
    if (!shot.speed) lost.push_back(shot.number);
  }
  if (!lost.empty()) text += "          lost (no speed): shots " + numbers(lost) + '\n';
  for (const chrono::Shot& shot : one.series->shots) {
    if (shot.flags.empty()) continue;
    text += "          shot " + std::to_string(shot.number) + ":";
    for (std::size_t i = 0; i < shot.flags.size(); ++i) {
      text += (i ? ", " : " ") + shot.flags[i];
    }
    text += '\n';
  }
  return text;
}

std::string aligned(const std::vector<chrono::ChosenSeries>& chosen, chrono::SpeedUnit unit) {
  std::string text;
  const chrono::ExportFile* file = nullptr;
  for (const chrono::ChosenSeries& one : chosen) {
    // Compares pointers, so a heading is printed when the file changes. This relies on the series
    // of one file standing next to each other in `chosen`.
    if (one.file != file) {
      file = one.file;
      text += (text.empty() ? "" : "\n") + file_heading(*file) +
              "  series  shots      mean  SD (n-1)      ES       min       max  " +
              std::string(chrono::unit_name(unit)) + '\n';
    }
    const chrono::Statistics stats = one.statistics(unit);
    // The widths 8, 7, 10, 10, 8, 10 and 10 are those of the column heads above; change both
    // together. These figures are in the unit asked for, while device_line keeps the file's own.
    text += pad(one.series->name, 8) + pad(std::to_string(stats.count()), 7) +
            pad(stats.mean(kMeanDecimals).text(), 10) + pad(text_of(stats.sd(kSdDecimals)), 10) +
            pad(text_of(stats.spread(kSpreadDecimals)), 8) +
            pad(stats.lowest(kSpreadDecimals).text(), 10) +
            pad(stats.highest(kSpreadDecimals).text(), 10) + '\n';
    text += device_line(*one.file, *one.series) + shot_notes(one);
  }
  return text;
}

std::string csv(const std::vector<chrono::ChosenSeries>& chosen, chrono::SpeedUnit unit) {
  const std::string u = unit == chrono::SpeedUnit::fps ? "_fps" : "_mps";
  std::string text;
  common::CsvWriter out(text);
  for (std::string_view head : {"file", "series", "shots"}) out.text(head);
  // The unit is part of the five measured columns' names, so a CSV cannot be misread once it is
  // apart from its command line.
  for (std::string_view head : {"mean", "sd", "es", "min", "max"}) out.text(std::string(head) + u);
  out.end_row();
  for (const chrono::ChosenSeries& one : chosen) {
    const chrono::Statistics stats = one.statistics(unit);
    // Control bytes of a name as \xNN, as everywhere a name reaches a terminal.
    out.text(chrono::shown(one.file->name));
    out.text(chrono::shown(one.series->name));
    out.number(static_cast<long>(stats.count()));
    out.number_text(stats.mean(kMeanDecimals).text());
    out.number_text(text_of(stats.sd(kSdDecimals)));
    out.number_text(text_of(stats.spread(kSpreadDecimals)));
    out.number_text(stats.lowest(kSpreadDecimals).text());
    out.number_text(stats.highest(kSpreadDecimals).text());
    out.end_row();
  }
  return text;
}

// A missing operand is a usage error, raised before any file is opened. Warnings leave the status
// at 0.
CommandResult run(const Invocation& call) {
  const std::vector<std::string_view>& operands = call.args.operands();
  if (operands.empty()) throw UsageError("no chronograph file given");
  const chrono::SpeedUnit unit = speed_unit(unit_system(call.args));
  const std::vector<chrono::ExportFile> files =
      read_chrono_files(std::vector<std::string>(operands.begin(), operands.end()), call.args);
  // Held back until the output is built: if a later step throws, the reader sees the error without
  // warnings about a result that never came.
  std::ostringstream warnings;
  const std::vector<chrono::ChosenSeries> chosen = chosen_series(files, call.args, &warnings);
  // Everything is worked out before the first byte is written.
  const std::string text = call.args.has("--csv") ? csv(chosen, unit) : aligned(chosen, unit);
  report_warnings(call.err, files);
  call.err << warnings.str();
  call.out << text;
  return 0;
}

}  // namespace

const Command& chrono_command() {
  // Static like the command, so both last to the end of the program and the returned reference
  // stays valid.
  static const std::span<const OptionSpec> groups[] = {chrono_choice_group(), units_option_group(),
                                                       kOwn};
  static const Command command{"chrono",
                               "FILE... [--series N] [--exclude N,N,...] [--csv]",
                               "the statistics of chronograph files, from their shot rows",
                               kAbout,
                               groups,
                               run};
  return command;
}

}  // namespace spload
