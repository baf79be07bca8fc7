// LabRadar reports, SR#### Report.csv: the device's file ("sep=;", a header block padded
// with NULs and blanks, a table of shots), the Android app's, and one re-saved by a
// spreadsheet with commas.
#include <string>

#include "chrono/readers.h"

namespace chrono::readers {

namespace {

// The length check comes before text[7] is read, so a bare "Shot ID" line with nothing after it is
// not a table header. The character at index 7, just past the seven letters of the label, is the
// one read_labradar later takes as the delimiter.
bool is_table_header(std::string_view text) {
  return text.rfind("Shot ID", 0) == 0 && text.size() > 7 && (text[7] == ';' || text[7] == ',');
}

// The muzzle-velocity column: the second when it is V0 (names of the downrange columns can
// repeat, so no name map), else the first named V0.
std::optional<std::size_t> muzzle_column(const std::vector<std::string>& header) {
  // The name must be V0 alone or V0 followed by a dot, in either case, so "V01" does not match.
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

}  // namespace

std::optional<std::size_t> labradar_table(const std::vector<Line>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (is_table_header(lines[i].text)) return i;
  }
  return std::nullopt;
}

void read_labradar(Reading& reading) {
  ExportFile& file = reading.file;
  const std::vector<Line>& lines = reading.lines;
  file.format = Format::labradar;
  // The table is looked for first because its header line tells which delimiter splits the header
  // block above it.
  std::optional<std::size_t> table = labradar_table(lines);
  if (!table) {
    reading.fail(lines.empty() ? 1 : lines[0].number,
                 "a LabRadar report without its table of shots (no \"Shot ID\" line)");
  }
  const char delimiter = lines[*table].text[7];

  Series series;
  series.name = "1";
  series.line = lines[*table].number;
  series.summary.sd_kind = DeviceSd::sample;
  bool unit_given = false;
  // Only lines above the table are read as label and value. Unknown labels are passed over, and a
  // label that appears twice keeps its later value.
  for (std::size_t i = 0; i < *table; ++i) {
    std::vector<std::string> fields = split_fields(lines[i].text, delimiter);
    if (fields.size() < 2) continue;
    std::string label = upper(fields[0]);
    const std::string& value = fields[1];
    int line = lines[i].number;
    DeviceSummary& summary = series.summary;
    if (label == "DEVICE ID") {
      file.title = value;
    } else if (label == "SERIES NO") {
      // read_whole is used here instead of reading.whole because a name that is no number is no
      // failure: "0007" becomes "7", other text is kept as it stands, and an empty value leaves
      // the name "1".
      std::optional<int> number = read_whole(value);
      if (number) {
        series.name = std::to_string(*number);
      } else if (!value.empty()) {
        series.name = value;
      }
      // From here on the series is reported at this line instead of at the table header.
      series.line = line;
    } else if (label == "TOTAL NUMBER OF SHOTS") {
      summary.shot_count = reading.whole(value, line, "number of shots");
      summary.shot_count_line = line;
    } else if (label == "UNITS VELOCITY") {
      std::string unit = upper(value);
      if (unit == "FPS" || unit == "FT/S") {
        file.unit = SpeedUnit::fps;
      } else if (unit == "M/S" || unit == "MPS") {
        file.unit = SpeedUnit::mps;
      } else {
        reading.fail(line, "the velocity unit " + quoted(value) + " is neither fps nor m/s");
      }
      unit_given = true;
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
  // Nothing has set file.unit in this case, so it keeps the value it had before the call.
  if (!unit_given) {
    reading.warn(series.line, "no \"Units velocity\" line: ft/s assumed");
  }

  // The column is found once and then used by position in each row, so header and rows must be
  // split with the same delimiter.
  std::optional<std::size_t> column = muzzle_column(split_fields(lines[*table].text, delimiter));
  if (!column) reading.fail(lines[*table].number, "the table of shots has no V0 column");
  for (std::size_t i = *table + 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = split_fields(lines[i].text, delimiter);
    bool blank = true;
    // A row of delimiters alone, such as ";;;", counts as blank too.
    for (const std::string& field : fields) blank = blank && field.empty();
    if (blank) continue;
    int line = lines[i].number;
    Shot shot;
    shot.line = line;
    shot.number = reading.whole(fields[0], line, "shot ID");
    // A row too short to reach the V0 column passes an empty text, which speed() takes as a lost
    // shot: the shot stays in the series under its number, without a speed.
    shot.speed = reading.speed(*column < fields.size() ? fields[*column] : std::string(), line);
    series.shots.push_back(std::move(shot));
  }
  file.series.push_back(std::move(series));
}

}  // namespace chrono::readers
