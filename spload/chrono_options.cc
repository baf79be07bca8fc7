/*
 * Turns the command line's chronograph options into chosen shots and the figures drawn from them.
 * Files are read into exports first, then the series and shot choice is applied to them, and a
 * single chosen series is kept as a ChronoVelocity whose text and SD are computed on demand from
 * its stored speeds. Exceptions of the chrono readers are caught here and rethrown as UsageError
 * or DataFileError. Warnings are collected on the way and written by separate calls, so a caller
 * decides when they appear.
 */
#include "spload/chrono_options.h"

#include <cmath>

#include "spload/columns.h"
#include "spload/command.h"
#include "spload/data_file.h"
#include "spload/load_options.h"
#include "spload/measured_bc.h"

namespace spload {

namespace {

// The largest SD of a muzzle velocity taken (ft/s): anything above is a typing error.
constexpr double kLargestMvSd = 500;

}  // namespace

std::span<const OptionSpec> chrono_choice_group() {
  // Static because the returned span only points at the rows: a local array would be gone when the
  // caller reads it.
  static const OptionSpec rows[] = {
      {"--series", "N", kSeriesHelp},
      {"--exclude", "N,N,...", kExcludeHelp},
      {"--list-unit", "ft/s|m/s", kListUnitHelp},
  };
  return rows;
}

std::span<const OptionSpec> chrono_load_group() {
  static const OptionSpec rows[] = {
      {"--chrono", "FILE", "a chronograph export: the mean of a series for --mv"},
      {"--series", "N", kSeriesHelp},
      {"--exclude", "N,N,...", kExcludeHelp},
      {"--list-unit", "ft/s|m/s", kListUnitHelp},
      {"--mv-sd", "S",
       "SD of the muzzle velocity, for the path spread (that of the series with --chrono)"},
      {"--bc-from", "FILE[:N]",
       "the mean BC that series N of a radar's file gives (spload bc), for --bc"},
      {"--distance-unit", "yd|m", "the unit of that file's distances, where it does not say"},
  };
  return rows;
}

std::vector<chrono::ExportFile> read_chrono_files(const std::vector<std::string>& names,
                                                  const Arguments& args) {
  chrono::ReadSettings settings;
  // Both spellings of each unit are taken, "ft/s" or "fps" and "m/s" or "mps"; any other word is
  // refused before a file is opened.
  if (std::optional<std::string_view> unit = args.value("--list-unit")) {
    if (*unit == "ft/s" || *unit == "fps") {
      settings.list_unit = chrono::SpeedUnit::fps;
    } else if (*unit == "m/s" || *unit == "mps") {
      settings.list_unit = chrono::SpeedUnit::mps;
    } else {
      throw UsageError("--list-unit", quoted(*unit) + " is not ft/s or m/s");
    }
    // Tells a unit the user gave from the default one, which settings.list_unit alone cannot show
    // when the two are equal.
    settings.list_unit_given = true;
  }
  // The report beside a per-shot export, read as any data file; one that is not there or
  // cannot be read is none (the export's units are then assumed, with a warning).
  settings.read_beside = [](const std::string& name) -> std::optional<std::string> {
    try {
      return read_data_file(name);
    } catch (const DataFileError&) {
      return std::nullopt;
    }
  };
  std::vector<chrono::ExportFile> files;
  for (const std::string& name : names) {
    // Outside the try, since this call raises DataFileError by itself; only the export reader's
    // own error needs translating. The first file that fails ends the whole read, and otherwise
    // the results stand in the order of the names.
    const std::string bytes = read_data_file(name);
    try {
      files.push_back(chrono::read_export(bytes, name, settings));
    } catch (const chrono::ExportError& e) {
      throw DataFileError(e.what());
    }
  }
  return files;
}

chrono::ShotChoice read_shot_choice(const Arguments& args) {
  chrono::ShotChoice choice;
  // An option not given leaves its field at the default. The series stays as text here, and is
  // matched against the files only when the choice is applied.
  if (std::optional<std::string_view> series = args.value("--series")) {
    if (series->empty()) throw UsageError("--series", "names no series");
    choice.series = std::string(*series);
  }
  if (std::optional<std::string_view> shots = args.value("--exclude")) {
    try {
      choice.exclude = chrono::read_shot_list(*shots);
    } catch (const chrono::ChoiceError& e) {
      throw UsageError(std::string(e.what()));
    }
  }
  return choice;
}

std::vector<chrono::ChosenSeries> chosen_series(const std::vector<chrono::ExportFile>& files,
                                                const Arguments& args, std::ostream* err) {
  std::vector<std::string> warnings;
  std::vector<chrono::ChosenSeries> chosen;
  try {
    chosen = chrono::choose(files, read_shot_choice(args), &warnings);
  } catch (const chrono::ChoiceError& e) {
    throw UsageError(std::string(e.what()));
  } catch (const chrono::ExportError& e) {
    throw DataFileError(e.what());
  }
  // Reached only when the choice succeeded, so a refused choice shows its error without warnings
  // before it. A null `err` drops the warnings.
  if (err) {
    for (const std::string& warning : warnings) report(*err, warning);
  }
  return chosen;
}

chrono::SpeedUnit speed_unit(UnitSystem system) {
  return system == UnitSystem::metric ? chrono::SpeedUnit::mps : chrono::SpeedUnit::fps;
}

void report_warnings(std::ostream& err, const std::vector<chrono::ExportFile>& files) {
  for (const chrono::ExportFile& file : files) {
    for (const chrono::Warning& warning : file.warnings) {
      report(err, chrono::warning_text(file, warning));
    }
  }
}

std::string ChronoVelocity::summary(chrono::SpeedUnit unit) const {
  // The figures are computed from the shots in the unit asked for, not converted from rounded
  // ones.
  const chrono::Statistics stats = statistics(unit);
  std::string figures = std::to_string(stats.count()) + (stats.count() == 1 ? " shot" : " shots") +
                        ", mean " + stats.mean(chrono::kMeanDecimals).text() + " " +
                        std::string(chrono::unit_name(unit));
  // Without an SD, as for a single shot, the text ends after the mean; the spread is dereferenced
  // only where an SD exists.
  if (std::optional<chrono::Fixed> sd = stats.sd(chrono::kSdDecimals)) {
    figures += ", SD " + sd->text() + ", ES " + stats.spread(chrono::kSpreadDecimals)->text();
  }
  return chrono::shown(file.name) + " series " + series + ": " + figures;
}

std::string ChronoVelocity::heading_line(chrono::SpeedUnit unit) const {
  const std::string line = "Chrono: " + summary(unit);
  if (line.size() <= kHeadingWidth) return line + '\n';
  // The file's name and the figures on lines of their own.
  const std::string text = summary(unit);
  // The search starts past the file name and the 8 characters of " series ", so a ": " inside the
  // name is not taken for the cut. For "a.csv series 7: 10 shots" it starts at 13 and finds 14:
  // the first line keeps the colon, and the second drops the space and is indented 8 to stand
  // under the text after "Chrono: ".
  const std::size_t cut = text.find(": ", chrono::shown(file.name).size() + 8);
  return "Chrono: " + text.substr(0, cut + 1) + "\n        " + text.substr(cut + 2) + '\n';
}

std::shared_ptr<const ChronoVelocity> read_chrono_velocity(const Arguments& args) {
  std::optional<std::string_view> name = args.value("--chrono");
  if (!name) {
    // Without --chrono they choose the series of --bc-from.
    for (std::string_view option : {"--series", "--exclude", "--list-unit"}) {
      // For example, --series 2 passes with --bc-from and is refused without it.
      if (args.has(option) && !args.has("--bc-from")) {
        throw UsageError(option, "needs --chrono FILE (or --bc-from FILE)");
      }
    }
    if (args.has("--distance-unit") && !args.has("--bc-from")) {
      throw UsageError("--distance-unit", "needs --bc-from FILE");
    }
    // Null stands for "no --chrono"; read_mv_sd and report_chrono both test for it.
    return nullptr;
  }
  // The conflicts are checked before the file is read, so they are reported even if the file is
  // unreadable.
  if (args.has("--mv")) {
    throw UsageError("--chrono", "not together with --mv: the chronograph's mean is the --mv");
  }
  if (args.has("--mv-sd")) {
    throw UsageError("--mv-sd", "not together with --chrono: the SD is that of its series");
  }
  auto velocity = std::make_shared<ChronoVelocity>();
  std::vector<chrono::ExportFile> files = read_chrono_files({std::string(*name)}, args);
  std::vector<std::string> warnings;
  chrono::ChosenSeries one;
  try {
    one = chrono::choose_one(files, read_shot_choice(args), &warnings);
  } catch (const chrono::ChoiceError& e) {
    throw UsageError("--chrono", e.what());
  } catch (const chrono::ExportError& e) {
    throw DataFileError(e.what());
  }
  // The name, speeds and warnings are copied out before the file is moved into the result; moving
  // it earlier would leave files.front() emptied while it is still being read.
  velocity->series = one.series->name;
  velocity->speeds = one.speeds;
  for (const chrono::Warning& warning : files.front().warnings) {
    velocity->warnings.push_back(chrono::warning_text(files.front(), warning));
  }
  for (const std::string& warning : warnings) velocity->warnings.push_back(warning);
  velocity->file = std::move(files.front());
  return velocity;
}

std::optional<double> read_mv_sd(const Arguments& args, const ChronoVelocity* chrono, bool needed) {
  if (chrono) {
    // Always in ft/s, whatever unit the file uses, to agree with the unit in which --mv-sd is
    // checked below.
    const chrono::Statistics stats = chrono->statistics(chrono::SpeedUnit::fps);
    if (stats.count() < 2) {
      // A caller that can do without the SD gets the same empty result as when no SD was given at
      // all.
      if (!needed) return std::nullopt;
      throw DataFileError(chrono::shown(chrono->file.name) + " series " + chrono->series +
                          " has one shot: the path spread needs its SD");
    }
    return stats.sd_value();
  }
  std::optional<double> sd = quantity_option(args, "--mv-sd", kVelocity);
  if (!sd) return std::nullopt;
  // Written as a negation so that a NaN, which compares false with everything, would be refused as
  // well as zero and negatives. The upper limit itself is accepted: 500 passes, 500.1 does not.
  if (!(*sd > 0)) throw UsageError("--mv-sd", "the SD must be above 0");
  if (*sd > kLargestMvSd) {
    throw UsageError("--mv-sd", "above " + brief(kLargestMvSd, 0) + " ft/s, beyond any load");
  }
  return sd;
}

void report_chrono(std::ostream& err, const ChronoVelocity* chrono) {
  if (!chrono) return;
  for (const std::string& warning : chrono->warnings) report(err, warning);
}

void report_chrono(std::ostream& err, const LoadOptions& load) {
  report_chrono(err, load.chrono.get());
  // Tested apart from --chrono, so the warnings of the measured BC are written even when no
  // chronograph file was given.
  if (!load.measured) return;
  for (const std::string& warning : load.measured->warnings) report(err, warning);
}

}  // namespace spload
