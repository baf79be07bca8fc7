#include "chrono/export_file.h"

#include <map>

#include "chrono/readers.h"
#include "chrono/statistics.h"

namespace chrono {

std::string_view unit_name(SpeedUnit unit) { return unit == SpeedUnit::fps ? "ft/s" : "m/s"; }

std::string_view distance_unit_name(DistanceUnit unit) {
  return unit == DistanceUnit::yd ? "yd" : "m";
}

std::string_view format_name(Format format) {
  switch (format) {
    case Format::garmin_xero:
      return "Garmin Xero (ShotView CSV)";
    case Format::labradar:
      return "LabRadar report";
    case Format::labradar_shots:
      return "LabRadar per-shot export";
    case Format::magnetospeed:
      return "MagnetoSpeed V3 log";
    case Format::speed_list:
      break;
  }
  return "bare list";
}

ExportError::ExportError(const std::string& file, int line, const std::string& why)
    : std::runtime_error(shown(file) + ":" + std::to_string(line) + ": " + why),
      file_(file),
      line_(line),
      why_(why) {}

namespace readers {

void Reading::fail(int line, const std::string& why) const {
  throw ExportError(file.name, line, why);
}

std::string quoted(std::string_view text) { return "\"" + shown(trimmed(text), 40) + "\""; }

std::optional<Printed> Reading::summary_value(const std::string& field, int line,
                                              std::string_view what) const {
  if (field.empty() || upper(field) == "NAN") return std::nullopt;
  std::optional<Decimal> number = read_decimal(field);
  if (!number) fail(line, "the " + std::string(what) + " " + quoted(field) + " does not read");
  return Printed{field, number->value(), line, number->decimals};
}

std::optional<Decimal> Reading::speed(const std::string& field, int line) const {
  if (field.empty()) return std::nullopt;
  std::optional<Decimal> number = read_decimal(field);
  if (!number) fail(line, "the speed " + quoted(field) + " does not read");
  if (number->units == 0) return std::nullopt;
  return number;
}

int Reading::whole(const std::string& field, int line, std::string_view what) const {
  std::optional<int> number = read_whole(field);
  if (!number) fail(line, "the " + std::string(what) + " " + quoted(field) + " does not read");
  return *number;
}

}  // namespace readers

namespace {

constexpr const char* kKnownLayouts =
    "a Garmin Xero CSV from ShotView, a LabRadar SR#### Report.csv, a MagnetoSpeed V3 "
    "LOG.CSV, or a bare list of speeds from 100 to 6,000, one a line";

bool starts_labradar(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (trimmed(line.text).empty()) continue;
    return line.text.rfind("sep=", 0) == 0;
  }
  return false;
}

std::string numbers(const std::vector<int>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    text += (i ? ", " : "") + std::to_string(list[i]);
  }
  return text;
}

// Names a series that repeats a number of the same file (MagnetoSpeed restarts its
// numbers after a reset) "N#2", "N#3"; warns of lost shots; leaves out a series without any
// speed; refuses a file without a shot.
void settle(readers::Reading& reading) {
  ExportFile& file = reading.file;
  std::map<std::string, int> seen;
  std::size_t shots = 0;
  for (Series& series : file.series) {
    int times = ++seen[series.name];
    if (times > 1) series.name += "#" + std::to_string(times);
    shots += series.shots.size();
    if (shots > kMostShots) {
      reading.fail(series.line, "more than " + std::to_string(kMostShots) + " shots");
    }
  }
  std::vector<Series> kept;
  for (Series& series : file.series) {
    std::vector<int> lost;
    int first_lost_line = 0;
    for (const Shot& shot : series.shots) {
      if (shot.speed) continue;
      if (lost.empty()) first_lost_line = shot.line;
      lost.push_back(shot.number);
    }
    if (lost.size() == series.shots.size()) {
      reading.warn(series.line, "series " + series.name + " has no shot with a speed: left out");
      continue;
    }
    if (!lost.empty()) {
      reading.warn(first_lost_line, "series " + series.name + ": shot" +
                                        (lost.size() > 1 ? "s " : " ") + numbers(lost) +
                                        " lost (no speed or 0): left out");
    }
    for (Warning& warning : cross_check(file, series)) file.warnings.push_back(warning);
    kept.push_back(std::move(series));
  }
  file.series = std::move(kept);
  if (file.series.empty()) {
    reading.fail(reading.lines.empty() ? 1 : reading.lines.front().number,
                 "no shot with a speed in the file");
  }
}

}  // namespace

ExportFile read_export(std::string_view bytes, const std::string& name,
                       const ReadSettings& settings) {
  ExportFile file;
  file.name = name;
  int binary_line = 0;
  std::vector<Line> lines = split_lines(bytes, &binary_line);
  readers::Reading reading(lines, file, settings);
  if (binary_line != 0) reading.fail(binary_line, "not a text file (it holds control bytes)");
  bool empty = true;
  for (const Line& line : lines) empty = empty && trimmed(line.text).empty();
  if (empty) reading.fail(1, "an empty file: no shot in it");

  if (starts_labradar(lines) || readers::labradar_table(lines) ||
      readers::labradar_shots_header(lines)) {
    readers::read_labradar(reading);
  } else if (std::optional<std::size_t> header = readers::garmin_header(lines)) {
    readers::read_garmin(reading, *header);
  } else if (readers::magnetospeed_start(lines)) {
    readers::read_magnetospeed(reading);
  } else if (readers::is_speed_list(lines)) {
    readers::read_speed_list(reading);
    file.unit = settings.list_unit;
    file.unit_assumed = !settings.list_unit_given;
  } else {
    reading.fail(1, std::string("not a chronograph export of a known layout: ") + kKnownLayouts);
  }
  settle(reading);
  return file;
}

}  // namespace chrono
