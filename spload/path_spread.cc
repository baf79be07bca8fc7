/*
 * Turns the standard deviation of the muzzle velocity into two paths on either side of the mean
 * one. spread_sd() decides whether a spread applies, path_spread() flies the slower and the faster
 * bullet, add_spread() puts their heights into the table's lines and spread_words() says them in a
 * sentence. Heights, flight points, lines and setup.ranges are matched by index alone, so they
 * must all come from the same setup in the same order.
 */
#include "spload/path_spread.h"

#include <algorithm>
#include <cmath>

#include "ballistics/units.h"
#include "spload/chrono_options.h"
#include "spload/columns.h"

namespace spload {

namespace {

using ballistics::kCentimetresPerInch;
using ballistics::kMetresPerFoot;

// A length as the table shows a path: 2 decimals in inch, 1 in cm (half away from zero).
std::string length_cell(double inches, bool metric) {
  if (!metric) return fixed(inches, 2);
  // 1 in is 2.54 cm, 25.4 tenths, which rounds to 25 and is shown as 2.5.
  return fixed(std::round(inches * kCentimetresPerInch * 10) / 10, 1);
}

}  // namespace

std::optional<double> spread_sd(const Arguments& args, const Setup& setup) {
  const bool path = setup.shot.path();
  // A spread asked for by name without a path is an error; an SD that merely comes with a series
  // is passed over in the next step.
  if (args.has("--mv-sd") && !path) {
    throw UsageError("--mv-sd", "needs --zero or --sight-in: the spread is that of the path");
  }
  if (!path) return std::nullopt;
  const std::optional<double> sd = read_mv_sd(args, setup.load.chrono.get(), true);
  // Both paths of the spread fly: one SD either side of the muzzle velocity stays a
  // muzzle velocity, checked before anything is solved.
  const double mv = setup.load.load.muzzle_velocity;
  // The condition is a negated pair of comparisons, so a NaN counts as out of range too.
  if (sd && !(mv - *sd >= kMuzzleVelocity.lowest && mv + *sd <= kMuzzleVelocity.highest)) {
    // When both ends are out of range, the message is about the low one.
    const bool low = !(mv - *sd >= kMuzzleVelocity.lowest);
    const std::string sum = brief(mv, 1) + (low ? " - " : " + ") + brief(*sd, 1) + " = " +
                            brief(low ? mv - *sd : mv + *sd, 1) + " ft/s";
    const std::string option = setup.load.chrono ? "--chrono" : "--mv-sd";
    throw UsageError(option, (setup.load.chrono ? "the series' SD takes the muzzle velocity to "
                                                : "takes the muzzle velocity to ") +
                                 sum + (low ? ", below " : ", above ") +
                                 brief(low ? kMuzzleVelocity.lowest : kMuzzleVelocity.highest, 0) +
                                 " ft/s");
  }
  return sd;
}

PathSpread path_spread(const Setup& setup, const ballistics::Trajectory& flight, double sd_fps) {
  PathSpread spread;
  spread.sd_fps = sd_fps;
  // Taken once from the setup, before the velocity changes. Zeroing each velocity for itself would
  // make both paths cross at the zero and hide the spread there.
  const double bore = bore_angle(setup);
  const double last = flight.points.empty() ? 0 : flight.points.back().range_yd;
  // Each turn starts from a fresh copy of the load: 2700 ft/s with an SD of 15 is flown at 2685
  // and then at 2715, not at 2685 and 2700.
  for (double sign : {-1.0, 1.0}) {
    ballistics::Load load = setup.load.load;
    load.muzzle_velocity += sign * sd_fps;
    const ballistics::Path path =
        ballistics::trace(setup.load.drag(), load, setup.air, setup.shot.shot, bore, last);
    std::vector<std::optional<double>>& heights = sign < 0 ? spread.low_in : spread.high_in;
    // One entry goes in for each point, even where the path has no height, which keeps index i the
    // same range in both lists.
    for (const ballistics::RangePoint& p : flight.points)
      heights.push_back(path.height_at(p.range_yd));
  }
  return spread;
}

void add_spread(const PathSpread& spread, std::span<ShotLine> lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].low_in = i < spread.low_in.size() ? spread.low_in[i] : std::nullopt;
    lines[i].high_in = i < spread.high_in.size() ? spread.high_in[i] : std::nullopt;
  }
}

std::string spread_words(const Setup& setup, const ballistics::Trajectory& flight,
                         const PathSpread& spread) {
  // Searches from the farthest point back for one that both paths reach. The test comes before the
  // decrement, so with 6 points i runs from 5 to 0, and with none the body is skipped.
  for (std::size_t i = std::min(spread.low_in.size(), flight.points.size()); i-- > 0;) {
    if (!spread.low_in[i] || !spread.high_in[i]) continue;
    const bool metric = setup.shot.units == UnitSystem::metric;
    const std::string unit = metric ? " cm" : " in";
    // Rounded apart from the two heights: -1.004 and 1.004 in are shown as -1.00 and 1.00, but
    // their width as 2.01.
    const double width = std::fabs(*spread.high_in[i] - *spread.low_in[i]);
    const std::string sd = metric ? fixed(spread.sd_fps * kMetresPerFoot, 1) + " m/s"
                                  : fixed(spread.sd_fps, 1) + " ft/s";
    return "With the muzzle velocity's SD of " + sd + " alone, at " +
           range_text(setup.ranges[i], setup.shot.units) + " " +
           std::string(range_unit(setup.shot.units)) + " about two shots in three land between " +
           length_cell(*spread.low_in[i], metric) + " and " +
           length_cell(*spread.high_in[i], metric) + unit + ", " + length_cell(width, metric) +
           unit + " from low to high.\n";
  }
  return "";
}

}  // namespace spload
