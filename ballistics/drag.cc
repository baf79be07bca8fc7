/*
 * Holds the G1 and G7 tables, looks drag up in them, and keeps a ballistic coefficient as a list
 * of velocity bands. Both classes check their values in the constructor, which is what lets the
 * lookups go without checks of their own. A drag coefficient is interpolated between neighbouring
 * points by the inline cd() in the header; a ballistic coefficient is taken whole from one band,
 * so it jumps at a band's edge.
 */
#include "ballistics/drag.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ballistics {
namespace {

// The standard G1 table (79 points; no point at Mach 0.65). A test compares it with the
// shared data folder's g1-drag.tsv.
constexpr DragFunction::Point kG1[] = {
    {0.00, 0.2629},  {0.05, 0.2558},  {0.10, 0.2487},  {0.15, 0.2413},  {0.20, 0.2344},
    {0.25, 0.2278},  {0.30, 0.2214},  {0.35, 0.2155},  {0.40, 0.2104},  {0.45, 0.2061},
    {0.50, 0.2032},  {0.55, 0.2020},  {0.60, 0.2034},  {0.70, 0.2165},  {0.725, 0.2230},
    {0.75, 0.2313},  {0.775, 0.2417}, {0.80, 0.2546},  {0.825, 0.2706}, {0.85, 0.2901},
    {0.875, 0.3136}, {0.90, 0.3415},  {0.925, 0.3734}, {0.95, 0.4084},  {0.975, 0.4448},
    {1.00, 0.4805},  {1.025, 0.5136}, {1.05, 0.5427},  {1.075, 0.5677}, {1.10, 0.5883},
    {1.125, 0.6053}, {1.15, 0.6191},  {1.20, 0.6393},  {1.25, 0.6518},  {1.30, 0.6589},
    {1.35, 0.6621},  {1.40, 0.6625},  {1.45, 0.6607},  {1.50, 0.6573},  {1.55, 0.6528},
    {1.60, 0.6474},  {1.65, 0.6413},  {1.70, 0.6347},  {1.75, 0.6280},  {1.80, 0.6210},
    {1.85, 0.6141},  {1.90, 0.6072},  {1.95, 0.6003},  {2.00, 0.5934},  {2.05, 0.5867},
    {2.10, 0.5804},  {2.15, 0.5743},  {2.20, 0.5685},  {2.25, 0.5630},  {2.30, 0.5577},
    {2.35, 0.5527},  {2.40, 0.5481},  {2.45, 0.5438},  {2.50, 0.5397},  {2.60, 0.5325},
    {2.70, 0.5264},  {2.80, 0.5211},  {2.90, 0.5168},  {3.00, 0.5133},  {3.10, 0.5105},
    {3.20, 0.5084},  {3.30, 0.5067},  {3.40, 0.5054},  {3.50, 0.5040},  {3.60, 0.5030},
    {3.70, 0.5022},  {3.80, 0.5016},  {3.90, 0.5010},  {4.00, 0.5006},  {4.20, 0.4998},
    {4.40, 0.4995},  {4.60, 0.4992},  {4.80, 0.4990},  {5.00, 0.4988},
};

// The G7 table (84 points; no point at Mach 1.45). Compared with g7-drag.tsv by a test.
constexpr DragFunction::Point kG7[] = {
    {0.00, 0.1198},  {0.05, 0.1197},  {0.10, 0.1196},  {0.15, 0.1194},  {0.20, 0.1193},
    {0.25, 0.1194},  {0.30, 0.1194},  {0.35, 0.1194},  {0.40, 0.1193},  {0.45, 0.1193},
    {0.50, 0.1194},  {0.55, 0.1193},  {0.60, 0.1194},  {0.65, 0.1197},  {0.70, 0.1202},
    {0.725, 0.1207}, {0.75, 0.1215},  {0.775, 0.1226}, {0.80, 0.1242},  {0.825, 0.1266},
    {0.85, 0.1306},  {0.875, 0.1368}, {0.90, 0.1464},  {0.925, 0.1660}, {0.95, 0.2054},
    {0.975, 0.2993}, {1.0, 0.3803},   {1.025, 0.4015}, {1.05, 0.4043},  {1.075, 0.4034},
    {1.10, 0.4014},  {1.125, 0.3987}, {1.15, 0.3955},  {1.20, 0.3884},  {1.25, 0.3810},
    {1.30, 0.3732},  {1.35, 0.3657},  {1.40, 0.3580},  {1.50, 0.3440},  {1.55, 0.3376},
    {1.60, 0.3315},  {1.65, 0.3260},  {1.70, 0.3209},  {1.75, 0.3160},  {1.80, 0.3117},
    {1.85, 0.3078},  {1.90, 0.3042},  {1.95, 0.3010},  {2.00, 0.2980},  {2.05, 0.2951},
    {2.10, 0.2922},  {2.15, 0.2892},  {2.20, 0.2864},  {2.25, 0.2835},  {2.30, 0.2807},
    {2.35, 0.2779},  {2.40, 0.2752},  {2.45, 0.2725},  {2.50, 0.2697},  {2.55, 0.2670},
    {2.60, 0.2643},  {2.65, 0.2615},  {2.70, 0.2588},  {2.75, 0.2561},  {2.80, 0.2533},
    {2.85, 0.2506},  {2.90, 0.2479},  {2.95, 0.2451},  {3.00, 0.2424},  {3.10, 0.2368},
    {3.20, 0.2313},  {3.30, 0.2258},  {3.40, 0.2205},  {3.50, 0.2154},  {3.60, 0.2106},
    {3.70, 0.2060},  {3.80, 0.2017},  {3.90, 0.1975},  {4.00, 0.1935},  {4.20, 0.1861},
    {4.40, 0.1793},  {4.60, 0.1730},  {4.80, 0.1672},  {5.00, 0.1618},
};

}  // namespace

// Copies the points, so the caller's array need not outlive the function.
DragFunction::DragFunction(std::span<const Point> points) : points_(points.begin(), points.end()) {
  if (points_.size() < 2) throw std::invalid_argument("drag table: fewer than two points");
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // Tested before the order, so that a NaN is reported as a value that is not finite and not as
    // Mach numbers that do not rise. Points are counted from 1 in the messages.
    if (!std::isfinite(points_[i].mach) || !std::isfinite(points_[i].cd)) {
      throw std::invalid_argument("drag table: a value that is not finite at point " +
                                  std::to_string(i + 1));
    }
    // Equal Mach numbers are refused too: cd() divides by the difference of two neighbours, which
    // would be 0.
    if (i > 0 && !(points_[i].mach > points_[i - 1].mach)) {
      throw std::invalid_argument("drag table: Mach numbers do not rise at point " +
                                  std::to_string(i + 1));
    }
  }
}

double DragFunction::cd(double mach) const {
  // With no earlier segment to go by, the search starts in the middle of the table (for G1 point
  // 39, Mach 1.55) and walks up or down from there. The segment found is dropped on return, so a
  // caller with many close Mach numbers does better to keep a hint of its own.
  std::size_t hint = points_.size() / 2;
  return cd(mach, hint);
}

const DragFunction& standard_drag(DragModel model) {
  // Built and checked at the first call and kept until the program ends, so the reference returned
  // may be held. Later calls give the same object.
  static const DragFunction g1(kG1);
  static const DragFunction g7(kG7);
  return model == DragModel::g7 ? g7 : g1;
}

std::string_view drag_model_name(DragModel model) { return model == DragModel::g7 ? "G7" : "G1"; }

// The whole text must match: blanks around the name are not trimmed, and "G1 " gives nothing.
std::optional<DragModel> drag_model_named(std::string_view name) {
  if (name == "G1" || name == "g1") return DragModel::g1;
  if (name == "G7" || name == "g7") return DragModel::g7;
  return std::nullopt;
}

// One value is stored as a single band above 0, so the checks on bands cover it and at() needs no
// case for it.
BallisticCoefficient::BallisticCoefficient(double bc) : BallisticCoefficient({{0, bc}}) {}

BallisticCoefficient::BallisticCoefficient(std::vector<Band> bands) : bands_(std::move(bands)) {
  // The last band must start at exactly 0, so that each velocity above 0 finds a band. The test
  // for an empty list comes first, since back() needs an element.
  if (bands_.empty() || bands_.back().above != 0) {
    throw std::invalid_argument("ballistic coefficient bands must end with the band above 0");
  }
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    if (!(bands_[i].bc > 0) || !std::isfinite(bands_[i].bc)) {
      throw std::invalid_argument("ballistic coefficient must be positive");
    }
    // Strictly falling edges let at() stop at the first band that fits; with two equal edges the
    // second could not be reached.
    if (i > 0 && !(bands_[i].above < bands_[i - 1].above)) {
      throw std::invalid_argument("ballistic coefficient bands must fall in velocity");
    }
  }
}

double BallisticCoefficient::at(double velocity) const {
  // The first edge below the velocity decides. With bands above 2800, 1800 and 0, a speed of 2801
  // takes the first and exactly 2800 the second.
  for (const Band& band : bands_) {
    if (velocity > band.above) return band.bc;
  }
  // Reached by a velocity of 0 or below, or by NaN, which is above no edge; the slowest band
  // serves for them.
  return bands_.back().bc;
}

}  // namespace ballistics
