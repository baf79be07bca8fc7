#ifndef CHRONO_READERS_H_
#define CHRONO_READERS_H_

// The reader of each layout, for export_file.cc: each says whether lines are of its layout
// and reads them into the export's series and warnings.

#include <string>
#include <vector>

#include "chrono/export_file.h"
#include "chrono/text_fields.h"

namespace chrono::readers {

/// What a reader works on: the lines, and the export it fills.
class Reading {
 public:
  Reading(const std::vector<Line>& lines, ExportFile& file, const ReadSettings& settings)
      : lines(lines), file(file), settings(settings) {}

  [[noreturn]] void fail(int line, const std::string& why) const;
  void warn(int line, const std::string& text) { file.warnings.push_back({line, text}); }

  /// A summary value: nothing for an empty field or "nan", else the number; a number that
  /// does not read fails.
  std::optional<Printed> summary_value(const std::string& field, int line,
                                       std::string_view what) const;
  /// A shot's speed: nothing for a lost shot (empty or 0); a number that does not read fails.
  std::optional<Decimal> speed(const std::string& field, int line) const;
  /// A whole number that must read, such as a shot number.
  int whole(const std::string& field, int line, std::string_view what) const;
  /// Counts a shot read on a line: the one after kMostShots stops the read there.
  void count_shot(int line);
  /// A warning that the file looks cut short ("cut short? " before the text).
  void cut_short(int line, const std::string& text);

  const std::vector<Line>& lines;
  ExportFile& file;
  const ReadSettings& settings;
  std::size_t shots = 0;
};

/// "\"text\"" with its control bytes shown, for messages.
std::string quoted(std::string_view text);

/// The first line of each layout's own, or nothing: a LabRadar report's "Shot ID" line or
/// a per-shot export's "ShotNumber" header.
std::optional<std::size_t> labradar_table(const std::vector<Line>& lines);
std::optional<std::size_t> labradar_shots_header(const std::vector<Line>& lines);
std::optional<std::size_t> garmin_header(const std::vector<Line>& lines);
std::optional<std::size_t> magnetospeed_start(const std::vector<Line>& lines);
bool is_speed_list(const std::vector<Line>& lines);

void read_labradar(Reading& reading);
void read_garmin(Reading& reading, std::size_t header);
void read_magnetospeed(Reading& reading);
void read_speed_list(Reading& reading);

}  // namespace chrono::readers

#endif  // CHRONO_READERS_H_
