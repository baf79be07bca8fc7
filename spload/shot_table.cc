/*
 * Turns the points of a computed shot into table columns and writes those columns as CSV or as
 * aligned text. shot_lines() pairs each trajectory point with its range, shot_columns() runs the
 * rows of shot_rows() over those lines, and columns_csv() or columns_aligned() prints the cells
 * that result. A row's predicate decides from the setup whether its column shows, and its cell
 * function may then rely on that option being given. A cell with no value is the empty string from
 * here to the printers, and only the aligned text replaces it with the column's `none`.
 */
#include "spload/shot_table.h"

#include <algorithm>
#include <cmath>

#include "ballistics/angles.h"
#include "ballistics/units.h"
#include "spload/columns.h"

namespace spload {
namespace {

// Rounded half away from zero to `decimals` places, then written.
std::string away(double value, int decimals) {
  // With one decimal, -0.25 becomes -2.5, rounds to -3 and is written as -0.3, so values above and
  // below the line of sight round alike.
  const double scale = std::pow(10.0, decimals);
  return fixed(std::round(value * scale) / scale, decimals);
}

bool metric(const ShotTable& t) { return t.setup->shot.units == UnitSystem::metric; }

// A path or drift: 2 decimals in inch, 1 in cm.
std::string length_cell(const ShotTable& t, double inches) {
  // The conversion works on the unrounded inches, so a metric cell never carries the rounding of
  // the imperial one.
  return metric(t) ? away(inches * ballistics::kCentimetresPerInch, 1) : fixed(inches, 2);
}

// A missing value stays an empty cell rather than 0, which would read as a bullet exactly on the
// line of sight.
std::string length_cell(const ShotTable& t, const std::optional<double>& inches) {
  return inches ? length_cell(t, *inches) : "";
}

bool path(const ShotTable& t) { return t.setup->shot.path(); }
bool drift(const ShotTable& t) { return t.setup->shot.drift(); }

// The angle of a height at the line's range in the setup's angle unit, 2 decimals; blank
// at range 0.
std::string angle_cell(const ShotTable& t, double inches, double range_yd) {
  // The angle is empty where none can be formed, as at range 0. `angles` is dereferenced
  // unchecked: the shot must have --angles, which in_mil() and in_moa() ensure for the table's own
  // columns.
  const std::optional<double> angle = ballistics::sight_angle(inches, range_yd);
  return angle ? fixed(ballistics::in_unit(*angle, *t.setup->shot.angles), 2) : "";
}

std::string clicks_cell(const ShotTable& t, double inches, double range_yd) {
  // As in angle_cell(), but here --click must be given; the predicates clicks() and sideways() see
  // to that.
  const std::optional<double> angle = ballistics::sight_angle(inches, range_yd);
  return angle ? std::to_string(ballistics::clicks(*angle, *t.setup->shot.click)) : "";
}

// The cells, each from a line of the shot.
std::string range_of(const ShotTable& t, const ShotLine& l) {
  return range_text(l.range, t.setup->shot.units);
}

std::string velocity_of(const ShotTable& t, const ShotLine& l) {
  // The line's own velocity is read, not the one in its point, because the two can differ on a
  // card. energy_of() does the same, so both columns agree.
  return metric(t) ? away(l.velocity_fps * ballistics::kMetresPerFoot, 0)
                   : std::to_string(ballistics::whole_fps(l.velocity_fps));
}

std::string energy_of(const ShotTable& t, const ShotLine& l) {
  const std::optional<double>& weight = t.setup->load.weight_gr;
  // Without a bullet weight there is no energy; the column still shows, with its `none` of "-" in
  // aligned text and an empty field in CSV.
  if (!weight) return "";
  const double ftlbf = ballistics::energy_ftlbf(*weight, l.velocity_fps);
  // Half goes up: 1500.5 gives floor(1501.0), written as 1501.
  return metric(t) ? away(ftlbf * ballistics::kJoulesPerFootPound, 0)
                   : fixed(std::floor(ftlbf + 0.5), 0);
}

std::string time_of(const ShotTable& t, const ShotLine& l) {
  return metric(t) ? away(l.point.time_s, 3) : fixed(l.point.time_s, 3);
}

std::string path_of(const ShotTable& t, const ShotLine& l) {
  return length_cell(t, l.point.path_in);
}
std::string low_of(const ShotTable& t, const ShotLine& l) { return length_cell(t, l.low_in); }
std::string high_of(const ShotTable& t, const ShotLine& l) { return length_cell(t, l.high_in); }
std::string drift_of(const ShotTable& t, const ShotLine& l) {
  return length_cell(t, l.point.drift_in);
}

}  // namespace

std::string path_angle(const ShotTable& t, const ShotLine& l) {
  return angle_cell(t, l.point.path_in, l.point.range_yd);
}
std::string drift_angle(const ShotTable& t, const ShotLine& l) {
  return angle_cell(t, l.point.drift_in, l.point.range_yd);
}
std::string up_clicks(const ShotTable& t, const ShotLine& l) {
  return clicks_cell(t, l.point.path_in, l.point.range_yd);
}
std::string right_clicks(const ShotTable& t, const ShotLine& l) {
  return clicks_cell(t, l.point.drift_in, l.point.range_yd);
}

namespace {

// When a column shows.
bool spread(const ShotTable& t) { return t.spread; }
// An empty optional equals no unit, so without --angles both this and in_moa() are false and no
// angle column shows.
bool in_mil(const ShotTable& t) { return t.setup->shot.angles == ballistics::AngleUnit::mil; }
bool in_moa(const ShotTable& t) { return t.setup->shot.angles == ballistics::AngleUnit::moa; }
bool drift_mil(const ShotTable& t) { return in_mil(t) && drift(t); }
bool drift_moa(const ShotTable& t) { return in_moa(t) && drift(t); }
bool clicks(const ShotTable& t) { return t.setup->shot.click.has_value(); }
// Clicks to the side: with --click and a drift.
bool sideways(const ShotTable& t) { return clicks(t) && drift(t); }

// A row the page keeps on a narrow screen: the range, and where the bullet strikes.
ShotRow narrow(ShotRow row) {
  row.narrow = true;
  return row;
}

// clang-format off
std::vector<ShotRow> make_rows() {
  // head, unit and CSV name (imperial, metric), least width, when it shows, cell, none
  return {
    narrow({"range",    {"yd", "m"}, {"range_yd", "range_m"}, 6, {}, range_of}),
    {"velocity", {"ft/s", "m/s"}, {"velocity_fps", "velocity_mps"}, 10, {}, velocity_of},
    {"energy",   {"ft-lb", "J"}, {"energy_ftlbf", "energy_j"}, 8, {}, energy_of, "-"},
    {"time",     {"s", "s"}, {"time_s", "time_s"}, 8, {}, time_of},
    narrow({"path",     {"in", "cm"}, {"path_in", "path_cm"}, 8, path, path_of}),
    {"low",      {"in", "cm"}, {"path_low_in", "path_low_cm"}, 8, spread, low_of, "-"},
    {"high",     {"in", "cm"}, {"path_high_in", "path_high_cm"}, 8, spread, high_of, "-"},
    narrow({"drift",    {"in", "cm"}, {"drift_in", "drift_cm"}, 8, drift, drift_of}),
    {"path",     {"mil", "mil"}, {"path_mil", "path_mil"}, 8, in_mil, path_angle},
    {"drift",    {"mil", "mil"}, {"drift_mil", "drift_mil"}, 8, drift_mil, drift_angle},
    {"path",     {"moa", "moa"}, {"path_moa", "path_moa"}, 8, in_moa, path_angle},
    {"drift",    {"moa", "moa"}, {"drift_moa", "drift_moa"}, 8, drift_moa, drift_angle},
    {"up",       {"clicks", "clicks"}, {"up_clicks", "up_clicks"}, 7, clicks, up_clicks},
    {"right",    {"clicks", "clicks"}, {"right_clicks", "right_clicks"}, 7, sideways, right_clicks},
  };
}
// clang-format on

}  // namespace

std::span<const ShotRow> shot_rows() {
  // Built on the first call and kept for the life of the program, so the returned span stays
  // valid. The order of the rows is the order of the columns.
  static const std::vector<ShotRow> rows = make_rows();
  return rows;
}

std::vector<ShotLine> shot_lines(const Setup& setup, const ballistics::Trajectory& flight) {
  std::vector<ShotLine> lines;
  for (std::size_t i = 0; i < flight.points.size(); ++i) {
    const ballistics::RangePoint& p = flight.points[i];
    // Points and ranges are matched by index, so the flight must come from this setup, in the same
    // order and with no more points than ranges. Fewer points give a shorter table. The spread is
    // left empty for the caller to fill.
    lines.push_back({setup.ranges[i], p, p.velocity_fps, {}, {}});
  }
  return lines;
}

std::vector<ShotColumn> shot_columns(const ShotTable& table, std::span<const ShotLine> lines,
                                     Printer printer) {
  return columns_of(shot_rows(), table, lines, table.setup->shot.units, printer);
}
std::string columns_csv(const std::vector<ShotColumn>& columns) {
  std::string text;
  for (const ShotColumn& c : columns) text += (text.empty() ? "" : ",") + c.csv;
  text += '\n';
  // The first column's cell count sets the number of rows, so every column must hold as many
  // cells; columns_of() gives each one cell a line.
  const std::size_t rows = columns.empty() ? 0 : columns.front().cells.size();
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      text += (k == 0 ? "" : ",") + columns[k].cells[r];
    }
    text += '\n';
  }
  return text;
}

namespace {

// The width of each aligned column: at least one blank wider than its head, unit and cells.
std::vector<std::size_t> aligned_widths(const std::vector<ShotColumn>& columns) {
  std::vector<std::size_t> widths;
  for (const ShotColumn& c : columns) {
    // A "velocity" column of least width 10 stays at 10, since its head needs only 9; a cell of 12
    // characters would widen it to 13. `none` is not measured here, so columns_width() allows for
    // one longer than the column.
    std::size_t w = std::max({c.width, c.head.size() + 1, c.unit.size() + 1});
    for (const std::string& cell : c.cells) w = std::max(w, cell.size() + 1);
    widths.push_back(w);
  }
  return widths;
}

bool holds_line_end(const ShotColumn& c) {
  auto has = [](const std::string& text) { return text.find('\n') != std::string::npos; };
  return has(c.head) || has(c.unit) || has(c.none) ||
         std::any_of(c.cells.begin(), c.cells.end(), has);
}

}  // namespace

std::size_t columns_width(const std::vector<ShotColumn>& columns) {
  // A line end inside a text splits a row over several lines, and the sums below no longer hold;
  // the table is then written out and its lines measured.
  if (std::any_of(columns.begin(), columns.end(), holds_line_end)) {
    const std::string text = columns_aligned(columns);
    std::size_t widest = 0;
    for (std::size_t start = 0; start <= text.size();) {
      // The last line has no line end, so npos is cut to the text's size; start then moves past
      // the size and the loop stops. For "ab\ncde" the ends are 2 and 6, the widths 2 and 3.
      const std::size_t end = std::min(text.find('\n', start), text.size());
      widest = std::max(widest, end - start);
      start = end + 1;
    }
    return widest;
  }
  const std::vector<std::size_t> widths = aligned_widths(columns);
  // The head and unit lines fill every width; a row ends at its last cell's last letter.
  std::size_t widest = 0;
  for (std::size_t w : widths) widest += w;
  const std::size_t rows = columns.empty() ? 0 : columns.front().cells.size();
  for (std::size_t r = 0; r < rows; ++r) {
    std::size_t at = 0, end = 0;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const std::string& cell = columns[k].cells[r];
      const std::string& shown = cell.empty() ? columns[k].none : cell;
      at += std::max(widths[k], shown.size());  // right-aligned: the cell ends here
      const std::size_t last = shown.find_last_not_of(' ');
      // Trailing blanks do not count, as columns_aligned() trims them: "ab " ending at 8 gives 8 -
      // (3 - 1 - 1) = 7. A wholly blank cell leaves `end` at the column before. Any change to that
      // trimming must be made here too.
      if (last != std::string::npos) end = at - (shown.size() - 1 - last);
    }
    widest = std::max(widest, end);
  }
  return widest;
}

std::string columns_aligned(const std::vector<ShotColumn>& columns) {
  const std::vector<std::size_t> widths = aligned_widths(columns);
  // The leading line end puts an empty line above the table.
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
    // The search stops at the latest at the line end before this row, so a row of blanks only
    // becomes an empty line and earlier rows stay untouched.
    text.erase(text.find_last_not_of(' ') + 1);  // blank cells at the end of a row
    text += '\n';
  }
  return text;
}

}  // namespace spload
