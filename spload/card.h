#ifndef SPLOAD_CARD_H_
#define SPLOAD_CARD_H_

// The hunter's card: one load against one quarry class at each range. The velocity and
// energy are those a catalog made by `spload add` holds (bore level, no wind), and the
// figures are rated at exactly that velocity; path, drift, angles and clicks are those of
// the shot as `spload table` gives them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "gameguide/guide_reader.h"
#include "spload/card_verdict.h"
#include "spload/point_blank.h"
#include "spload/shot_options.h"
#include "spload/shot_table.h"

namespace spload {

/// The game guide as a card rates a load by it.
struct CardGuide {
  /// The classes of the rated figures of the load at a velocity (whole ft/s), 0 = P to
  /// 15 = 4H, -1 below P, in the order of ggreport's CSV.
  std::function<void(float velocity_fps, std::vector<int>& classes)> rate;
  /// Their values at a velocity, in the same order: the stored singles ggreport's CSV
  /// writes. A guide without it gives the card no values (the counts stay).
  std::function<void(float velocity_fps, std::vector<float>& values)> values;
  /// The rated figures' names as ggreport's CSV heads them; empty in a guide that has none.
  std::vector<std::string> figures;
  /// The rated figure at a place in words, as ggreport's legend spells it out; unset in a
  /// guide that has none.
  std::function<std::string(std::size_t)> meaning_of;
  /// The quarry of a class as a reader is told it ("elk, moose"), and its code ("3").
  std::function<std::string(int)> quarry_of;
  /// The game weights of a class, lb (gameguide::class_weight_band); unset: none shown.
  std::function<gameguide::WeightBand(int)> band_of;
  std::function<std::string(int)> code_of;
};

/// What a card is asked for.
struct CardRequest {
  explicit CardRequest(const Setup& s) : setup(s) {}

  Setup setup;  // the load (weight and diameter given), air, shot and ranges of the card
  int quarry = 0;
  std::optional<std::size_t> figure;  // a place among the rated figures
  std::string figure_name;            // its name, "" for all
  std::string guide_name;             // the limit file, for the heading
  /// With --vital: the zone and its point-blank range.
  std::optional<double> vital_in;
  std::optional<PointBlankRange> point_blank;
  bool best_zero = false;        // sighted at the point-blank range's zero: no zero was given
  std::optional<GivenRange> at;  // --at: where to hold (one of the setup's ranges)
  bool why = false;              // --why: the figures' lines after the table
};

/// One range of a card.
struct CardLine {
  std::string range;            // as shown: "350" (yd or m)
  ballistics::RangePoint shot;  // time, path and drift of the shot
  int velocity_fps = 0;         // the catalog velocity: bore level, no wind, whole ft/s
  Verdict verdict;
  std::vector<int> classes;   // of the rated figures at the velocity (CardGuide::rate)
  std::vector<float> values;  // their values, when the guide gives them
  /// What the shot's columns show: the shot, its velocity and energy the catalog's.
  ShotLine table;
};

/// A load against a quarry at each range.
struct Card {
  CardRequest request;
  ballistics::Trajectory flight;       // the shot
  std::vector<CardLine> lines = {};    // the ranges reached
  bool spread_columns = false;         // the path's spread shows (lines' table.low_in, high_in)
  std::string unit = {};               // of the ranges: "yd" or "m"
  std::string closing = {};            // the verdict line
  std::string hold = {};               // with --at: where the bullet strikes and where to hold
  std::string spread = {};             // the path spread in words, with --chrono or --mv-sd
  ballistics::Sighting sighting = {};  // of the shot, for the heading's "Path:" line
};

/// Works out a card. The ranges past the point where the bullet is given up have no line.
Card make_card(const CardRequest& request, const CardGuide& guide);

/// The line of --at: "At 300 yd: the bullet strikes 8.4 in low and 7.0 in right: hold 8.4 in
/// high and 7.0 in left (2.68 moa up, 2.22 moa left), or dial 11 clicks up and 9 left." The
/// hold is minus the path and drift, to 0.1 in (1 cm); the angles and clicks are the cells of
/// the card's columns at that range (with --angles, --click); a side that rounds to nothing is
/// left out.
std::string hold_line(const Card& card);

/// What the signs of the columns mean, for the foot of the table and the page: path and
/// drift, and with --click the clicks.
std::string sign_words(const Setup& setup);

/// The heading lines of a card, each ended: those of the table (load, air, sight, wind),
/// and the quarry.
std::string card_heading(const Card& card, const CardGuide& guide);

/// A game weight as the card shows it: "800 lb" (as ggreport's page writes it), or in kg
/// under --units metric to three figures ("363 kg", "0.354 kg"); `unit` false for the
/// number alone.
std::string weight_words(float lb, UnitSystem units, bool unit = true);

/// What the card's columns are shown for.
struct CardTable {
  const Card* card = nullptr;
  const CardGuide* guide = nullptr;
  ShotTable shot;
};

using CardRow = ColumnRow<CardTable, CardLine>;

/// The card's columns, in their order: those of the shot (shot_rows()), then the verdict:
/// for the text and the page "figures" (33/61), "enough" (yes/no) and "majority" ("2M
/// bear"); in CSV figures_reaching, figures_rated, enough and majority_class (the code).
std::span<const CardRow> card_rows();

/// The columns of card_rows() that show on the card for `printer`.
std::vector<ShotColumn> card_columns(const Card& card, const CardGuide& guide, Printer printer);

/// The card as aligned text: the heading, the range table, the notes of the flight, the
/// closing line (within 79 columns) and, with a vital zone, the zone's lines (zone_lines()).
std::string card_text(const Card& card, const CardGuide& guide);

/// The card's working, for --why: after a line that says what follows, one line a rated
/// figure with its name, its value and class at the range asked (--at, else the last) and
/// the farthest of the card's ranges at which it reaches the quarry's class ("-" for none),
/// the farthest first; with --figure that figure first and the others under "not
/// deciding:". Each line ended, within 79 columns.
std::string why_text(const Card& card, const CardGuide& guide);

/// The card's working as CSV (--csv --by-figure): range_yd (range_m),figure,value,class,
/// reaches, one row a range and rated figure in the order of ggreport's CSV columns; the
/// name, value and class code in the forms of ggreport's CSV; reaches yes or no.
std::string by_figure_csv(const Card& card, const CardGuide& guide);

/// The card as CSV: the columns of `spload table` for the shot, then
/// figures_reaching,figures_rated,enough,majority_class.
std::string card_csv(const Card& card, const CardGuide& guide);

}  // namespace spload

#endif  // SPLOAD_CARD_H_
