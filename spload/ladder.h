#ifndef SPLOAD_LADDER_H_
#define SPLOAD_LADDER_H_

// A powder ladder: the series of chronograph files paired with the charges they were fired
// with, the velocity each charge gives, the gain from one charge to the next, and the flat
// spots where that gain falls below half the median gain.

#include <optional>
#include <string>
#include <vector>

#include "chrono/shot_choice.h"
#include "chrono/statistics.h"

namespace spload {

/// One charge of the ladder, with the series fired with it.
struct Rung {
  double charge_gr = 0;
  std::string charge_text;  // as printed, in the unit of the ladder
  chrono::ChosenSeries series;
};

/// A rung worked out, in the ladder's units.
struct Step {
  Rung rung;
  chrono::Statistics stats;
  /// Speed gained from the previous charge per unit of charge (ft/s per grain or m/s per
  /// gram); none for the first.
  std::optional<double> gain;
  bool flat = false;   // the second charge of a flat pair
  bool falls = false;  // the second charge of a pair that loses velocity: noise, not a node
};

/// A band of neighbouring charges each pair of which is flat: steps first to last.
struct FlatBand {
  std::size_t first = 0;
  std::size_t last = 0;
  double gain = 0;  // over the whole band, per unit of charge
};

/// The least number of neighbouring pairs that a median gain is taken of.
inline constexpr std::size_t kFewestPairs = 3;

struct Ladder {
  std::vector<Step> steps;            // by rising charge
  std::optional<double> median_gain;  // none below kFewestPairs pairs
  std::vector<FlatBand> bands;
  std::size_t lowest_sd = 0;  // the step with the lowest SD (the first with one)
  bool any_sd = false;        // false when no step has two shots
  bool metric = false;        // m/s and grams
  /// The decimals of the spread, the lowest and the highest speed: those of the files' own
  /// speeds, kSpreadDecimals at least and kMeanDecimals at most.
  int spread_decimals = chrono::kSpreadDecimals;
};

/// Works out the ladder of rungs of strictly rising charges, in m/s and grams when
/// `metric`: a pair that loses velocity falls (noise, not a node); one whose gain is at
/// least 0 and less than half the median gain of all pairs (taken of at least kFewestPairs
/// pairs) is flat.
Ladder work_out(std::vector<Rung> rungs, bool metric);

/// The flattest band: the one whose gain is nearest to none.
std::optional<std::size_t> flattest(const Ladder& ladder);

/// What the heading of a ladder names: --powder, --bullet, and each file with its title.
struct LadderHeading {
  std::string powder;
  std::string bullet;
  struct File {
    std::string name;
    std::string title;
  };
  std::vector<File> files;
};

/// A name within the width left of a line: the end kept, "..." before it.
std::string within(const std::string& name, std::size_t width);

/// What the ladder found, in words, as the text and the page both say it: the flat spots
/// (or why there are none), the pairs that fall, the lowest SD, then the command that puts
/// the flattest band's charge in a catalog. Each part is lines; `command` marks the lines
/// of a command to type.
struct LadderFinding {
  std::vector<std::string> lines;
  bool command = false;
};
std::vector<LadderFinding> findings(const Ladder& ladder, const std::vector<std::string>& names);

/// The step a band's middle stands on (the lower of two middles).
std::size_t middle_of(const FlatBand& band);

/// A gain as printed: one decimal, half away from zero, with its sign ("+113.2").
std::string gain_text(double gain, int decimals = 1);

}  // namespace spload

#endif  // SPLOAD_LADDER_H_
