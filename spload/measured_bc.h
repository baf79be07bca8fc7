#ifndef SPLOAD_MEASURED_BC_H_
#define SPLOAD_MEASURED_BC_H_

// The BC a radar chronograph measured: each shot's fit to its downrange speeds, and a
// series' mean with its SD and the 95 % interval of the mean. For `spload bc` and for
// --bc-from, which takes a series' mean as --bc.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/bc_fit.h"
#include "ballistics/drag.h"
#include "chrono/export_file.h"
#include "chrono/shot_choice.h"
#include "spload/arguments.h"
#include "spload/quantity_words.h"

namespace spload {

/// A farthest speed nearer than this (yd; 27 m under metric) leaves the BC uncertain.
inline constexpr double kShortestSureSpan = 30;
inline constexpr double kShortestSureSpanMetres = 27;

/// How the speeds are fitted.
struct BcFitting {
  ballistics::DragModel drag = ballistics::DragModel::g1;
  ballistics::Weather weather = ballistics::kIcao;
  /// The unit of the distances of a file that does not state one (--distance-unit).
  std::optional<chrono::DistanceUnit> distance_unit;
  UnitSystem units = UnitSystem::imperial;  // of the distances the warnings give
};

/// --drag (G1 or G7: a drag file raises UsageError), the air options, --units and
/// --distance-unit as given.
BcFitting read_bc_fitting(const Arguments& args);

/// One shot fitted.
struct ShotBc {
  int number = 0;
  int points = 0;
  double bc = 0;
  double rms_fps = 0;
};

/// A series' shots fitted, and what they give.
struct SeriesBc {
  chrono::ChosenSeries chosen;
  std::vector<ShotBc> shots;  // the shots used
  double mean = 0;
  double sd = 0;  // sample (n - 1); 0 for one shot
  /// The 95 % interval of the mean (Student's t); none for one shot.
  std::optional<double> low, high;
  double nearest_yd = 0, farthest_yd = 0;  // the span of the distances used
  std::vector<std::string> warnings;       // as printed, without "spload: "
};

/// The distances' unit of a file: its own, else --distance-unit; neither raises
/// UsageError naming --distance-unit and the file; one the file states that
/// --distance-unit contradicts, UsageError naming both.
chrono::DistanceUnit distance_unit_of(const chrono::ExportFile& file, const BcFitting& how);

/// Fits each shot of the series that has a muzzle speed and two downrange speeds or more
/// (the shots --exclude leaves out are not), each in the air and with the drag function
/// given. A shot whose fit does not settle or gives a BC outside kSmallestBc to
/// kLargestBc (the span --bc takes, load_options.h) is left out with a warning naming it; so are
/// shots with fewer than two downrange speeds (one warning). A file without any downrange speed, or
/// a series left without a usable shot, raises DataFileError naming the file and what it lacks.
SeriesBc measure_series(const chrono::ChosenSeries& chosen, const BcFitting& how);

/// The t of Student's distribution that leaves 2.5 % above it, for `df` degrees of freedom
/// (from 1): 12.706 for 1, 2.262 for 9, 1.960 as df grows.
double student_t_975(int df);

/// The BC --bc-from gives a load: the mean of a series, rounded to kMeasuredBcDecimals as
/// it is printed, and what the Load line says of it.
inline constexpr int kMeasuredBcDecimals = 3;
struct MeasuredBc {
  double bc = 0;
  int shots = 0;
  std::string label;                  // "SR0087", "FILE series 3"
  std::vector<std::string> warnings;  // the file's and the fit's, as printed
};

/// --bc-from FILE[:N]: the series N of FILE (after the last colon, unless the whole is a
/// file's name); without N, the series --series names when --chrono is the same file or
/// not given, else the file's only series; --exclude applies to it likewise. Fitted with
/// read_bc_fitting(). Nothing without --bc-from. A file of several series without one
/// named, or a series it does not hold, raises UsageError naming --bc-from and listing its
/// series; a file problem raises DataFileError.
std::shared_ptr<const MeasuredBc> read_bc_from(const Arguments& args);

/// How a series is named where its BC is used: "SR0087" for a LabRadar report's series
/// 87, else "FILE series N".
std::string measured_label(const chrono::ChosenSeries& chosen);

}  // namespace spload

#endif  // SPLOAD_MEASURED_BC_H_
