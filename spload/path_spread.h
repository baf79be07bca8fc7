#ifndef SPLOAD_PATH_SPREAD_H_
#define SPLOAD_PATH_SPREAD_H_

// What the muzzle velocity's spread means downrange: the rifle zeroed with the mean
// velocity, the paths of that same bore angle at mean - SD and mean + SD. About two shots
// in three fall between, for a normal spread.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "spload/arguments.h"
#include "spload/shot_options.h"
#include "spload/shot_table.h"

namespace spload {

struct PathSpread {
  double sd_fps = 0;
  /// At each point of the flight: the path (in) at mean - SD and at mean + SD; none where
  /// that flight was given up before the range.
  std::vector<std::optional<double>> low_in;
  std::vector<std::optional<double>> high_in;
};

/// The SD of --mv-sd or of --chrono's series, when a path is asked for (--zero or
/// --sight-in); nothing otherwise. --mv-sd without a zero raises UsageError; a series of
/// one shot, when the path is asked for, DataFileError.
std::optional<double> spread_sd(const Arguments& args, const Setup& setup);

/// The spread of the setup's path at the points of its flight.
PathSpread path_spread(const Setup& setup, const ballistics::Trajectory& flight, double sd_fps);

/// The spread's paths into the lines of the same flight (the cells of path_low and
/// path_high); a line past the spread's has none.
void add_spread(const PathSpread& spread, std::span<ShotLine> lines);

/// The spread in words at the longest range reached, one line ended.
std::string spread_words(const Setup& setup, const ballistics::Trajectory& flight,
                         const PathSpread& spread);

}  // namespace spload

#endif  // SPLOAD_PATH_SPREAD_H_
