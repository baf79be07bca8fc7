/*
 * Works out a ballistic coefficient from the speeds a radar measured along the flight of each
 * shot. read_bc_from splits the option into file and series, has the series chosen, and passes it
 * with the drag, air and units of read_bc_fitting to measure_series. That fits one BC per usable
 * shot, then takes the mean and, from two shots on, a 95 % interval whose factor student_t_975
 * finds by bisection over the incomplete beta function. Shots left out of the fit and short
 * distances become warnings; a series with no usable shot raises DataFileError.
 */
#include "spload/measured_bc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ballistics/trajectory.h"
#include "ballistics/units.h"
#include "spload/arguments.h"
#include "spload/chrono_options.h"
#include "spload/columns.h"
#include "spload/data_file.h"
#include "spload/load_options.h"

namespace spload {
namespace {

// The regularised incomplete beta function I_x(a, b), by its continued fraction (modified
// Lentz), on the side of x where the fraction converges fast.
double continued_fraction(double a, double b, double x) {
  // Stands in for a denominator that comes out as zero or nearly so, so that the recurrence can go
  // on without dividing by zero.
  constexpr double kTiny = 1e-300;
  constexpr double kClose = 1e-15;
  auto guarded = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
  double c = 1;
  double d = 1 / guarded(1 - (a + b) * x / (a + 1));
  double h = d;
  // Each pass applies the fraction's even and odd coefficient, multiplying h by the ratio each
  // brings. It ends once the odd ratio is within 1e-15 of 1; after 500 passes the value reached is
  // returned as it is.
  for (int m = 1; m <= 500; ++m) {
    const double even = m * (b - m) * x / ((a - 1 + 2 * m) * (a + 2 * m));
    d = 1 / guarded(1 + even * d);
    c = guarded(1 + even / c);
    h *= d * c;
    const double odd = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 1 + 2 * m));
    d = 1 / guarded(1 + odd * d);
    c = guarded(1 + odd / c);
    const double change = d * c;
    h *= change;
    if (std::fabs(change - 1) < kClose) break;
  }
  return h;
}

double incomplete_beta(double a, double b, double x) {
  // The ends are answered here because log(x) or log(1 - x) below would be infinite.
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log(1 - x));
  // Beyond this point the fraction converges slowly, so the mirror I_x(a, b) = 1 - I_(1-x)(b, a)
  // is used. With 10 degrees of freedom a = 5 and b = 0.5, so the sides change at 6 / 7.5 = 0.8.
  if (x < (a + 1) / (a + b + 2)) return front * continued_fraction(a, b, x) / a;
  return 1 - front * continued_fraction(b, a, 1 - x) / b;
}

// The chance that |T| exceeds t for Student's T with df degrees of freedom.
double two_tails(double t, int df) {
  // As a double, so that n / 2 keeps its half: df = 1 must give 0.5, not 0. For df = 1 and t = 1,
  // x is 0.5 and the chance 0.5.
  const double n = df;
  return incomplete_beta(n / 2, 0.5, n / (n + t * t));
}

std::string shot_list(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// A unit other than fps is taken as metres per second.
double speed_fps(const chrono::Decimal& speed, chrono::SpeedUnit unit) {
  return unit == chrono::SpeedUnit::fps ? speed.value()
                                        : speed.value() / ballistics::kMetresPerFoot;
}

}  // namespace

// The t that leaves 2.5 % in each tail, 5 % in both: 12.706 for df = 1, 2.262 for df = 9. df must
// be at least 1.
double student_t_975(int df) {
  double low = 0, high = 1000;
  for (int i = 0; i < 200; ++i) {
    // The chance falls as t grows: above 0.05 the answer lies higher, so low moves up, else high
    // comes down. 200 halvings of 1000 go past what a double can tell apart.
    const double mid = (low + high) / 2;
    (two_tails(mid, df) > 0.05 ? low : high) = mid;
  }
  return (low + high) / 2;
}

std::string measured_label(const chrono::ChosenSeries& chosen) {
  const std::optional<int> number = chrono::read_whole(chosen.series->name);
  // The bound of 10000 also keeps 4 - digits.size(), which is unsigned, from wrapping round:
  // series 12 becomes SR0012, while 12345 takes the ordinary label.
  if (chosen.file->format == chrono::Format::labradar && number && *number < 10000) {
    std::string digits = std::to_string(*number);
    return "SR" + std::string(4 - digits.size(), '0') + digits;
  }
  return chosen.label();
}

BcFitting read_bc_fitting(const Arguments& args) {
  BcFitting how;
  if (std::optional<std::string_view> name = args.value("--drag")) {
    std::optional<ballistics::DragModel> model = ballistics::drag_model_named(*name);
    if (!model)
      throw UsageError("--drag", quoted(*name) + " is not G1 or G7: a BC measured is one of them");
    how.drag = *model;
  }
  how.weather = read_weather(args);
  how.units = unit_system(args);
  // Left unset when not given, so that distance_unit_of can tell a missing answer from one that
  // contradicts the file.
  if (std::optional<std::string_view> unit = args.value("--distance-unit")) {
    if (*unit == "yd") {
      how.distance_unit = chrono::DistanceUnit::yd;
    } else if (*unit == "m") {
      how.distance_unit = chrono::DistanceUnit::m;
    } else {
      throw UsageError("--distance-unit", quoted(*unit) + " is not yd or m");
    }
  }
  return how;
}

chrono::DistanceUnit distance_unit_of(const chrono::ExportFile& file, const BcFitting& how) {
  // A contradiction is refused before either unit is used: reading yards as metres would put each
  // speed about 9 % too far out. The option only fills in for a file that names no unit.
  if (file.distance_unit && how.distance_unit && *file.distance_unit != *how.distance_unit) {
    throw UsageError("--distance-unit",
                     chrono::shown(file.name) + " gives its distances in " +
                         std::string(chrono::distance_unit_name(*file.distance_unit)) + ", not " +
                         std::string(chrono::distance_unit_name(*how.distance_unit)));
  }
  if (file.distance_unit) return *file.distance_unit;
  if (how.distance_unit) return *how.distance_unit;
  throw UsageError("--distance-unit", chrono::shown(file.name) +
                                          " does not say the unit of its distances: give "
                                          "--distance-unit yd or m");
}

SeriesBc measure_series(const chrono::ChosenSeries& chosen, const BcFitting& how) {
  const chrono::ExportFile& file = *chosen.file;
  // Looks through the whole file, not just the chosen series, and before the unit is settled: a
  // file with no downrange speeds is told so instead of being asked for a --distance-unit that
  // would not help.
  bool any_downrange = false;
  for (const chrono::Series& series : file.series) {
    for (const chrono::Shot& shot : series.shots) any_downrange |= !shot.downrange.empty();
  }
  if (!any_downrange) {
    throw DataFileError(chrono::shown(file.name) + ": " +
                        std::string(chrono::format_name(file.format)) +
                        " without speeds downrange: a BC needs a radar's speeds at distances "
                        "beyond the muzzle (a LabRadar report)");
  }
  const chrono::DistanceUnit unit = distance_unit_of(file, how);
  // 100 m becomes 100 / 0.9144 = 109.36 yd, the unit the fit takes.
  const double to_yd = unit == chrono::DistanceUnit::yd ? 1 : 1 / ballistics::kMetresPerYard;
  const ballistics::Air air = ballistics::air_of(how.weather);
  const ballistics::DragFunction& drag = ballistics::standard_drag(how.drag);

  SeriesBc result;
  result.chosen = chosen;
  const std::string label = chosen.label();
  std::vector<int> too_few;
  bool first = true;
  for (const chrono::Shot& shot : chosen.series->shots) {
    // A shot without a muzzle speed is passed over, as an excluded one is, before it can reach
    // too_few.
    if (!shot.speed) continue;
    if (std::find(chosen.excluded.begin(), chosen.excluded.end(), shot.number) !=
        chosen.excluded.end()) {
      continue;
    }
    std::vector<ballistics::MeasuredSpeed> speeds;
    for (const chrono::DownrangeSpeed& point : shot.downrange) {
      const double range = point.distance * to_yd;
      // A point at the muzzle itself shows no loss of speed, and one past kLongestRange is beyond
      // the ranges taken here; both are dropped before the speeds are counted.
      if (range > 0 && range <= ballistics::kLongestRange) {
        speeds.push_back({range, speed_fps(point.speed, file.unit)});
      }
    }
    if (speeds.size() < 2) {
      too_few.push_back(shot.number);
      continue;
    }
    const std::string who = label + " shot " + std::to_string(shot.number);
    const ballistics::BcFit fit =
        ballistics::fit_bc(drag, speed_fps(*shot.speed, file.unit), air, speeds);
    if (fit.end == ballistics::FitEnd::unsettled) {
      result.warnings.push_back(who + ": the fit of its BC does not settle: left out");
      continue;
    }
    // When the fit ends outside its own search, fit.bc only tells the side: under 1 means below
    // kSmallestBc, otherwise above kLargestBc. A fit that settled on, say, 2.345 is shown with its
    // number.
    if (fit.end == ballistics::FitEnd::outside || fit.bc < kSmallestBc || fit.bc > kLargestBc) {
      result.warnings.push_back(who + ": its speeds give a BC " +
                                (fit.end == ballistics::FitEnd::outside
                                     ? std::string(fit.bc < 1 ? "below " : "above ") +
                                           brief(fit.bc < 1 ? kSmallestBc : kLargestBc, 2)
                                     : fixed(fit.bc, 3)) +
                                ", outside " + brief(kSmallestBc, 2) + " to " +
                                brief(kLargestBc, 0) + ": left out");
      continue;
    }
    result.shots.push_back({shot.number, static_cast<int>(speeds.size()), fit.bc, fit.rms_fps});
    // Reached only by shots whose BC was kept, so the span describes the speeds behind the mean.
    // The first speed sets both ends, and later ones widen them.
    for (const ballistics::MeasuredSpeed& speed : speeds) {
      result.nearest_yd = first ? speed.range_yd : std::min(result.nearest_yd, speed.range_yd);
      result.farthest_yd = first ? speed.range_yd : std::max(result.farthest_yd, speed.range_yd);
      first = false;
    }
  }
  if (!too_few.empty()) {
    // Put in front, since the list is complete only after the loop, when warnings about single
    // fits may already be there.
    result.warnings.insert(result.warnings.begin(),
                           label + ": shot" + (too_few.size() > 1 ? "s " : " ") +
                               shot_list(too_few) +
                               " without a muzzle speed and two downrange speeds: left out");
  }
  // Past this check n is at least 1, so the mean cannot divide by zero.
  if (result.shots.empty()) {
    throw DataFileError(label +
                        " has no shot with a muzzle speed and two downrange speeds "
                        "whose BC fits");
  }
  const double n = static_cast<double>(result.shots.size());
  double sum = 0;
  for (const ShotBc& shot : result.shots) sum += shot.bc;
  result.mean = sum / n;
  // One shot has no spread: low and high stay unset, and the warning below then says there is no
  // interval.
  if (result.shots.size() > 1) {
    double squares = 0;
    for (const ShotBc& shot : result.shots)
      squares += (shot.bc - result.mean) * (shot.bc - result.mean);
    result.sd = std::sqrt(squares / (n - 1));
    // Ten shots with an sd of 0.010 give 2.262 * 0.010 / sqrt(10) = 0.0072 on either side of the
    // mean.
    const double half =
        student_t_975(static_cast<int>(result.shots.size()) - 1) * result.sd / std::sqrt(n);
    result.low = result.mean - half;
    result.high = result.mean + half;
  }
  // The distance is judged and shown in the units of --units, whatever unit the file uses; metres
  // have a bound of their own.
  const bool metric = how.units == UnitSystem::metric;
  const double farthest =
      metric ? result.farthest_yd * ballistics::kMetresPerYard : result.farthest_yd;
  const double sure = metric ? kShortestSureSpanMetres : kShortestSureSpan;
  if (farthest < sure) {
    std::string interval =
        result.low ? "95 % of the mean " + fixed(*result.low, 3) + " to " + fixed(*result.high, 3)
                   : "one shot: no interval";
    // In whole units, or with the decimals that show it under the bound: 27 m is 29.5 yd.
    int decimals = 0;
    // If the bound were 30, 29.5 would round to 30 and seem to reach it, so one decimal is added:
    // 295 is under 300. Two decimals are the most.
    while (decimals < 2 &&
           std::round(farthest * std::pow(10, decimals)) >= sure * std::pow(10, decimals)) {
      ++decimals;
    }
    result.warnings.push_back(label + ": the farthest speed is at " + brief(farthest, decimals) +
                              " " + (metric ? "m" : "yd") + ", under " + brief(sure, 0) + " " +
                              (metric ? "m" : "yd") + ": the BC " + fixed(result.mean, 3) +
                              " is uncertain (" + interval + ")");
  }
  return result;
}

namespace {

// Whether two names given on the command line are one file.
bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  // With the error code, a file that does not exist counts as a different one instead of raising
  // an exception.
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace

std::shared_ptr<const MeasuredBc> read_bc_from(const Arguments& args) {
  std::optional<std::string_view> given = args.value("--bc-from");
  if (!given) return nullptr;
  std::string name(*given);
  std::optional<std::string> series;
  std::error_code error;
  // The last colon parts file and series: shots.csv:3 is series 3 of shots.csv. A name that is
  // itself a regular file is taken whole, colon included, and so is one with nothing before or
  // after the colon.
  const std::size_t colon = name.rfind(':');
  if (colon != std::string::npos && colon > 0 && colon + 1 < name.size() &&
      !std::filesystem::is_regular_file(name, error)) {
    // The series is copied first, because the resize cuts it off the name.
    series = name.substr(colon + 1);
    name.resize(colon);
  }
  if (name.empty()) throw UsageError("--bc-from", "names no file");
  const std::vector<chrono::ExportFile> files = read_chrono_files({name}, args);
  // --series and --exclude are this file's when --chrono reads it too, or reads none.
  const std::optional<std::string_view> chrono_file = args.value("--chrono");
  const bool choice_is_ours = !chrono_file || same_file(std::string(*chrono_file), name);
  chrono::ShotChoice choice;
  if (choice_is_ours) choice = read_shot_choice(args);
  if (series) {
    // Naming the same series both ways is accepted; only two different ones clash.
    if (choice_is_ours && choice.series && *choice.series != *series) {
      throw UsageError("--bc-from", "names series " + chrono::shown(*series) +
                                        ", --series another: " + chrono::shown(*choice.series));
    }
    choice.series = *series;
  }
  std::vector<std::string> warnings;
  chrono::ChosenSeries chosen;
  try {
    chosen = chrono::choose_one(files, choice, &warnings);
  } catch (const chrono::ChoiceError& e) {
    // The series of FILE:N is named as given, not as a --series there was none of.
    std::string why = e.what();
    // Dropping two characters turns "--series 7 ..." into "series 7 ...".
    if (series && !args.has("--series") && why.starts_with("--series ")) why.erase(0, 2);
    throw UsageError("--bc-from", why);
  } catch (const chrono::ExportError& e) {
    throw DataFileError(e.what());  // a shot whose speed no chronograph measures
  }
  const SeriesBc measured = measure_series(chosen, read_bc_fitting(args));
  auto result = std::make_shared<MeasuredBc>();
  double scale = 1;
  for (int i = 0; i < kMeasuredBcDecimals; ++i) scale *= 10;
  // The mean is rounded before it is used, so the load gets the rounded number. With three
  // decimals, 0.28749 * 1000 rounds to 287 and gives 0.287.
  result->bc = std::round(measured.mean * scale) / scale;
  result->shots = static_cast<int>(measured.shots.size());
  result->label = measured_label(chosen);
  // Warnings go in the order of the work: reading the file, choosing the series, fitting the
  // shots.
  for (const chrono::Warning& warning : files.front().warnings) {
    result->warnings.push_back(chrono::warning_text(files.front(), warning));
  }
  for (const std::string& warning : warnings) result->warnings.push_back(warning);
  for (const std::string& warning : measured.warnings) result->warnings.push_back(warning);
  return result;
}

}  // namespace spload
