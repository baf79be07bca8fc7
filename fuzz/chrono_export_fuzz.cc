// Arbitrary bytes through the chronograph readers. A file is refused with a line inside it,
// or read into series that each hold a shot with a speed, whose statistics in either unit
// are finite, with the mean between the extremes; the choice of all series takes them all,
// or refuses a shot whose speed no chronograph measures.
#include <cmath>
#include <string>

#include "chrono/export_file.h"
#include "chrono/shot_choice.h"
#include "chrono/statistics.h"
#include "fuzz/fuzz_support.h"

namespace {

void check_statistics(const chrono::Statistics& stats) {
  double mean = stats.mean_value();
  fuzz::check(std::isfinite(mean) && std::isfinite(stats.sd_value()), "statistics not finite");
  fuzz::check(stats.lowest_value() <= mean + 1e-6 && mean <= stats.highest_value() + 1e-6,
              "a mean outside the extremes");
  fuzz::check(stats.sd_value() >= 0 && stats.population_sd_value() <= stats.sd_value() + 1e-9,
              "an SD below the population SD");
  fuzz::check(stats.mean(chrono::kMeanDecimals).value() >= 0, "a negative mean");
  if (stats.count() > 1) {
    fuzz::check(stats.sd(chrono::kSdDecimals).has_value() && stats.spread(1).has_value(),
                "no SD of two shots");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The whole input is the file, so that the samples start its corpus as they are; its length
  // chooses the unit of a bare list.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  chrono::ReadSettings settings;
  settings.list_unit = size % 2 ? chrono::SpeedUnit::mps : chrono::SpeedUnit::fps;
  std::size_t lines = 1;
  for (char c : bytes) lines += c == '\n' || c == '\r';
  chrono::ExportFile file;
  try {
    file = chrono::read_export(bytes, "fuzz.csv", settings);
  } catch (const chrono::ExportError& error) {
    fuzz::check(error.line() >= 1 && static_cast<std::size_t>(error.line()) <= lines,
                "an error outside the file", std::to_string(error.line()));
    return 0;
  }
  fuzz::check(!file.series.empty(), "a file read without a series");
  for (const chrono::Series& series : file.series) {
    std::vector<chrono::Decimal> speeds = chrono::speeds_of(series);
    fuzz::check(!speeds.empty(), "a series kept without a speed");
    check_statistics(chrono::Statistics(speeds, file.unit, chrono::SpeedUnit::fps));
    check_statistics(chrono::Statistics(speeds, file.unit, chrono::SpeedUnit::mps));
  }
  for (const chrono::Warning& warning : file.warnings) {
    fuzz::check(warning.line >= 0 && static_cast<std::size_t>(warning.line) <= lines,
                "a warning outside the file");
  }
  std::vector<chrono::ExportFile> files = {file};
  std::vector<std::string> warnings;
  chrono::ShotChoice any_speed;
  any_speed.check_speeds = false;
  fuzz::check(chrono::choose(files, any_speed, &warnings).size() == file.series.size(),
              "the choice of all series left some out");
  // Taken with their speeds checked: all of them, or a refusal naming a line of a shot whose
  // speed no chronograph measures.
  bool implausible = false;
  for (const chrono::Series& series : file.series) {
    for (const chrono::Shot& shot : series.shots) {
      implausible = implausible || chrono::implausible_speed(file, shot).has_value();
    }
  }
  try {
    chrono::choose(files, {}, &warnings);
    fuzz::check(!implausible, "a shot no chronograph measures was taken");
  } catch (const chrono::ExportError& error) {
    fuzz::check(implausible, "a refusal without an implausible shot", error.what());
    fuzz::check(error.line() >= 1 && static_cast<std::size_t>(error.line()) <= lines,
                "a refusal outside the file", std::to_string(error.line()));
  }
  return 0;
}
