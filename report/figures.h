#ifndef REPORT_FIGURES_H_
#define REPORT_FIGURES_H_

#include <optional>
#include <string>
#include <vector>

#include "gameguide/formula_rows.h"
#include "gameguide/working.h"

namespace ggreport {

/// Where a figure comes from: a row of the main or additional screen, or one multiplier
/// row of the G screen (WGT_IDX, PEN_IDX) or of the penetration screen (WETPK, GELL).
enum class FigureKind { formula, wgt_idx, pen_idx, wetpk, gell };

/// One figure of the report.
struct Figure {
  std::string key;          // column name: "TLR", "JAM", "GRAYS", "WGT_IDX 1.00", "GELL 1.40xD"
  std::string label;        // screen label without "=": "TAYLOR K.O.", "WGT_IDX SWC"
  std::string_view screen;  // the screen that shows it: "MAIN", "ADDITIONAL", "G", "C"
  FigureKind kind = FigureKind::formula;
  const gameguide::FormulaRow* row = nullptr;  // formula figures
  int slot = 0;                                // diameter multiplier slot 1 to 8, index figures

  /// False only for JAM, which no table rates.
  bool rated() const { return row == nullptr || row->rating != gameguide::Rating::unrated; }
};

/// The figures in report order: the seventeen main-screen rows, the additional rows
/// (OGW only once), WGT_IDX for the eight multipliers, PEN_IDX, WETPK and GELL for the
/// seven that leave out the semi-wadcutter row. The keys of the index figures show the
/// multipliers of the game guide through "#.##".
std::vector<Figure> report_figures(const gameguide::GameGuide& guide);

/// The table that rates a figure and whose bounds a chart draws; null for JAM.
const gameguide::LimitTable* bounds_of(const Figure& figure, const gameguide::Working& w);

/// A figure's value at one range and the class it reaches (-1 when not rated).
struct Rated {
  float value = 0;
  int cls = -1;
};

/// Every figure of a load at one catalog range.
struct RangeFigures {
  float range = 0;             // yd
  float velocity = 0;          // ft/s
  float energy = 0;            // ft-lb
  std::vector<Rated> figures;  // in the order of the figure list
};

/// Works out every figure of the current cartridge of `w` at its velocity slot `slot` into
/// `out` (whose storage is reused), with the same routines, settings and tables as the
/// screens. The cartridge's sectional density and area must have been set
/// (set_cartridge_quantities).
void compute_range(gameguide::Working& w, const std::vector<Figure>& figures, int slot,
                   RangeFigures& out);

/// Sets the sectional density and frontal area of the current cartridge.
void set_cartridge_quantities(gameguide::Working& w);

/// One load of a catalog with its figures at every range, in header order.
struct Load {
  int position = 0;  // record number in the catalog, from 1
  gameguide::Cartridge cartridge;
  std::vector<RangeFigures> ranges;
};

/// The longest range out to which a load reaches class `cls` or a higher one by a figure:
/// the ranges are taken from the shortest on, and the first one where the load falls
/// short ends the run. None when it falls short at the shortest range already.
std::optional<float> longest_range(const Load& load, std::size_t figure, int cls);

/// The places of ranges from the shortest on (equal ranges in their order).
std::vector<std::size_t> shortest_first(const std::vector<float>& ranges);

/// As above, for a load whose ranges are in the order `order` gives, from the shortest on.
std::optional<float> longest_range(const Load& load, const std::vector<std::size_t>& order,
                                   std::size_t figure, int cls);

/// The class code without the blank of the one-digit codes: "P", "1A", "2".
std::string class_code(int cls);

/// The class of a code as `class_code` gives it, in upper or lower case; none otherwise.
std::optional<int> parse_class_code(std::string_view code);

}  // namespace ggreport

#endif  // REPORT_FIGURES_H_
