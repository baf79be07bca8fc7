/*
 * Turns a computed trajectory into table columns, and the columns into text. shot_columns first
 * pushes the headings the options call for, then walks the points and adds one cell to each column
 * in that same order, already rounded and formatted. columns_csv and columns_aligned work on these
 * strings alone, so both forms show the same digits. A missing value travels as an empty cell,
 * which CSV leaves blank and the aligned form replaces with the column's none.
 */
#include "spload/shot_table.h"

#include <algorithm>
#include <cmath>

#include "ballistics/angles.h"
#include "ballistics/units.h"
#include "spload/columns.h"

namespace spload {
namespace {

constexpr double kJoulesPerFtLbf = 1.3558179483314004;

// Rounded half away from zero to `decimals` places, then written.
std::string away(double value, int decimals) {
  // std::round takes halves away from zero: -2.25 to one place becomes -22.5, then -23, then -2.3.
  const double scale = std::pow(10.0, decimals);
  return fixed(std::round(value * scale) / scale, decimals);
}

}  // namespace

// Point i is paired with s.ranges[i], so the setup needs at least as many ranges as the flight has
// points. Fewer points only make a shorter table.
std::vector<ShotColumn> shot_columns(const Setup& s, const ballistics::Trajectory& flight) {
  const bool metric = s.shot.units == UnitSystem::metric;
  const bool path = s.shot.path();
  const bool drift = s.shot.drift();
  std::vector<ShotColumn> c;
  c.push_back({metric ? "range_m" : "range_yd", "range", metric ? "m" : "yd", 6, {}});
  c.push_back(
      {metric ? "velocity_mps" : "velocity_fps", "velocity", metric ? "m/s" : "ft/s", 10, {}});
  c.push_back({metric ? "energy_j" : "energy_ftlbf", "energy", metric ? "J" : "ft-lb", 8, {}, "-"});
  c.push_back({"time_s", "time", "s", 8, {}});
  const std::string length = metric ? "cm" : "in";
  if (path) c.push_back({"path_" + length, "path", length, 8, {}});
  if (drift) c.push_back({"drift_" + length, "drift", length, 8, {}});
  const std::optional<ballistics::AngleUnit> angles = s.shot.angles;
  const std::string angle = angles == ballistics::AngleUnit::mil ? "mil" : "moa";
  if (angles) {
    c.push_back({"path_" + angle, "path", angle, 8, {}});
    if (drift) c.push_back({"drift_" + angle, "drift", angle, 8, {}});
  }
  if (s.shot.click) {
    c.push_back({"up_clicks", "up", "clicks", 7, {}});
    if (drift) c.push_back({"right_clicks", "right", "clicks", 7, {}});
  }
  for (std::size_t i = 0; i < flight.points.size(); ++i) {
    const ballistics::RangePoint& p = flight.points[i];
    // k follows the order of the pushes above, so the conditions here must match those there. With
    // path and drift but no angles, time is column 3, path 4 and drift 5.
    std::size_t k = 0;
    c[k++].cells.push_back(range_text(s.ranges[i], s.shot.units));
    // The 0 for a load without weight is never printed: both branches below test the weight again
    // and leave the cell empty.
    const double ftlbf =
        s.load.weight_gr ? ballistics::energy_ftlbf(*s.load.weight_gr, p.velocity_fps) : 0;
    if (metric) {
      c[k++].cells.push_back(away(p.velocity_fps * ballistics::kMetresPerFoot, 0));
      // Joules come from the unrounded energy: 101.49 ft-lbf gives 137.60, so 138, where a rounded
      // 101 would give 137.
      c[k++].cells.push_back(s.load.weight_gr ? away(ftlbf * kJoulesPerFtLbf, 0) : "");
    } else {
      c[k++].cells.push_back(std::to_string(ballistics::whole_fps(p.velocity_fps)));
      c[k++].cells.push_back(s.load.weight_gr ? fixed(std::floor(ftlbf + 0.5), 0) : "");
    }
    c[k++].cells.push_back(metric ? away(p.time_s, 3) : fixed(p.time_s, 3));
    auto length_cell = [metric](double inches) {
      return metric ? away(inches * ballistics::kCentimetresPerInch, 1) : fixed(inches, 2);
    };
    if (path) c[k++].cells.push_back(length_cell(p.path_in));
    if (drift) c[k++].cells.push_back(length_cell(p.drift_in));
    // At range 0 there is no angle, and the cell is still pushed, empty, to keep the rows of all
    // columns level.
    const std::optional<double> up = ballistics::sight_angle(p.path_in, p.range_yd);
    const std::optional<double> right = ballistics::sight_angle(p.drift_in, p.range_yd);
    if (angles) {
      c[k++].cells.push_back(up ? fixed(ballistics::in_unit(*up, *angles), 2) : "");
      if (drift)
        c[k++].cells.push_back(right ? fixed(ballistics::in_unit(*right, *angles), 2) : "");
    }
    if (s.shot.click) {
      c[k++].cells.push_back(up ? std::to_string(ballistics::clicks(*up, *s.shot.click)) : "");
      if (drift) {
        c[k++].cells.push_back(right ? std::to_string(ballistics::clicks(*right, *s.shot.click))
                                     : "");
      }
    }
  }
  return c;
}

std::string columns_csv(const std::vector<ShotColumn>& columns) {
  std::string text;
  for (const ShotColumn& c : columns) text += (text.empty() ? "" : ",") + c.csv;
  text += '\n';
  // The first column sets the row count, so every column must hold as many cells.
  const std::size_t rows = columns.empty() ? 0 : columns.front().cells.size();
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      text += (k == 0 ? "" : ",") + columns[k].cells[r];
    }
    text += '\n';
  }
  return text;
}

std::string columns_aligned(const std::vector<ShotColumn>& columns) {
  std::vector<std::size_t> widths;
  for (const ShotColumn& c : columns) {
    // The extra 1 keeps a blank between neighbours: a six-letter cell widens the range column from
    // 6 to 7. The none text is not measured and must fit the width by itself.
    std::size_t w = std::max({c.width, c.head.size() + 1, c.unit.size() + 1});
    for (const std::string& cell : c.cells) w = std::max(w, cell.size() + 1);
    widths.push_back(w);
  }
  std::string head = "\n", units;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    head += pad(columns[k].head, widths[k]);
    units += pad(columns[k].unit, widths[k]);
  }
  std::string text = head + '\n' + units + '\n';
  const std::size_t rows = columns.empty() ? 0 : columns.front().cells.size();
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const std::string& cell = columns[k].cells[r];
      text += pad(cell.empty() ? columns[k].none : cell, widths[k]);
    }
    // The search stops at the newline of the line before, so only this row loses blanks.
    text.erase(text.find_last_not_of(' ') + 1);  // blank cells at the end of a row
    text += '\n';
  }
  return text;
}

}  // namespace spload
