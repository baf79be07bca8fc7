#ifndef SPLOAD_POINT_BLANK_H_
#define SPLOAD_POINT_BLANK_H_

// The maximum point-blank range of a setup's load for a vital zone, and how it is shown:
// `spload mpbr` and every command that prints it.

#include <optional>
#include <span>
#include <string>

#include "ballistics/trajectory.h"
#include "spload/shot_options.h"

namespace spload {

/// --vital D, the diameter of the vital zone.
std::span<const OptionSpec> vital_option_group();

struct PointBlankRange {
  ballistics::PointBlank figures;
};

/// The point-blank range for a zone of `vital_in` (above 0, at most 100 in), the sight
/// height of the setup; a zone the bullet cannot serve raises UsageError naming --vital.
PointBlankRange point_blank_range(const Setup& setup, double vital_in);

/// One CSV header and row: vital_in,zero_yd,near_zero_yd,highest_in,highest_yd,mpbr_yd
/// (metric vital_cm,zero_m,near_zero_m,highest_cm,highest_m,mpbr_m); whole yards or
/// metres, heights in 0.01 in or 0.1 cm.
std::string point_blank_csv(const Setup& setup, const PointBlankRange& pbr);

/// The lines a hunter reads: "zero at 254 yd: no more than 4 in high or low out to
/// 298 yd", then the near zero and the highest point.
std::string point_blank_text(const Setup& setup, const PointBlankRange& pbr);

/// The lines a card ends with for a vital zone, each ended. With the rifle's own zero
/// (--zero or --sight-in): "With the 200 yd zero: no more than 4 in high or low out to 257
/// yd" (the same span as the point-blank range's, for the path of that zero on the card's
/// ground, its ends taken to the whole yards or metres within it) and "Best zero for an 8 in zone:
/// 255 yd, out to 300 yd". With `best_zero` (the card is sighted at the point-blank range's zero)
/// one line: "Sighted at the best zero for an 8 in zone: no more than 4 in high or low out to 300
/// yd".
std::string zone_lines(const Setup& setup, const PointBlankRange& pbr, bool best_zero);

}  // namespace spload

#endif  // SPLOAD_POINT_BLANK_H_
