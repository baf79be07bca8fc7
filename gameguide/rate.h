#ifndef GAMEGUIDE_RATE_H_
#define GAMEGUIDE_RATE_H_

// One load rated at one range: every figure of the screens, in the column order of
// ggreport's CSV, with its class. Nothing here prints.
//
// A caller reads the game guide once, as the calculator does, and rates a load at each
// range it wants:
//
//   gameguide::Working w;  // the settings at their start values
//   gameguide::read_guide({"DEFAULT.LVL", "DEFAULT.DFT"}, open_file, std::nullopt,
//                         w.settings, w.guide);  // gameguide/guide_reader.h
//   // a catalog record's velocity at one of its ranges, or one worked out and rounded
//   gameguide::Load load{record.diameter, record.weight, record.velocities[slot]};
//   for (const gameguide::RatedFigure& f : gameguide::rate(load, w.guide, w.settings))
//     if (f.rated) ... f.name, f.value_text(), gameguide::class_text(f.cls) ...

#include <string>
#include <string_view>
#include <vector>

#include "gameguide/formula_rows.h"
#include "gameguide/working.h"

namespace gameguide {

/// Where a figure comes from: a row of the main or additional screen, or one multiplier
/// row of the G screen (WGT_IDX, PEN_IDX) or of the penetration screen (WETPK, GELL).
enum class FigureKind { formula, wgt_idx, pen_idx, wetpk, gell };

/// One figure of the list a load is rated by.
struct Figure {
  std::string key;          // its name, the CSV header text: "TLR", "JAM", "GRAYS",
                            // "WGT_IDX 1.00", "WGT_IDX SWC", "GELL 1.40xD"
  std::string label;        // screen label without "=": "TAYLOR K.O.", "WGT_IDX SWC"
  std::string_view screen;  // the screen that shows it: "MAIN", "ADDITIONAL", "G", "C"
  FigureKind kind = FigureKind::formula;
  const FormulaRow* row = nullptr;  // formula figures
  int slot = 0;                     // diameter multiplier slot 1 to 8, index figures

  /// False only for JAM, which no table rates.
  bool rated() const { return row == nullptr || row->rating != Rating::unrated; }
};

/// The figures in CSV order: the seventeen main-screen rows, the additional rows (OGW
/// only once), WGT_IDX for the eight multipliers, PEN_IDX, WETPK and GELL for the seven
/// that leave out the semi-wadcutter row (slot 2). The names of the index figures show the
/// multipliers of `guide` through "#.##". 62 figures: 61 rated, JAM shown only.
std::vector<Figure> figure_list(const GameGuide& guide);

/// The table that rates a figure and holds its class bounds; null for JAM.
const LimitTable* bounds_of(const Figure& figure, const GameGuide& guide);

/// A load as a catalog holds it, at one range.
struct Load {
  float diameter = 0;  // inch
  float weight = 0;    // grain
  float velocity = 0;  // ft/s at the range, as a catalog holds it (whole ft/s); a
                       // velocity worked out down the range is rounded by the caller
};

/// One figure of a load at one range.
struct RatedFigure {
  std::string name;  // the CSV header text, as Figure::key
  float value = 0;   // the stored single that the screens show and the CSV writes
  int cls = -1;      // 0 "P " to 15 "4H"; -1 for a figure shown only, which no class rates
  bool rated = false;

  /// The value as the CSV prints it: the shortest text that reads back to it.
  std::string value_text() const;
};

/// Rates one load at one range with the game guide's tables (the *.LVL file and the
/// DEFAULT.DFT values) and the settings of menus (3) and (7), exactly as the screens do:
/// every figure of figure_list(guide), in its order. A value that reaches no limit of a
/// rated figure, a negative one included, is class 0. Raises common::ProgramError when a
/// figure cannot be worked out (error 11 for a diameter of 0, error 5 for a negative one,
/// error 6 beyond single precision); prints nothing and keeps no state between calls.
/// Safe to call from several threads at once. It makes the figure list each time: a
/// caller that rates many loads keeps a Rater.
std::vector<RatedFigure> rate(const Load& load, const GameGuide& guide, const Settings& settings);

/// The same into `out`, whose storage is reused.
void rate(const Load& load, const GameGuide& guide, const Settings& settings,
          std::vector<RatedFigure>& out);

/// rate() for load after load with one game guide and one set of settings, which it copies
/// once with their figure list: for a caller that rates many (a catalog, every range of a
/// card). The figures are those rate() gives; one Rater serves one thread at a time, and
/// each thread that rates keeps its own.
class Rater {
 public:
  Rater(const GameGuide& guide, const Settings& settings);

  /// Rates `load` into the Rater's own list, whose names are written once: as
  /// rate(load, guide, settings), valid until the Rater rates again or ends.
  const std::vector<RatedFigure>& rate(const Load& load);

  /// The same, copied into `out`.
  void rate(const Load& load, std::vector<RatedFigure>& out);

  /// The figures it rates, figure_list of its game guide.
  const std::vector<Figure>& figures() const { return figures_; }

 private:
  Working w_;
  std::vector<Figure> figures_;
  std::vector<RatedFigure> rated_;  // the figures' names, and the values of the last load
};

}  // namespace gameguide

#endif  // GAMEGUIDE_RATE_H_
