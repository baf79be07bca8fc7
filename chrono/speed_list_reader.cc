// A bare list of speeds, one a line (as the Two-Box chronograph writes it): no header, no
// unit, no summary.
#include "chrono/readers.h"

namespace chrono::readers {

namespace {

constexpr double kLowestListed = 100;
constexpr double kHighestListed = 6000;

}  // namespace

bool is_speed_list(const std::vector<Line>& lines) {
  int numbers = 0;
  for (const Line& line : lines) {
    if (trimmed(line.text).empty()) continue;
    std::optional<Decimal> speed = read_decimal(line.text);
    if (!speed || speed->value() < kLowestListed || speed->value() > kHighestListed) return false;
    ++numbers;
  }
  return numbers >= 2;
}

void read_speed_list(Reading& reading) {
  ExportFile& file = reading.file;
  file.format = Format::speed_list;
  Series series;
  series.name = "1";
  for (const Line& line : reading.lines) {
    if (trimmed(line.text).empty()) continue;
    if (series.line == 0) series.line = line.number;
    Shot shot;
    shot.line = line.number;
    shot.number = static_cast<int>(series.shots.size()) + 1;
    shot.speed = read_decimal(line.text);
    reading.count_shot(line.number);
    series.shots.push_back(std::move(shot));
  }
  file.series.push_back(std::move(series));
}

}  // namespace chrono::readers
