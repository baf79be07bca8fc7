/*
 * Computes the statistics of a set of speeds and compares a device's own summary with them. The
 * constructor brings the speeds to whole steps of their finest decimal and keeps integer sums,
 * which every result then multiplies by `factor_` and divides by `divisor_` to reach the unit
 * asked for. The rounded mean, extremes and spread stay in integers to the end; the standard
 * deviations need a square root and use floating point. cross_check feeds all the speeds of a
 * series to a Checker, which turns each disagreement beyond the device's rounding into a warning.
 */
#include "chrono/statistics.h"

#include <algorithm>
#include <cmath>

#include "ballistics/units.h"

namespace chrono {

namespace {

// An int64 holds powers up to n = 18.
std::int64_t power_of_ten(int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// 1 ft = 0.3048 m: 3048 / 10000.
constexpr std::int64_t kMetresPerFoot = ballistics::kMetresPerFootNumerator;
// The ratio is kept as two integers so that a conversion stays exact until the final division.
constexpr std::int64_t kMetresPerFootDivisor = ballistics::kMetresPerFootDenominator;

}  // namespace

std::string Fixed::text() const {
  // Decimal gets the magnitude only, and the sign is written in front of it.
  Decimal decimal{scaled < 0 ? -scaled : scaled, decimals};
  return (scaled < 0 ? "-" : "") + decimal.text();
}

double Fixed::value() const {
  return static_cast<double>(scaled) / static_cast<double>(power_of_ten(decimals));
}

Statistics::Statistics(const std::vector<Decimal>& speeds, SpeedUnit from, SpeedUnit to)
    : count_(static_cast<int>(speeds.size())), unit_(to) {
  // With speeds 2709 and 2711.5 the finest has one decimal, so they become 27090 and 27115 steps
  // and can be added exactly.
  int finest = 0;
  for (const Decimal& speed : speeds) finest = std::max(finest, speed.decimals);
  bool first = true;
  for (const Decimal& speed : speeds) {
    std::int64_t steps = speed.units * power_of_ten(finest - speed.decimals);
    sum_ += steps;
    // Widened before the multiplication, so the product is formed in 128 bits.
    sum_squares_ += static_cast<__int128>(steps) * steps;
    lowest_ = first ? steps : std::min(lowest_, steps);
    highest_ = first ? steps : std::max(highest_, steps);
    first = false;
  }
  // A value is steps * factor_ / divisor_. For 2709 ft/s in m/s that is 2709 * 3048 / 10000 =
  // 825.7032.
  divisor_ = power_of_ten(finest);
  if (from == SpeedUnit::fps && to == SpeedUnit::mps) {
    factor_ = kMetresPerFoot;
    divisor_ *= kMetresPerFootDivisor;
  } else if (from == SpeedUnit::mps && to == SpeedUnit::fps) {
    factor_ = kMetresPerFootDivisor;
    divisor_ *= kMetresPerFoot;
  }
}

Fixed Statistics::rounded(__int128 numerator, __int128 denominator, int decimals) const {
  // numerator / denominator >= 0, half up (away from zero)
  __int128 scaled = numerator * power_of_ten(decimals);
  // Adding half a denominator before the truncating division rounds half up, which holds only for
  // values from 0. For 8257032 / 10000 to one decimal: (2 * 82570320 + 10000) / 20000 = 8257,
  // which is 825.7.
  return {static_cast<std::int64_t>((2 * scaled + denominator) / (2 * denominator)), decimals};
}

Fixed Statistics::mean(int decimals) const {
  // Divides by the count, so there must be at least one speed.
  return rounded(sum_ * factor_, static_cast<__int128>(count_) * divisor_, decimals);
}

Fixed Statistics::lowest(int decimals) const {
  return rounded(static_cast<__int128>(lowest_) * factor_, divisor_, decimals);
}

Fixed Statistics::highest(int decimals) const {
  return rounded(static_cast<__int128>(highest_) * factor_, divisor_, decimals);
}

std::optional<Fixed> Statistics::spread(int decimals) const {
  if (count_ < 2) return std::nullopt;
  // Taken from the unrounded extremes, so it may differ from the difference of the rounded ones:
  // 100.4 and 102.6 round to 100 and 103, yet their spread of 2.2 rounds to 2.
  return rounded(static_cast<__int128>(highest_ - lowest_) * factor_, divisor_, decimals);
}

std::optional<Fixed> Statistics::sd(int decimals) const {
  if (count_ < 2) return std::nullopt;
  // The floor of the value plus a half rounds half up, as `rounded` does, but from a
  // floating-point root.
  long double scaled = std::floor(static_cast<long double>(sd_value()) *
                                      static_cast<long double>(power_of_ten(decimals)) +
                                  0.5L);
  return Fixed{static_cast<std::int64_t>(scaled), decimals};
}

double Statistics::mean_value() const {
  return static_cast<double>(static_cast<long double>(sum_) * factor_ /
                             (static_cast<long double>(count_) * divisor_));
}

double Statistics::lowest_value() const {
  return static_cast<double>(static_cast<long double>(lowest_) * factor_ / divisor_);
}

double Statistics::highest_value() const {
  return static_cast<double>(static_cast<long double>(highest_) * factor_ / divisor_);
}

double Statistics::spread_value() const {
  return static_cast<double>(static_cast<long double>(highest_ - lowest_) * factor_ / divisor_);
}

double Statistics::sd_value() const {
  // One speed has no sample deviation, and n - 1 would be a zero divisor. The 0 returned is a
  // placeholder; sd() gives nothing instead.
  if (count_ < 2) return 0;
  __int128 n = count_;
  // Kept in integers so that subtracting two large, nearly equal numbers loses no digits. Speeds
  // 10, 12 and 14 give 3 * 440 - 36 * 36 = 24; divided by 3 * 2 that is a variance of 4, and an SD
  // of 2.
  __int128 spread_sum = n * sum_squares_ - sum_ * sum_;  // n^2 times the population variance
  long double variance =
      static_cast<long double>(spread_sum) / static_cast<long double>(n * (n - 1));
  // The unit factor is applied after the root, because a deviation scales with the speeds and not
  // with their squares.
  return static_cast<double>(std::sqrt(variance) * factor_ / divisor_);
}

double Statistics::population_sd_value() const {
  if (count_ < 2) return 0;
  __int128 n = count_;
  __int128 spread_sum = n * sum_squares_ - sum_ * sum_;
  // Divides by n * n where sd_value divides by n * (n - 1): the 24 of speeds 10, 12 and 14 gives
  // 24 / 9, an SD of about 1.63.
  long double variance = static_cast<long double>(spread_sum) / static_cast<long double>(n * n);
  return static_cast<double>(std::sqrt(variance) * factor_ / divisor_);
}

// Lost shots are dropped, so the result may be shorter than the list of rows.
std::vector<Decimal> speeds_of(const Series& series) {
  std::vector<Decimal> speeds;
  for (const Shot& shot : series.shots) {
    if (shot.speed) speeds.push_back(*shot.speed);
  }
  return speeds;
}

namespace {

// Which of a value's roundings a device's summary carries.
enum class Value { mean, extreme, spread, sample_sd, population_sd };

// What the MagnetoSpeed's own arithmetic leaves its SD off from that of its whole speeds,
// beyond its rounding to 0.1: up to 0.15 in the logs seen.
constexpr double kMagnetoSpeedSdArithmetic = 0.15;

// One decimal gives a step of 0.1, and none gives 1.
double step_of(int decimals) { return 1 / static_cast<double>(power_of_ten(decimals)); }

// What a double comparison may lose.
constexpr double kSlack = 1e-9;

class Checker {
 public:
  // Both units are the file's own, so the values are compared in the unit the device printed.
  Checker(const ExportFile& file, const Series& series, const std::vector<Decimal>& speeds)
      : file_(file), series_(series), stats_(speeds, file.unit, file.unit) {
    for (const Decimal& speed : speeds) finest_ = std::max(finest_, speed.decimals);
  }

  void check(const std::optional<Printed>& printed, double computed, std::string_view what,
             int decimals, Value value) {
    // A value the summary does not carry is not checked.
    if (!printed) return;
    // The slack keeps a difference lying right at the tolerance from warning through
    // floating-point error.
    if (std::fabs(printed->value - computed) <= tolerance(*printed, value) + kSlack) return;
    disagree(*printed, what, Fixed{std::llround(computed * std::pow(10.0, decimals)), decimals});
  }

  // How far the printed value may lie from that of the shot rows by the device's rounding.
  double tolerance(const Printed& printed, Value value) const {
    // A value printed to a step may be off by half of it: 0.05 for one decimal.
    double own = step_of(printed.decimals) / 2;
    if (file_.format == Format::magnetospeed) {
      // Its mean, extremes and spread are those of the whole speeds it prints.
      bool sd = value == Value::sample_sd || value == Value::population_sd;
      return sd ? own + kMagnetoSpeedSdArithmetic : own;
    }
    // In the other layouts the rows are taken as exact, leaving only the rounding of the printed
    // value.
    if (file_.format != Format::garmin_xero && file_.format != Format::labradar) return own;
    // Each row rounded to its step moves a speed by up to half of it.
    double half_row = step_of(finest_) / 2;
    double n = stats_.count();
    switch (value) {
      case Value::mean:
      case Value::extreme:
      case Value::population_sd:
        return own + half_row;
      case Value::spread:
        // Both ends of the spread may be off in opposite directions. With rows and spread printed
        // to 0.1, that allows 0.05 + 2 * 0.05 = 0.15.
        return own + 2 * half_row;
      case Value::sample_sd:
        break;
    }
    // Moving every speed by up to half a step shifts the population SD by no more than that, and
    // the sample SD is larger by sqrt(n / (n - 1)), about 1.41 for two shots. It needs n of at
    // least 2, which run checks first.
    return own + half_row * std::sqrt(n / (n - 1));
  }

  void run() {
    const DeviceSummary& summary = series_.summary;
    if (summary.mean && file_.format == Format::magnetospeed) {
      // The average cut to a whole number: printed <= mean < printed + 1.
      double mean = stats_.mean_value();
      double printed = summary.mean->value;
      // A mean of 2722.6 agrees with a printed 2722 but not with 2723, which ordinary rounding
      // would give.
      if (mean + kSlack < printed || mean - kSlack >= printed + 1) {
        disagree(*summary.mean, "average (the mean cut to a whole number)",
                 stats_.mean(kMeanDecimals));
      }
    } else {
      check(summary.mean, stats_.mean_value(), "average", kMeanDecimals, Value::mean);
    }
    check(summary.lowest, stats_.lowest_value(), "lowest speed", kSpreadDecimals, Value::extreme);
    check(summary.highest, stats_.highest_value(), "highest speed", kSpreadDecimals,
          Value::extreme);
    // Spread and SD are compared only where they exist, from two speeds on.
    if (stats_.count() >= 2) {
      check(summary.spread, stats_.spread_value(), "extreme spread", kSpreadDecimals,
            Value::spread);
      if (summary.sd_kind == DeviceSd::population) {
        check(summary.sd, stats_.population_sd_value(), "SD (population, n)", kSdDecimals,
              Value::population_sd);
      } else {
        check(summary.sd, stats_.sd_value(), "SD (sample, n-1)", kSdDecimals, Value::sample_sd);
      }
    }
    // Compared with all the rows, including lost shots without a speed, and not with the number of
    // speeds.
    if (summary.shot_count && *summary.shot_count != static_cast<int>(series_.shots.size())) {
      warnings.push_back({summary.shot_count_line, "series " + series_.name + ": the file counts " +
                                                       std::to_string(*summary.shot_count) +
                                                       " shots, its rows " +
                                                       std::to_string(series_.shots.size())});
    }
  }

  std::vector<Warning> warnings;

 private:
  void disagree(const Printed& printed, std::string_view what, const Fixed& computed) {
    // Placed at the line of the summary value, since that is what disagrees.
    warnings.push_back({printed.line, "series " + series_.name + ": the file's own " +
                                          std::string(what) + " " + printed.text +
                                          " is not that of its shot rows, " + computed.text()});
  }

  const ExportFile& file_;
  const Series& series_;
  Statistics stats_;
  int finest_ = 0;  // decimals of the rows' speeds
};

}  // namespace

std::vector<Warning> cross_check(const ExportFile& file, const Series& series) {
  // Every speed of the series counts here, whatever --exclude leaves out, as the device's summary
  // is compared with all its rows.
  std::vector<Decimal> speeds = speeds_of(series);
  // Without speeds there is no mean to compute, so nothing is checked, not even the shot count.
  if (speeds.empty()) return {};
  Checker checker(file, series, speeds);
  checker.run();
  return checker.warnings;
}

}  // namespace chrono
