// Garmin Xero CSVs as the ShotView app writes them (iOS and Android, English and German,
// FPS and MPS): a title line, a "#," header, the shot rows, a "-" line, the summary.
#include <string>

#include "chrono/readers.h"

namespace chrono::readers {

namespace {

// The text in the last brackets of a header field: "SPEED (FPS)" gives "FPS".
std::optional<std::string> bracketed_unit(std::string_view field) {
  std::size_t open = field.rfind('(');
  if (open == std::string_view::npos || field.empty() || field.back() != ')') return std::nullopt;
  return std::string(trimmed(field.substr(open + 1, field.size() - open - 2)));
}

bool is_separator(const std::vector<std::string>& fields) { return fields[0] == "-"; }

bool is_blank(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (!field.empty()) return false;
  }
  return true;
}

}  // namespace

std::optional<std::size_t> garmin_header(const std::vector<Line>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.rfind("#,", 0) != 0) continue;
    std::vector<std::string> fields = split_fields(lines[i].text, ',');
    if (fields.size() >= 2 && bracketed_unit(fields[1])) return i;
  }
  return std::nullopt;
}

void read_garmin(Reading& reading, std::size_t header) {
  ExportFile& file = reading.file;
  const std::vector<Line>& lines = reading.lines;
  file.format = Format::garmin_xero;

  // The title is the whole first line: Android leaves commas in it unquoted.
  for (std::size_t i = 0; i < header; ++i) {
    std::string_view title = trimmed(lines[i].text);
    if (title.empty()) continue;
    if (title.size() >= 2 && title.front() == '"' && title.back() == '"') {
      title = title.substr(1, title.size() - 2);
    }
    file.title = std::string(title);
    break;
  }

  const Line& header_line = lines[header];
  std::string unit = upper(*bracketed_unit(split_fields(header_line.text, ',')[1]));
  if (unit == "FPS") {
    file.unit = SpeedUnit::fps;
  } else if (unit == "MPS" || unit == "M/S") {
    file.unit = SpeedUnit::mps;
  } else {
    reading.fail(header_line.number, "the speed unit " + quoted(unit) + " is neither FPS nor MPS");
  }

  Series series;
  series.name = "1";
  series.line = header_line.number;
  series.summary.sd_kind = DeviceSd::population;
  const std::size_t columns = split_fields(header_line.text, ',').size();
  std::size_t i = header + 1;
  for (; i < lines.size(); ++i) {
    std::vector<std::string> fields = split_fields(lines[i].text, ',');
    if (is_separator(fields)) break;
    if (is_blank(fields)) continue;
    int line = lines[i].number;
    if (fields.size() < columns) {
      // The end of a file cut in a row: its speed may be cut too.
      reading.cut_short(line, "the row has " + std::to_string(fields.size()) + " of the header's " +
                                  std::to_string(columns) + " fields: left out");
      continue;
    }
    Shot shot;
    shot.line = line;
    shot.number = reading.whole(fields[0], line, "shot number");
    shot.speed = reading.speed(fields.size() > 1 ? fields[1] : std::string(), line);
    if (fields.size() > 6 && !fields[6].empty()) shot.flags.push_back("clean bore");
    if (fields.size() > 7 && !fields[7].empty()) shot.flags.push_back("cold bore");
    reading.count_shot(line);
    series.shots.push_back(std::move(shot));
  }
  const bool separated = i < lines.size();

  // The summary block, up to the second "-" line. Only the speed labels stay English in
  // the German files; the others are given in both languages.
  for (++i; i < lines.size(); ++i) {
    std::vector<std::string> fields = split_fields(lines[i].text, ',');
    if (is_separator(fields)) break;
    if (fields.size() < 2) continue;
    std::string label = upper(fields[0]);
    int line = lines[i].number;
    DeviceSummary& summary = series.summary;
    if (label == "AVERAGE SPEED") {
      summary.mean = reading.summary_value(fields[1], line, "average speed");
    } else if (label == "STD DEV" || label == "STANDARDABWEICHUNG") {
      summary.sd = reading.summary_value(fields[1], line, "SD");
    } else if (label == "SPREAD" || label == "STREUUNG") {
      summary.spread = reading.summary_value(fields[1], line, "spread");
    }
  }
  if (!separated || !series.summary.mean) {
    reading.cut_short(lines.back().number,
                      "the file ends without the summary block (AVERAGE SPEED) the app writes");
  }
  file.series.push_back(std::move(series));
}

}  // namespace chrono::readers
