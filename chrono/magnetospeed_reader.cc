// MagnetoSpeed V3 LOG.CSV: many series a file, each a block of fixed-width comma fields:
// "Series, N, Shots:,NN", Min/Max, Avg/S-D, ES, the shot rows, "----".
#include <string>

#include "chrono/readers.h"

namespace chrono::readers {

namespace {

// The whole number in the second field tells a block's opening line from the heading of its shot
// rows, which also begins with "Series" but has "Shot" there.
bool starts_series(const std::vector<std::string>& fields) {
  return fields.size() >= 3 && fields[0] == "Series" && read_whole(fields[1]) &&
         upper(fields[2]) == "SHOTS:";
}

// Only a lone empty field counts as blank; a row of several empty fields goes on to the checks of
// the reader.
bool is_blank(const std::vector<std::string>& fields) {
  return fields.size() == 1 && fields[0].empty();
}

std::optional<SpeedUnit> speed_unit(std::string_view text) {
  std::string unit = upper(text);
  if (unit == "FT/S" || unit == "FPS") return SpeedUnit::fps;
  if (unit == "M/S" || unit == "MPS") return SpeedUnit::mps;
  return std::nullopt;
}

// The value after a label at `at`, when the label is there: "Min,2709, Max,2737".
const std::string* labelled(const std::vector<std::string>& fields, std::size_t at,
                            std::string_view label) {
  // Both the label and the field after it must be present, so a label at 2 needs four fields. The
  // pointer returned leads into `fields` and lasts no longer than that vector.
  if (fields.size() > at + 1 && fields[at] == label) return &fields[at + 1];
  return nullptr;
}

}  // namespace

// Gives an index into `lines`, not the line number in the file.
std::optional<std::size_t> magnetospeed_start(const std::vector<Line>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (starts_series(split_fields(lines[i].text, ','))) return i;
  }
  return std::nullopt;
}

// Walks the lines with two states: `series` is null between blocks, and `in_shots` turns true at
// the heading of the shot rows. The code after each `fail` relies on its not returning, for
// instance when `series` is used below.
void read_magnetospeed(Reading& reading) {
  ExportFile& file = reading.file;
  file.format = Format::magnetospeed;
  // The unit belongs to the whole file, so it is not reset when a new series starts.
  std::optional<SpeedUnit> unit;
  int unit_line = 0;
  Series* series = nullptr;  // the open block
  bool in_shots = false;
  int series_number = 0;
  for (const Line& line : reading.lines) {
    std::vector<std::string> fields = split_fields(line.text, ',');
    if (is_blank(fields)) continue;
    if (series == nullptr) {
      if (!starts_series(fields)) {
        reading.fail(line.number, "not a line of a MagnetoSpeed log: " + quoted(line.text));
      }
    }
    // Tested before the lines within a block, so that a new series inside an open one is reported
    // as a missing "----" line.
    if (starts_series(fields)) {
      if (series != nullptr) {
        reading.fail(line.number, "series " + series->name + " has no \"----\" line before it");
      }
      // starts_series has already read this field as a number. The name is made from the number,
      // so a field "0007" gives the name "7".
      series_number = *read_whole(fields[1]);
      file.series.push_back({});
      // Taken again after each push_back, which may move the elements; nothing is added to the
      // vector while the block is open.
      series = &file.series.back();
      series->name = std::to_string(series_number);
      series->line = line.number;
      series->summary.sd_kind = DeviceSd::sample;
      if (fields.size() > 3) {
        series->summary.shot_count = reading.whole(fields[3], line.number, "number of shots");
        series->summary.shot_count_line = line.number;
      }
      in_shots = false;
      continue;
    }
    if (fields[0].rfind("----", 0) == 0) {
      series = nullptr;
      continue;
    }
    DeviceSummary& summary = series->summary;
    // Summary lines are taken only ahead of the shot heading; past it, each line must read as a
    // shot row or close the block.
    if (!in_shots) {
      if (const std::string* value = labelled(fields, 0, "Min")) {
        summary.lowest = reading.summary_value(*value, line.number, "Min");
        if (const std::string* high = labelled(fields, 2, "Max")) {
          summary.highest = reading.summary_value(*high, line.number, "Max");
        }
        continue;
      }
      if (const std::string* value = labelled(fields, 0, "Avg")) {
        summary.mean = reading.summary_value(*value, line.number, "Avg");
        if (const std::string* sd = labelled(fields, 2, "S-D")) {
          summary.sd = reading.summary_value(*sd, line.number, "S-D");
        }
        continue;
      }
      if (const std::string* value = labelled(fields, 0, "ES")) {
        summary.spread = reading.summary_value(*value, line.number, "ES");
        continue;
      }
      if (fields.size() >= 3 && fields[0] == "Series" && fields[1] == "Shot") {
        in_shots = true;
        continue;
      }
      reading.fail(line.number, "not a line of a MagnetoSpeed series: " + quoted(line.text));
    }
    if (fields.size() < 3) {
      reading.fail(line.number,
                   "a shot row needs series, shot, speed and unit: " + quoted(line.text));
    }
    if (reading.whole(fields[0], line.number, "series number") != series_number) {
      reading.fail(line.number,
                   "a shot row of series " + fields[0] + " within series " + series->name);
    }
    Shot shot;
    shot.line = line.number;
    shot.number = reading.whole(fields[1], line.number, "shot number");
    shot.speed = reading.speed(fields[2], line.number);
    // A row may leave out its unit, which then neither sets nor contradicts the one in force.
    if (fields.size() > 3 && !fields[3].empty()) {
      std::optional<SpeedUnit> row_unit = speed_unit(fields[3]);
      if (!row_unit) {
        reading.fail(line.number,
                     "the speed unit " + quoted(fields[3]) + " is neither ft/s nor m/s");
      }
      // The export has one unit for all its series, so a second unit stops the read even in a
      // later block.
      if (unit && *unit != *row_unit) {
        reading.fail(line.number, "speeds in " + std::string(unit_name(*row_unit)) +
                                      " after speeds in " + std::string(unit_name(*unit)) +
                                      " (line " + std::to_string(unit_line) + ")");
      }
      unit = row_unit;
      unit_line = line.number;
    }
    // Counted before it is stored, so the shot that passes the limit is not added.
    reading.count_shot(line.number);
    series->shots.push_back(std::move(shot));
  }
  // A missing end after the last block only warns, and the shots read so far stay; the same gap
  // between two blocks fails.
  if (series != nullptr) {
    reading.warn(series->line, "series " + series->name +
                                   " has no closing \"----\" line: the file may be cut short");
  }
  file.unit = unit.value_or(SpeedUnit::fps);
}

}  // namespace chrono::readers
