#ifndef CHRONO_EXPORT_FILE_H_
#define CHRONO_EXPORT_FILE_H_

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chrono/text_fields.h"

namespace chrono {

/// The unit of a speed: feet or metres per second (1 ft = 0.3048 m exactly).
enum class SpeedUnit { fps, mps };

/// "ft/s" or "m/s".
std::string_view unit_name(SpeedUnit unit);

/// The unit of a distance downrange: yards or metres.
enum class DistanceUnit { yd, m };

/// "yd" or "m".
std::string_view distance_unit_name(DistanceUnit unit);

/// The layouts the reader knows: LabRadar writes a report of a series (the device, its apps)
/// and, from its 2023 app, a per-shot export beside it.
enum class Format { garmin_xero, labradar, labradar_shots, magnetospeed, speed_list };

/// "Garmin Xero (ShotView CSV)", "LabRadar report", "LabRadar per-shot export",
/// "MagnetoSpeed V3 log", "bare list".
std::string_view format_name(Format format);

/// A speed a radar measured downrange of the muzzle.
struct DownrangeSpeed {
  double distance = 0;  // in the file's distance unit, as it gives it
  Decimal speed;
};

/// One shot row. A lost shot (a speed of 0 or none) has no speed.
struct Shot {
  int number = 0;  // as the device prints it within its series
  std::optional<Decimal> speed;
  std::vector<std::string> flags;  // "cold bore", "clean bore"
  int line = 0;
  /// The downrange speeds, in the file's column order (repeated and falling distances kept
  /// as they stand); a speed of 0 or none is no point.
  std::vector<DownrangeSpeed> downrange;
};

/// Which SD a device prints.
enum class DeviceSd { population, sample };

/// A summary value of the file, as printed and as read.
struct Printed {
  std::string text;
  double value = 0;
  int line = 0;
  int decimals = 0;  // printed after the decimal mark
};

/// What the file says of a series itself: only a cross-check of the shot rows.
struct DeviceSummary {
  std::optional<Printed> mean;
  std::optional<Printed> sd;
  std::optional<Printed> spread;
  std::optional<Printed> lowest;
  std::optional<Printed> highest;
  std::optional<int> shot_count;
  int shot_count_line = 0;
  DeviceSd sd_kind = DeviceSd::sample;
};

/// One string of shots.
struct Series {
  std::string name;  // the device's number ("4", "7"), else its place in the file ("1");
                     // a number seen before in the same file gets "#2", "#3" ("1#2")
  int line = 0;      // where it starts
  std::vector<Shot> shots;
  DeviceSummary summary;
};

/// A message about the file that does not stop it being read.
struct Warning {
  int line = 0;  // 0: the file as a whole
  std::string text;
};

/// A chronograph export as read.
struct ExportFile {
  std::string name;  // as given on the command line
  Format format = Format::speed_list;
  SpeedUnit unit = SpeedUnit::fps;
  bool unit_assumed = false;  // a bare list or LabRadar file read without a unit given
  /// The unit of the downrange distances; none where the file does not say.
  std::optional<DistanceUnit> distance_unit;
  std::string units_from;  // the report beside a per-shot export its units come from, or ""
  std::string title;       // the session's title, the device's id, or ""
  std::vector<Series> series;
  std::vector<Warning> warnings;
  /// The file looks cut short (a Garmin export without its summary block, a row with fewer
  /// fields than its header): said in a warning, an error where a catalog is to take it.
  bool cut_short = false;
};

/// A file that cannot be read as an export: the file, the line (from 1) and why.
class ExportError : public std::runtime_error {
 public:
  ExportError(const std::string& file, int line, const std::string& why);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& why() const { return why_; }

 private:
  std::string file_;
  int line_;
  std::string why_;
};

/// How to read a file.
struct ReadSettings {
  SpeedUnit list_unit = SpeedUnit::fps;  // the unit of a bare list
  bool list_unit_given = false;
  /// The bytes of a file beside the export (the name given is the export's folder and the
  /// file's name), or nothing when there is none or it cannot be read: where a per-shot
  /// export finds the report that holds its units. Unset: nothing is looked for.
  std::function<std::optional<std::string>(const std::string& name)> read_beside;
};

/// The most shots one file may hold; the shot after them stops the read, naming its line.
inline constexpr std::size_t kMostShots = 100000;
/// The most lines of a file that are read: a few per shot, so that a file far beyond the
/// shots' cap is refused before it is held in memory line by line.
inline constexpr std::size_t kMostLines = 4 * kMostShots;

/// What a chronograph measures: a speed of a shot outside these (ft/s, and m/s) is no shot
/// but a fault of the device or the file; 0 is a lost shot.
inline constexpr double kSlowestShotFps = 100;
inline constexpr double kFastestShotFps = 10000;
inline constexpr double kSlowestShotMps = 30;
inline constexpr double kFastestShotMps = 3048;

/// Whether a speed in a unit is one a chronograph measures.
bool plausible_speed(const Decimal& speed, SpeedUnit unit);

/// "the speed 99999 ft/s of shot 3 is outside 100 to 10000 ft/s" for a speed that is not
/// plausible (at a distance downrange: "at 50 yd"), or nothing.
std::optional<std::string> implausible_speed(const ExportFile& file, const Shot& shot);

/// Reads an export, its layout recognised from the content: LabRadar (a first line "sep=;"
/// or a "Shot ID" line; a per-shot export's "ShotNumber" header, its units from the report
/// of its series beside it, "seriesN.csv", else ft/s with a warning), Garmin Xero (a "#," line with
/// the unit in brackets in its second field), MagnetoSpeed V3 (a "Series, N, Shots:" line), or a
/// bare list of speeds (every non-blank line one number from 100 to 6,000, at least two). Lost
/// shots stay in their series without a speed, with a warning naming them; a series without any
/// speed is left out with a warning; a shot number twice in a series is a warning naming both
/// lines. NULs: padding around fields is dropped, lines of NULs alone are skipped with one
/// warning per run, a NUL between two characters of a shot row's field is an error. A file
/// that is not text, of no known layout, with a number that does not read, without any shot,
/// or of more than kMostShots shots (or kMostLines lines) raises ExportError. Speeds that no
/// chronograph measures are kept: choose() refuses those of the shots it takes.
ExportFile read_export(std::string_view bytes, const std::string& name,
                       const ReadSettings& settings = {});

/// The layout the first bytes of a file show, as read_export() would take it: a LabRadar
/// report or per-shot export, a Garmin Xero CSV, a MagnetoSpeed log, or a bare list of
/// speeds (its whole lines, a last line the head may cut being left out). Nothing for a
/// file that is not text or of no layout: the test an output rule asks so that a page or a
/// CSV never replaces a chronograph's export.
std::optional<Format> layout_of_head(std::string_view head);

}  // namespace chrono

#endif  // CHRONO_EXPORT_FILE_H_
