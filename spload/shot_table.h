#ifndef SPLOAD_SHOT_TABLE_H_
#define SPLOAD_SHOT_TABLE_H_

// The columns of a downrange table, in one place for every command that prints one:
// range, velocity, energy, time, path and drift, their spread, angles and clicks, in the
// units of --units, as CSV or as aligned columns that widen rather than run together.
//
// A table is a list of column rows. Each row is one column: its heading and unit, its CSV
// name in each unit system, whether it shows for the setup, and how its cell is made from
// what a range gives. The printers (CSV, aligned text, a page) read the rows, never the
// place of a column.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "spload/shot_options.h"

namespace spload {

/// The printers a column is shown by.
enum Printer : unsigned { kTextPrinter = 1, kCsvPrinter = 2, kPagePrinter = 4, kAllPrinters = 7 };

/// One column of a table of lines of type `Line`, shown for a `Context`.
template <class Context, class Line>
struct ColumnRow {
  std::string head;                                // "path"
  std::array<std::string, 2> unit;                 // imperial, metric: "in", "cm"
  std::array<std::string, 2> csv;                  // imperial, metric: "path_in", "path_cm"
  std::size_t width = 8;                           // the least width of the aligned column
  std::function<bool(const Context&)> shows = {};  // none: always
  std::function<std::string(const Context&, const Line&)> cell = {};  // "" for none
  std::string none = "";  // what the aligned table and the page show for ""
  unsigned printers = kAllPrinters;
  /// The columns the text keeps together when it has to break the table: those of one
  /// group; an empty group is that of the unit.
  std::string group = "";
  bool words = false;   // words rather than a number: left-aligned on the page
  bool narrow = false;  // kept on a narrow screen: the page under 600 px shows only these
};

/// A column of a table made for one printer: its cells, one a line.
struct ShotColumn {
  std::string csv;                 // "range_yd"
  std::string head;                // "range"
  std::string unit;                // "yd"
  std::size_t width;               // the least width of the aligned column
  std::vector<std::string> cells;  // one a range reached; "" for none
  std::string none = "";           // what the aligned table shows for ""
  std::string group = "";          // kept together in the text: the unit's when empty
  bool words = false;
  bool narrow = false;
};

/// The columns of `rows` that show for `context` and `printer`, each with its cell of every
/// line.
template <class Context, class Line>
std::vector<ShotColumn> columns_of(std::span<const ColumnRow<Context, Line>> rows,
                                   const Context& context, std::span<const Line> lines,
                                   UnitSystem units, Printer printer) {
  const std::size_t u = units == UnitSystem::metric ? 1 : 0;
  std::vector<ShotColumn> columns;
  for (const ColumnRow<Context, Line>& row : rows) {
    if (!(row.printers & printer) || (row.shows && !row.shows(context))) continue;
    ShotColumn c{row.csv[u], row.head,  row.unit[u], row.width, {},
                 row.none,   row.group, row.words,   row.narrow};
    for (const Line& line : lines) c.cells.push_back(row.cell(context, line));
    columns.push_back(std::move(c));
  }
  return columns;
}

/// The rows of a table of `Line` that show the rows of a table of `From` lines: each cell
/// that of the line and context `line` and `context` give.
template <class Context, class Line, class FromContext, class From>
std::vector<ColumnRow<Context, Line>> lifted_rows(
    std::span<const ColumnRow<FromContext, From>> rows,
    std::function<const FromContext&(const Context&)> context,
    std::function<const From&(const Line&)> line) {
  std::vector<ColumnRow<Context, Line>> out;
  for (const ColumnRow<FromContext, From>& row : rows) {
    ColumnRow<Context, Line> r{row.head, row.unit,     row.csv,   row.width, {},        {},
                               row.none, row.printers, row.group, row.words, row.narrow};
    if (row.shows) r.shows = [=](const Context& c) { return row.shows(context(c)); };
    r.cell = [=](const Context& c, const Line& l) { return row.cell(context(c), line(l)); };
    out.push_back(std::move(r));
  }
  return out;
}

/// What one range of a shot gives its cells.
struct ShotLine {
  GivenRange range;
  ballistics::RangePoint point;  // time, path and drift of the shot
  double velocity_fps = 0;       // shown: the shot's, or on a card the catalog's
  /// With the muzzle velocity's spread: the path at mean - SD and mean + SD.
  std::optional<double> low_in, high_in;
};

/// What a shot's columns are shown for.
struct ShotTable {
  const Setup* setup = nullptr;
  bool spread = false;  // the path's spread columns show
};

using ShotRow = ColumnRow<ShotTable, ShotLine>;

/// The columns of a shot, in their order: range, velocity, energy, time, path, its spread,
/// drift; then path and drift as angles (mil or moa) and as clicks. Imperial: whole ft/s and
/// ft-lbf (half up), path and drift in 2 decimals; metric: whole m/s and J, path and drift
/// in cm with 1 decimal, each rounded half away from zero from the unrounded value. Angles
/// in 2 decimals and clicks are blank at range 0.
std::span<const ShotRow> shot_rows();

/// The cells of path and drift as angles (--angles) and as clicks to dial (--click): ""
/// at range 0. The clicks are the turn that brings the bullet to the aim: + up, + right.
std::string path_angle(const ShotTable& table, const ShotLine& line);
std::string drift_angle(const ShotTable& table, const ShotLine& line);
std::string up_clicks(const ShotTable& table, const ShotLine& line);
std::string right_clicks(const ShotTable& table, const ShotLine& line);

/// The lines of a trajectory at the setup's ranges, each velocity the shot's.
std::vector<ShotLine> shot_lines(const Setup& setup, const ballistics::Trajectory& flight);

/// The columns of shot_rows() that show for the table and the printer.
std::vector<ShotColumn> shot_columns(const ShotTable& table, std::span<const ShotLine> lines,
                                     Printer printer);

/// The columns as CSV: the header of the csv names, one row a range.
std::string columns_csv(const std::vector<ShotColumn>& columns);

/// The columns aligned under their head and unit lines, each right-aligned and at least
/// one blank wider than its widest cell; an empty cell shows the column's `none`.
std::string columns_aligned(const std::vector<ShotColumn>& columns);

/// The widest line of columns_aligned(columns), without writing them.
std::size_t columns_width(const std::vector<ShotColumn>& columns);

}  // namespace spload

#endif  // SPLOAD_SHOT_TABLE_H_
