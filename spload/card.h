#ifndef SPLOAD_CARD_H_
#define SPLOAD_CARD_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "spload/card_verdict.h"
#include "spload/load_options.h"
#include "spload/shot_options.h"

namespace spload {

/// The game guide as a card rates a load by it.
struct CardGuide {
  /// The classes of the rated figures of the load at a velocity (whole ft/s), 0 = P to
  /// 15 = 4H, -1 below P, in the order of ggreport's CSV.
  std::function<void(float velocity_fps, std::vector<int>& classes)> rate;
  /// The quarry of a class as a reader is told it ("elk, moose"), and its code ("3").
  std::function<std::string(int)> quarry_of;
  std::function<std::string(int)> code_of;
};

/// What a card is asked for.
struct CardRequest {
  CardRequest(LoadOptions l, const ballistics::Weather& w, const ShotOptions& s)
      : load(std::move(l)), weather(w), shot(s) {}

  LoadOptions load;  // weight and diameter given
  ballistics::Weather weather;
  ShotOptions shot;  // with the zero and the wind the card uses
  bool wind_given = false;
  std::vector<int> ranges;  // yd, rising
  int quarry = 0;
  std::optional<std::size_t> figure;  // a place among the rated figures
  std::string figure_name;            // its name, "" for all
  std::string guide_name;             // the limit file, for the heading
  std::optional<double> vital_in;     // the vital zone's size, when given
};

/// One range of a card.
struct CardLine {
  int range_yd = 0;
  ballistics::RangePoint shot;  // time, path and drift of the shot
  int velocity_fps = 0;         // the catalog velocity: bore level, no wind
  double energy_ftlbf = 0;      // at that velocity, whole ft-lb
  Verdict verdict;
};

/// A load against a quarry at each range.
struct Card {
  CardRequest request;
  ballistics::Air air;
  std::vector<CardLine> lines;  // the ranges reached
  ballistics::Trajectory flight;
  std::string closing;  // the verdict line
};

/// Works out a card: the velocities as catalogs store them (ballistics::velocities_at),
/// rated at exactly those by `guide`, and the path and drift of the shot. The ranges past
/// the point where the bullet is given up have no line.
Card make_card(const CardRequest& request, const CardGuide& guide);

/// The heading lines of a card, each ended: the load, the air, the sight and wind, and the
/// quarry.
std::string card_heading(const Card& card, const CardGuide& guide);

/// The card as aligned text within 80 columns: the heading, the range table, the closing
/// line.
std::string card_text(const Card& card, const CardGuide& guide);

/// The card as CSV: range_yd,velocity_fps,energy_ftlbf,time_s,path_in,drift_in,
/// figures_reaching,figures_rated,enough,majority_class.
std::string card_csv(const Card& card, const CardGuide& guide);

/// The ranges of a card as shown: "350 yd".
std::vector<std::string> card_ranges(const Card& card);

}  // namespace spload

#endif  // SPLOAD_CARD_H_
