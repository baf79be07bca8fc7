#ifndef REPORT_FIGURES_H_
#define REPORT_FIGURES_H_

#include <optional>
#include <string>
#include <vector>

#include "gameguide/quarry.h"
#include "gameguide/rate.h"
#include "gameguide/working.h"

namespace ggreport {

/// The figures of the report, as the game guide rates a load by them.
using Figure = gameguide::Figure;
using FigureKind = gameguide::FigureKind;

/// The figures in report order (gameguide::figure_list).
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

/// Works out every figure of a cartridge at its velocity slot `slot` (range `range`) into
/// `out` (whose storage is reused) with `rater`, the game guide's rater of the report's
/// settings and tables: one entry per figure of report_figures.
void compute_range(gameguide::Rater& rater, const gameguide::Cartridge& c, int slot, float range,
                   RangeFigures& out);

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

/// The class codes as a reader types and reads them ("P", "1A", "2").
using gameguide::class_code;
using gameguide::parse_class_code;

}  // namespace ggreport

#endif  // REPORT_FIGURES_H_
