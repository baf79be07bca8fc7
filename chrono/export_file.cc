/*
 * Turns the bytes of a chronograph export into an ExportFile, or throws an ExportError that names
 * the file and the line. read_export() splits the bytes into lines, asks the layout tests in a
 * fixed order, lets the matching reader fill the file and ends with settle(), which makes the
 * checks common to all layouts. One readers::Reading carries the lines, the file being filled and
 * the settings through these steps, and its helpers parse fields and raise the errors.
 * layout_of_head() puts the same layout tests to the first bytes of a file without reading shots.
 * The range check on speeds stands apart: read_export() does not call it.
 */
#include "chrono/export_file.h"

#include <cstdio>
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
    // Leaves the switch for the return below it, so every path returns a name. With no default
    // label, a compiler can warn when a new Format is not handled here.
    case Format::speed_list:
      break;
  }
  return "bare list";
}

// what() reads "f.csv:3: why", with the file name passed through shown(); file(), line() and why()
// give the parts as they were handed in.
ExportError::ExportError(const std::string& file, int line, const std::string& why)
    : std::runtime_error(shown(file) + ":" + std::to_string(line) + ": " + why),
      file_(file),
      line_(line),
      why_(why) {}

namespace readers {

// Does not return. The parsers below rely on that when they use *number straight after the check
// that calls it.
void Reading::fail(int line, const std::string& why) const {
  throw ExportError(file.name, line, why);
}

std::string quoted(std::string_view text) { return "\"" + shown(trimmed(text), 40) + "\""; }

// An empty field or "NaN" in any case means the device gave no value, which is no error; other
// text has to read as a number. The printed text and its count of decimals are kept beside the
// value.
std::optional<Printed> Reading::summary_value(const std::string& field, int line,
                                              std::string_view what) const {
  if (field.empty() || upper(field) == "NAN") return std::nullopt;
  std::optional<Decimal> number = read_decimal(field);
  if (!number) fail(line, "the " + std::string(what) + " " + quoted(field) + " does not read");
  return Printed{field, number->value(), line, number->decimals};
}

// There are three outcomes: no speed for an empty field, no speed for a zero, and an error for
// text that is not a number. Because a zero becomes "no speed", settle() can find lost shots by
// the missing value alone.
std::optional<Decimal> Reading::speed(const std::string& field, int line) const {
  if (field.empty()) return std::nullopt;
  std::optional<Decimal> number = read_decimal(field);
  if (!number) fail(line, "the speed " + quoted(field) + " does not read");
  if (number->units == 0) return std::nullopt;
  return number;
}

// There is no result for "absent" here: the caller gets a number or the read ends.
int Reading::whole(const std::string& field, int line, std::string_view what) const {
  std::optional<int> number = read_whole(field);
  if (!number) fail(line, "the " + std::string(what) + " " + quoted(field) + " does not read");
  return *number;
}

void Reading::count_shot(int line) {
  // Counts first and compares after, so shot 100000 still passes and shot 100001 stops the read.
  if (++shots > kMostShots) {
    fail(line, "shot " + std::to_string(shots) + ": more than " + std::to_string(kMostShots) +
                   " shots in one file; the read stops here");
  }
}

void Reading::cut_short(int line, const std::string& text) {
  warn(line, "cut short? " + text);
  // The flag lets a caller treat a cut file as an error without searching the warning's text.
  file.cut_short = true;
}

}  // namespace readers

// Both ends of the range belong to it. The two upper limits are the same speed (10000 ft/s is 3048
// m/s), while 30 m/s lies slightly below 100 ft/s, which is 30.48 m/s.
bool plausible_speed(const Decimal& speed, SpeedUnit unit) {
  const double value = speed.value();
  return unit == SpeedUnit::fps ? value >= kSlowestShotFps && value <= kFastestShotFps
                                : value >= kSlowestShotMps && value <= kFastestShotMps;
}

std::optional<std::string> implausible_speed(const ExportFile& file, const Shot& shot) {
  const std::string unit(unit_name(file.unit));
  // These limits are written out by hand and have to change together with the kSlowestShot and
  // kFastestShot constants.
  const std::string span = file.unit == SpeedUnit::fps ? "100 to 10000 ft/s" : "30 to 3048 m/s";
  auto said = [&](const Decimal& speed, const std::string& where) {
    return "the speed " + speed.text() + " " + unit + where + " of shot " +
           std::to_string(shot.number) + " is outside " + span;
  };
  // Only the first bad speed is reported, the muzzle speed before the downrange ones. A lost shot
  // has no muzzle speed to judge, but its downrange points are still looked at.
  if (shot.speed && !plausible_speed(*shot.speed, file.unit)) return said(*shot.speed, "");
  for (const DownrangeSpeed& point : shot.downrange) {
    if (plausible_speed(point.speed, file.unit)) continue;
    char distance[32];
    // %g prints 50 as "50" and 12.5 as "12.5", where std::to_string would give "50.000000".
    std::snprintf(distance, sizeof distance, "%g", point.distance);
    const std::string at =
        " at " + std::string(distance) +
        (file.distance_unit ? " " + std::string(distance_unit_name(*file.distance_unit))
                            : std::string());
    return said(point.speed, at);
  }
  return std::nullopt;
}

namespace {

constexpr const char* kKnownLayouts =
    "a Garmin Xero CSV from ShotView, a LabRadar SR#### Report.csv, a MagnetoSpeed V3 "
    "LOG.CSV, or a bare list of speeds from 100 to 6,000, one a line";

bool starts_labradar(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (trimmed(line.text).empty()) continue;
    // Only the first line that is not blank decides. rfind() with position 0 is a test for a
    // prefix, and since the line is not trimmed here, a space before "sep=" makes it fail.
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
  // Two passes: the first names the series and checks every shot row, the second drops series and
  // collects the rest. Names are settled first, so a series that is dropped later still uses up
  // its number: if the first of two series "1" has no speeds, the other stays "1#2".
  ExportFile& file = reading.file;
  std::map<std::string, int> seen;
  std::size_t shots = 0;
  for (Series& series : file.series) {
    // Counted under the name as read, before the suffix is added, so three series "1" become "1",
    // "1#2" and "1#3".
    int times = ++seen[series.name];
    if (times > 1) series.name += "#" + std::to_string(times);
    std::map<int, int> numbered;  // shot number: its first line
    for (const Shot& shot : series.shots) {
      // The count runs across all series of the file and does not start again with each one.
      if (++shots > kMostShots) {
        reading.fail(shot.line, "shot " + std::to_string(shots) + ": more than " +
                                    std::to_string(kMostShots) + " shots in one file");
      }
      // "27<NUL>05" read as 2705 would be a speed the device never measured.
      const std::size_t at = static_cast<std::size_t>(shot.line) - 1;
      if (at < reading.lines.size() && reading.lines[at].nul_inside) {
        reading.fail(shot.line, "a NUL byte between two characters of a field of the shot row");
      }
      auto [first, fresh] = numbered.emplace(shot.number, shot.line);
      if (!fresh) {
        reading.warn(shot.line, "series " + series.name + ": shot " + std::to_string(shot.number) +
                                    " twice, on lines " + std::to_string(first->second) + " and " +
                                    std::to_string(shot.line));
      }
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
    // Also true of a series without any shot rows, 0 being equal to 0, so that is dropped too.
    if (lost.size() == series.shots.size()) {
      reading.warn(series.line, "series " + series.name + " has no shot with a speed: left out");
      continue;
    }
    // The lost shots themselves stay in series.shots without a speed; one warning, placed at the
    // first of them, names them all.
    if (!lost.empty()) {
      reading.warn(first_lost_line, "series " + series.name + ": shot" +
                                        (lost.size() > 1 ? "s " : " ") + numbers(lost) +
                                        " lost (no speed or 0): left out");
    }
    // Has to come before the move below, which empties the series, and runs only for series that
    // are kept.
    for (Warning& warning : cross_check(file, series)) file.warnings.push_back(warning);
    kept.push_back(std::move(series));
  }
  file.series = std::move(kept);
  // Tested after the dropping, so a file whose every shot was lost is refused like one without
  // shots.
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
  int cut_at = 0;
  // binary_line and cut_at stay 0 when there is nothing to report; otherwise each holds the line
  // to name. A file that is cut at kMostLines is not refused here but after its reader has run.
  std::vector<Line> lines = split_lines(bytes, &binary_line, kMostLines, &cut_at);
  readers::Reading reading(lines, file, settings);
  if (binary_line != 0) reading.fail(binary_line, "not a text file (it holds control bytes)");
  // Starts as true, so a file that gives no lines at all counts as empty, just like one of blank
  // lines.
  bool empty = true;
  for (const Line& line : lines) empty = empty && trimmed(line.text).empty();
  if (empty) reading.fail(cut_at ? cut_at : 1, "an empty file: no shot in it");

  // Lines of NULs alone (a block a device or a disk left unwritten), each run in one
  // warning; a LabRadar report pads its header block with NULs of its own.
  const bool labradar = starts_labradar(lines) || readers::labradar_table(lines);
  // The scan starts at the report's shot table, which passes over the padding in the header block.
  // Without a table, or for another layout, it starts at the first line.
  const std::size_t padded = labradar ? readers::labradar_table(lines).value_or(0) : 0;
  for (std::size_t i = padded; i < lines.size(); ++i) {
    if (lines[i].nuls_only == 0) continue;
    std::size_t count = 0;
    const std::size_t first = i;
    for (; i < lines.size() && lines[i].nuls_only > 0; ++i) count += lines[i].nuls_only;
    --i;
    const std::string where = i == first ? "line " + std::to_string(lines[first].number)
                                         : "lines " + std::to_string(lines[first].number) + " to " +
                                               std::to_string(lines[i].number);
    reading.warn(lines[first].number, std::to_string(count) + " NUL byte" +
                                          (count == 1 ? "" : "s") + " skipped (" + where + ")");
  }

  // Both LabRadar layouts go to the same reader. The bare list is tried last, having no heading to
  // know it by; layout_of_head() has to follow the same order to give the same answer.
  if (labradar || readers::labradar_shots_header(lines)) {
    readers::read_labradar(reading);
  } else if (std::optional<std::size_t> header = readers::garmin_header(lines)) {
    readers::read_garmin(reading, *header);
  } else if (readers::magnetospeed_start(lines)) {
    readers::read_magnetospeed(reading);
  } else if (readers::is_speed_list(lines)) {
    readers::read_speed_list(reading);
    // A bare list states no unit, so the setting decides, and the unit counts as assumed unless
    // the caller says it was given.
    file.unit = settings.list_unit;
    file.unit_assumed = !settings.list_unit_given;
  } else {
    reading.fail(1, std::string("not a chronograph export of a known layout: ") + kKnownLayouts);
  }
  // Comes after the reader, so a fault it finds in the lines that were kept is reported first, and
  // before settle(), so a partly read file is never checked as if it were whole.
  if (cut_at != 0) {
    reading.fail(cut_at, "more than " + std::to_string(kMostLines) +
                             " lines: more than an export of " + std::to_string(kMostShots) +
                             " shots holds; the read stops here");
  }
  settle(reading);
  return file;
}

std::optional<Format> layout_of_head(std::string_view head) {
  int binary_line = 0;
  std::vector<Line> lines = split_lines(head, &binary_line);
  // The test for no lines also protects the pop_back() below, which is undefined on an empty
  // vector.
  if (binary_line != 0 || lines.empty()) return std::nullopt;
  if (readers::labradar_table(lines)) return Format::labradar;
  // Asked before the "sep=" test, so a per-shot export that begins with such a line is not taken
  // for a report.
  if (readers::labradar_shots_header(lines)) return Format::labradar_shots;
  // Recognises a report whose head ends before its shot table.
  if (starts_labradar(lines)) return Format::labradar;
  if (readers::garmin_header(lines)) return Format::garmin_xero;
  if (readers::magnetospeed_start(lines)) return Format::magnetospeed;
  // The head may end within a line: a list is judged by its whole lines.
  if (!head.ends_with('\n') && !head.ends_with('\r')) lines.pop_back();
  if (readers::is_speed_list(lines)) return Format::speed_list;
  return std::nullopt;
}

}  // namespace chrono
