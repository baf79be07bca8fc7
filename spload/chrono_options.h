#ifndef SPLOAD_CHRONO_OPTIONS_H_
#define SPLOAD_CHRONO_OPTIONS_H_

// Chronograph files on the command line: the files of `spload chrono` and `spload ladder`,
// and --chrono FILE in place of --mv for every command that computes a load. The choice of
// series and shots (--series, --exclude), the unit of a bare list (--list-unit), and the
// readers' faults as the program's: a file that does not read is a file problem (status 1),
// a choice that does not fit the files a bad argument (status 2).

#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "chrono/export_file.h"
#include "chrono/shot_choice.h"
#include "chrono/statistics.h"
#include "spload/arguments.h"
#include "spload/quantity_words.h"

namespace spload {

/// The help of the choice options, one line each, for every group that holds them.
inline constexpr std::string_view kSeriesHelp = "the series to use (FILE:N among several files)";
inline constexpr std::string_view kExcludeHelp =
    "shots left out, as the device numbers them; SERIES/N for one of several series";
inline constexpr std::string_view kListUnitHelp = "the unit of a bare list of speeds (ft/s)";

/// --series, --exclude, --list-unit, for the commands that read chronograph files.
std::span<const OptionSpec> chrono_choice_group();

/// --chrono, with --series, --exclude and --list-unit, and --mv-sd: for the commands that
/// compute a load (read_load reads them). A group of its own, so that import's columns,
/// which are the rows of the load and air groups, never name a file to read.
std::span<const OptionSpec> chrono_load_group();

/// The chronograph files named, read whole: a file that cannot be read or is no export
/// raises DataFileError "FILE:LINE: why".
std::vector<chrono::ExportFile> read_chrono_files(const std::vector<std::string>& names,
                                                  const Arguments& args);

/// --series and --exclude as given.
chrono::ShotChoice read_shot_choice(const Arguments& args);

/// The series the choice takes; a choice that does not fit raises UsageError naming the
/// option. Warnings (a series of one shot) go to `err`.
std::vector<chrono::ChosenSeries> chosen_series(const std::vector<chrono::ExportFile>& files,
                                                const Arguments& args, std::ostream* err);

/// The unit speeds are printed in: m/s with --units metric.
chrono::SpeedUnit speed_unit(UnitSystem system);

/// Writes the files' warnings to `err`, one line each, "spload: " before them.
void report_warnings(std::ostream& err, const std::vector<chrono::ExportFile>& files);

/// The widest line of a heading.
inline constexpr std::size_t kHeadingWidth = 79;

/// The muzzle velocity of --chrono FILE: the mean of the one series chosen.
struct ChronoVelocity {
  chrono::ExportFile file;
  std::string series;
  std::vector<chrono::Decimal> speeds;
  std::vector<std::string> warnings;  // as printed, the file's and the choice's

  chrono::Statistics statistics(chrono::SpeedUnit unit) const {
    return chrono::Statistics(speeds, file.unit, unit);
  }
  /// "FILE series 7: 10 shots, mean 2753.40 ft/s, SD 10.416, ES 31.0".
  std::string summary(chrono::SpeedUnit unit) const;
  /// The heading line of a table or card, "Chrono: " and the summary, ended; the figures on
  /// a line of their own when the whole is wider than kHeadingWidth.
  std::string heading_line(chrono::SpeedUnit unit) const;
};

/// --chrono FILE with --series, --exclude and --list-unit: the chosen series' shots, or
/// nothing without --chrono. --chrono with --mv or --mv-sd, or the choice options without
/// --chrono, raise UsageError naming them; a file problem raises DataFileError.
std::shared_ptr<const ChronoVelocity> read_chrono_velocity(const Arguments& args);

/// The SD of the muzzle velocity (ft/s): --mv-sd, or the SD of --chrono's series; nothing
/// without either. A series of one shot has none: `needed` then raises DataFileError
/// naming it. An --mv-sd not above 0 or beyond any chronograph raises UsageError.
std::optional<double> read_mv_sd(const Arguments& args, const ChronoVelocity* chrono, bool needed);

/// Writes the warnings of --chrono's file to `err`.
void report_chrono(std::ostream& err, const ChronoVelocity* chrono);

struct LoadOptions;

/// The same, and those of --bc-from's file and fit.
void report_chrono(std::ostream& err, const LoadOptions& load);

}  // namespace spload

#endif  // SPLOAD_CHRONO_OPTIONS_H_
