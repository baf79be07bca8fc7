#ifndef CHRONO_STATISTICS_H_
#define CHRONO_STATISTICS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chrono/export_file.h"
#include "chrono/text_fields.h"

namespace chrono {

/// A number rounded to a count of decimals: `scaled` steps of 10^-decimals.
struct Fixed {
  std::int64_t scaled = 0;
  int decimals = 0;
  /// "2780.83", "10.873", "33.6".
  std::string text() const;
  double value() const;
};

/// The statistics of a string of speeds, in a unit of one's choice: each speed is
/// converted first (1 ft = 0.3048 m), then the statistics are taken. The sums are exact,
/// so that the mean, the extremes and the spread round exactly (half away from zero); the
/// SD is the square root of the exact variance.
class Statistics {
 public:
  /// At least one speed.
  Statistics(const std::vector<Decimal>& speeds, SpeedUnit from, SpeedUnit to);

  int count() const { return count_; }
  SpeedUnit unit() const { return unit_; }

  Fixed mean(int decimals) const;
  Fixed lowest(int decimals) const;
  Fixed highest(int decimals) const;
  /// Highest - lowest; none for one speed.
  std::optional<Fixed> spread(int decimals) const;
  /// The sample SD (n - 1); none for one speed.
  std::optional<Fixed> sd(int decimals) const;

  double mean_value() const;
  double lowest_value() const;
  double highest_value() const;
  double spread_value() const;
  /// The sample SD (n - 1), 0 for one speed.
  double sd_value() const;
  /// The population SD (n), as some devices print it.
  double population_sd_value() const;

 private:
  Fixed rounded(__int128 numerator, __int128 denominator, int decimals) const;

  int count_ = 0;
  SpeedUnit unit_;
  __int128 sum_ = 0;          // of the speeds in steps of the finest decimals
  __int128 sum_squares_ = 0;  // of the same
  std::int64_t lowest_ = 0;
  std::int64_t highest_ = 0;
  // A step of the sums is worth factor_ / divisor_ of the unit asked.
  std::int64_t factor_ = 1;
  std::int64_t divisor_ = 1;
};

/// How `spload chrono` and the commands print statistics: the mean to 2 decimals, the SD
/// to 3, the spread and the extremes to 1.
inline constexpr int kMeanDecimals = 2;
inline constexpr int kSdDecimals = 3;
inline constexpr int kSpreadDecimals = 1;

/// The speeds of a series' shots that have one.
std::vector<Decimal> speeds_of(const Series& series);

/// The file's own summary of a series against its shot rows, within the device's own
/// rounding: half a step of the value as printed, and, where the device works from speeds
/// finer than its rows show (Garmin, LabRadar), what rounding the rows to their step can
/// move the value (half a step for the mean and the extremes, a step for the spread, half a
/// step times sqrt(n / (n - 1)) for the sample SD). So Garmin's mean and population SD are
/// held to 0.1, a LabRadar report of whole speeds to about half a ft/s and one of speeds to
/// 0.01 to 0.01; MagnetoSpeed's average is the mean cut to a whole number, its extremes and
/// spread exact, and its SD, which its own arithmetic leaves up to 0.15 off, to 0.2. One
/// warning per value that disagrees, and for a shot count other than the rows'.
std::vector<Warning> cross_check(const ExportFile& file, const Series& series);

}  // namespace chrono

#endif  // CHRONO_STATISTICS_H_
