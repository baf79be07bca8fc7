// LabRadar files. The report of a series, SR#### Report.csv: the device's file ("sep=;", a
// header block padded with NULs and blanks, a table of shots), the Android app's, and one
// re-saved by a spreadsheet with commas. And the 2023 app's per-shot export,
// seriesNShots.csv beside its report seriesN.csv: "sep=;", then one header line of quoted
// names ("ShotNumber";"SeriesName";"SeriesNumber";"Dx1".."Dx5";"V0";"Vx1".."Vx5";...) and
// one row a shot, speeds to full precision, no unit anywhere.
#include <string>

#include "chrono/readers.h"

namespace chrono::readers {

namespace {

// "Shot ID" has seven characters, so text[7] is the character after it, and the size is checked
// before that is read. read_report takes its delimiter from the same place.
bool is_table_header(std::string_view text) {
  return text.rfind("Shot ID", 0) == 0 && text.size() > 7 && (text[7] == ';' || text[7] == ',');
}

// The muzzle-velocity column: the second when it is V0 (names of the downrange columns can
// repeat, so no name map), else the first named V0.
std::optional<std::size_t> muzzle_column(const std::vector<std::string>& header) {
  // Matches "V0" and "V0.00" in either case, but not "V05", which has no dot after the zero.
  auto is_v0 = [](std::string_view name) {
    std::string up = upper(name);
    return up == "V0" || up.rfind("V0.", 0) == 0;
  };
  if (header.size() > 1 && is_v0(header[1])) return 1;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (is_v0(header[i])) return i;
  }
  return std::nullopt;
}

// A downrange column of a report, "V10" or "V10.00" after V0: its distance.
struct DownrangeColumn {
  // The index of the column in a row, with the distance its name states, in the file's distance
  // unit.
  std::size_t column;
  double distance;
};

// Looks to the right of the muzzle column and takes names that are a V followed by a number:
// "V10.00" gives 10. A repeated V0 reads as distance 0 and is passed over, as is a name whose rest
// is no number.
std::vector<DownrangeColumn> downrange_columns(const std::vector<std::string>& header,
                                               std::size_t muzzle) {
  std::vector<DownrangeColumn> columns;
  for (std::size_t i = muzzle + 1; i < header.size(); ++i) {
    const std::string& name = header[i];
    if (name.size() < 2 || (name[0] != 'V' && name[0] != 'v')) continue;
    std::optional<Decimal> distance = read_decimal(std::string_view(name).substr(1));
    if (!distance || distance->units == 0) continue;
    columns.push_back({i, distance->value()});
  }
  return columns;
}

// An unknown name gives no unit instead of an error. The velocity unit is treated more strictly,
// since the shot speeds mean nothing without it.
std::optional<DistanceUnit> distance_unit_named(std::string_view text) {
  std::string unit = upper(text);
  if (unit == "YD" || unit == "YDS" || unit == "YARDS") return DistanceUnit::yd;
  if (unit == "M" || unit == "METERS" || unit == "METRES") return DistanceUnit::m;
  return std::nullopt;
}

// Gives an empty field for an index past the end of the row. The result refers into fields or to
// the static string, so it must not outlive the row.
const std::string& field_at(const std::vector<std::string>& fields, std::size_t i) {
  static const std::string none;
  return i < fields.size() ? fields[i] : none;
}

// Rows of bare delimiters count as blank. Both readers test this before the number of fields, or
// an empty line would be taken for a row cut short.
bool blank_row(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (!field.empty()) return false;
  }
  return true;
}

constexpr const char* kLayoutsLookedFor =
    "a LabRadar file without its table of shots: neither a report's \"Shot ID\" line nor a "
    "per-shot export's \"ShotNumber\" header";

// Reads the labelled lines above the table first, then the shots, and adds exactly one series.
// table must be an index that is_table_header accepted, because the delimiter is read from that
// line.
void read_report(Reading& reading, std::size_t table) {
  ExportFile& file = reading.file;
  const std::vector<Line>& lines = reading.lines;
  const char delimiter = lines[table].text[7];

  Series series;
  // The name and line used when no "Series No" line has a value; the loop below replaces them.
  series.name = "1";
  series.line = lines[table].number;
  series.summary.sd_kind = DeviceSd::sample;
  bool unit_given = false;
  for (std::size_t i = 0; i < table; ++i) {
    std::vector<std::string> fields = split_fields(lines[i].text, delimiter);
    if (fields.size() < 2) continue;
    std::string label = upper(fields[0]);
    const std::string& value = fields[1];
    int line = lines[i].number;
    DeviceSummary& summary = series.summary;
    if (label == "DEVICE ID") {
      file.title = value;
    } else if (label == "SERIES NO") {
      // Going through a number drops leading zeros, so "0007" becomes "7". The per-shot export
      // names its series the same way, and units_from_report relies on the two matching. A value
      // that is no number is kept as written.
      std::optional<int> number = read_whole(value);
      if (number) {
        series.name = std::to_string(*number);
      } else if (!value.empty()) {
        series.name = value;
      }
      series.line = line;
    } else if (label == "TOTAL NUMBER OF SHOTS") {
      summary.shot_count = reading.whole(value, line, "number of shots");
      // The count keeps its own line number, so that a mismatch with the table can be reported
      // where the count stands.
      summary.shot_count_line = line;
    } else if (label == "UNITS VELOCITY") {
      std::string unit = upper(value);
      if (unit == "FPS" || unit == "FT/S") {
        file.unit = SpeedUnit::fps;
      } else if (unit == "M/S" || unit == "MPS") {
        file.unit = SpeedUnit::mps;
      } else {
        // A stated but unknown unit ends the read, where a missing one is assumed with a warning:
        // guessing against what the file says would give wrong speeds.
        reading.fail(line, "the velocity unit " + quoted(value) + " is neither fps nor m/s");
      }
      unit_given = true;
    } else if (label == "UNITS DISTANCES") {
      file.distance_unit = distance_unit_named(value);
    } else if (label == "STATS - AVERAGE") {
      summary.mean = reading.summary_value(value, line, "average");
    } else if (label == "STATS - HIGHEST") {
      summary.highest = reading.summary_value(value, line, "highest speed");
    } else if (label == "STATS - LOWEST") {
      summary.lowest = reading.summary_value(value, line, "lowest speed");
    } else if (label == "STATS - EXT. SPREAD") {
      summary.spread = reading.summary_value(value, line, "extreme spread");
    } else if (label == "STATS - STD. DEV") {
      summary.sd = reading.summary_value(value, line, "SD");
    }
  }
  if (!unit_given) {
    // The flag also matters to units_from_report, which passes over a report whose unit was
    // assumed. file.unit is not set here, so the message counts on its initial value being ft/s.
    file.unit_assumed = true;
    reading.warn(series.line, "no \"Units velocity\" line: ft/s assumed");
  }

  const std::vector<std::string> header = split_fields(lines[table].text, delimiter);
  std::optional<std::size_t> column = muzzle_column(header);
  // fail throws, so *column below is reached with a column found.
  if (!column) reading.fail(lines[table].number, "the table of shots has no V0 column");
  const std::vector<DownrangeColumn> downrange = downrange_columns(header, *column);
  for (std::size_t i = table + 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = split_fields(lines[i].text, delimiter);
    if (blank_row(fields)) continue;
    int line = lines[i].number;
    // Longer rows are accepted; a shorter one is left out even if its V0 field is there.
    if (fields.size() < header.size()) {
      // The end of a file cut in a row: its speeds may be cut too.
      reading.cut_short(line, "the row has " + std::to_string(fields.size()) + " of the header's " +
                                  std::to_string(header.size()) + " fields: left out");
      continue;
    }
    Shot shot;
    shot.line = line;
    shot.number = reading.whole(fields[0], line, "shot ID");
    shot.speed = reading.speed(field_at(fields, *column), line);
    // A downrange speed that does not read (a spreadsheet's own figures) is no point: the
    // file's shots are what they were without it.
    for (const DownrangeColumn& point : downrange) {
      std::optional<Decimal> speed = read_decimal(field_at(fields, point.column));
      // A speed of 0 means no reading at that distance, and would pull a velocity curve down if it
      // were kept as a point.
      if (speed && speed->units != 0) shot.downrange.push_back({point.distance, *speed});
    }
    reading.count_shot(line);
    series.shots.push_back(std::move(shot));
  }
  file.series.push_back(std::move(series));
}

// The folder part of a file's name, with its '/'.
std::string folder_of(const std::string& name) {
  // "a/b/x.csv" gives "a/b/"; a name without a slash gives the empty string, so folder plus base
  // is the full name in both cases.
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// The names the report of a per-shot export may have beside it: its own name without
// "Shots" ("series7Shots.csv" gives "series7.csv"), then "seriesN.csv" of each series.
std::vector<std::string> report_names(const ExportFile& file) {
  const std::string folder = folder_of(file.name);
  const std::string base = file.name.substr(folder.size());
  std::vector<std::string> names;
  const std::string up = upper(base);
  // The search runs on the upper-cased copy, but the index cuts the name as written. In
  // "series7Shots.csv" it is 7: the first seven characters are kept, and the rest resumes at 12,
  // on the dot. A file named just "Shots.csv" gives index 0 and is not used, as nothing would be
  // left before the dot.
  const std::size_t shots = up.rfind("SHOTS.");
  if (shots != std::string::npos && shots > 0) {
    names.push_back(folder + base.substr(0, shots) + base.substr(shots + 5));
  }
  for (const Series& series : file.series) {
    std::string name = folder + "series" + series.name + ".csv";
    bool seen = false;
    // The name from the file and the name from series 7 are often the same, and the report should
    // not be read twice.
    for (const std::string& other : names) seen = seen || other == name;
    if (!seen) names.push_back(name);
  }
  return names;
}

// The units of a per-shot export from the report of its series beside it: a LabRadar report
// that states its velocity unit, of one of the export's series when it names its series.
bool units_from_report(Reading& reading) {
  // Tries the names in order and takes the first report that fits, returning false when none does.
  // It needs the export's series to be filled in already, for the names and for the match. Nothing
  // in file is changed until a report has passed each check.
  ExportFile& file = reading.file;
  if (!reading.settings.read_beside) return false;
  for (const std::string& name : report_names(file)) {
    std::optional<std::string> bytes = reading.settings.read_beside(name);
    if (!bytes) continue;
    ExportFile report;
    try {
      // Called without this read's settings, so read_beside is not handed on to the report.
      report = read_export(*bytes, name);
    } catch (const ExportError&) {
      // A neighbouring file that cannot be read must not stop the export itself from being read.
      continue;
    }
    // Another per-shot export has no unit of its own, and an assumed unit is no evidence, so
    // neither may settle the question.
    if (report.format != Format::labradar || report.unit_assumed) continue;
    bool same_series = false;
    for (const Series& series : file.series) {
      same_series = same_series || series.name == report.series.front().name;
    }
    if (!same_series) continue;
    file.unit = report.unit;
    file.distance_unit = report.distance_unit;
    // Records which file the units came from, since the export itself does not state them.
    file.units_from = name;
    if (file.title.empty()) file.title = report.title;
    return true;
  }
  return false;
}

// Reads the rows first and looks for the units last, because the report is found by the series
// names in the rows. It replaces the format that read_labradar set.
void read_shots_export(Reading& reading, std::size_t header_at) {
  ExportFile& file = reading.file;
  const std::vector<Line>& lines = reading.lines;
  file.format = Format::labradar_shots;
  const int header_line = lines[header_at].number;
  const std::vector<std::string> header = split_fields(lines[header_at].text, ';');
  // Finds columns by name, whatever their order or letter case; the first of equal names wins.
  auto column = [&](std::string_view name) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (upper(header[i]) == upper(name)) return i;
    }
    return std::nullopt;
  };
  const std::optional<std::size_t> muzzle = column("V0");
  if (!muzzle) reading.fail(header_line, "the per-shot export has no \"V0\" column");
  const std::optional<std::size_t> series_column = column("SeriesNumber");
  struct Point {
    std::size_t distance;
    std::size_t speed;
  };
  std::vector<Point> points;
  // A distance and a speed are used as a pair, so a number k with one of its two columns missing
  // is skipped and the later pairs keep their partners.
  for (int k = 1; k <= 9; ++k) {
    std::optional<std::size_t> d = column("Dx" + std::to_string(k));
    std::optional<std::size_t> v = column("Vx" + std::to_string(k));
    if (d && v) points.push_back({*d, *v});
  }
  // Empty gives no number, but text that does not read ends the whole read. read_report is milder
  // with its downrange speeds, which it drops.
  auto fine = [&](const std::string& field, int line, std::string_view what) {
    std::optional<Decimal> number;
    if (!field.empty()) {
      number = read_fine_decimal(field);
      if (!number)
        reading.fail(line, "the " + std::string(what) + " " + quoted(field) + " does not read");
    }
    return number;
  };

  for (std::size_t i = header_at + 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = split_fields(lines[i].text, ';');
    if (blank_row(fields)) continue;
    const int line = lines[i].number;
    if (fields.size() < header.size()) {
      reading.cut_short(line, "the row has " + std::to_string(fields.size()) + " of the header's " +
                                  std::to_string(header.size()) + " fields: left out");
      continue;
    }
    std::string name = "1";
    if (series_column) {
      name = std::to_string(reading.whole(field_at(fields, *series_column), line, "series number"));
    }
    // A new series starts when the number differs from that of the row before: 7, 7, 8 gives two
    // series. This must come before the shot is added, because series.back() below is the one it
    // belongs to.
    if (file.series.empty() || file.series.back().name != name) {
      Series series;
      series.name = name;
      series.line = line;
      series.summary.sd_kind = DeviceSd::sample;
      file.series.push_back(std::move(series));
    }
    Shot shot;
    shot.line = line;
    shot.number = reading.whole(field_at(fields, 0), line, "shot number");
    shot.speed = fine(field_at(fields, *muzzle), line, "speed");
    // A zero is a lost shot, made the same as an empty field so that it is not averaged in as a
    // speed.
    if (shot.speed && shot.speed->units == 0) shot.speed.reset();
    for (const Point& point : points) {
      std::optional<Decimal> distance = fine(field_at(fields, point.distance), line, "distance");
      std::optional<Decimal> speed = fine(field_at(fields, point.speed), line, "speed");
      if (!distance || distance->units == 0 || !speed || speed->units == 0) continue;
      shot.downrange.push_back({distance->value(), *speed});
    }
    reading.count_shot(line);
    file.series.back().shots.push_back(std::move(shot));
  }
  // Also guards the code below: with at least one series, report_names returns at least one name
  // and front() is valid.
  if (file.series.empty()) reading.fail(header_line, "no shot in the per-shot export");
  if (!units_from_report(reading)) {
    file.unit_assumed = true;
    std::string beside = report_names(file).front();
    // Cuts the folder off, so the message shows the bare name to look for.
    beside = beside.substr(folder_of(beside).size());
    reading.warn(0, "no report " + quoted(beside) +
                        " beside it to give its units: ft/s assumed, the distances' unit "
                        "unknown");
  }
}

}  // namespace

// Gives the first match; the index is what read_report needs as table.
std::optional<std::size_t> labradar_table(const std::vector<Line>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (is_table_header(lines[i].text)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> labradar_shots_header(const std::vector<Line>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Splitting first lets a quoted name match, and asking for a second field keeps a lone word
    // from passing as a header.
    const std::vector<std::string> fields = split_fields(lines[i].text, ';');
    if (fields.size() > 1 && fields[0] == "ShotNumber") return i;
  }
  return std::nullopt;
}

// A report's table is looked for first. The two headers cannot be confused: "Shot ID" has a blank
// where "ShotNumber" goes on.
void read_labradar(Reading& reading) {
  const std::vector<Line>& lines = reading.lines;
  reading.file.format = Format::labradar;
  if (std::optional<std::size_t> table = labradar_table(lines)) {
    read_report(reading, *table);
  } else if (std::optional<std::size_t> header = labradar_shots_header(lines)) {
    read_shots_export(reading, *header);
  } else {
    reading.fail(lines.empty() ? 1 : lines[0].number, kLayoutsLookedFor);
  }
}

}  // namespace chrono::readers
