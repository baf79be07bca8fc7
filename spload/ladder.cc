/*
 * Works out a ladder of powder charges and puts the result into words. work_out sorts the rungs by
 * charge, finds the velocity gained per unit of charge between neighbours, and marks falls, flat
 * bands and the lowest SD; findings turns that Ladder into lines of text and a command to run
 * next. A gain, a fall or a flat mark at step i belongs to the pair i - 1 and i, so step 0 has
 * none. Bands hold indexes into the sorted steps.
 */
#include "spload/ladder.h"

#include <algorithm>
#include <cmath>

#include "ballistics/units.h"
#include "common/printable.h"
#include "spload/columns.h"

namespace spload {

namespace {

// What the means' doubles may lose: a gain this close to half the median is a tie, and a
// tie is not below.
constexpr double kTie = 1e-9;

}  // namespace

std::string gain_text(double gain, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Half away from zero; a value a hair below a tie (0.15 as a double) is the tie.
  const double scaled = std::floor(std::fabs(gain) * scale + 0.5 + 1e-7);
  const double rounded = scaled / scale;
  if (scaled == 0) return fixed(0, decimals);
  return (gain < 0 ? "-" : "+") + fixed(rounded, decimals);
}

Ladder work_out(std::vector<Rung> rungs, bool metric) {
  // With charges rising, the divisor of each gain is positive and the gain's sign is that of the
  // velocity change. The charges must differ, since the gain divides by their difference.
  std::stable_sort(rungs.begin(), rungs.end(),
                   [](const Rung& a, const Rung& b) { return a.charge_gr < b.charge_gr; });
  const chrono::SpeedUnit unit = metric ? chrono::SpeedUnit::mps : chrono::SpeedUnit::fps;
  Ladder ladder;
  ladder.metric = metric;
  for (Rung& rung : rungs) {
    // The statistics have to be taken before the next line moves the rung, and its series, away.
    chrono::Statistics stats = rung.series.statistics(unit);
    ladder.steps.push_back({std::move(rung), stats, std::nullopt, false});
  }
  auto charge = [&](std::size_t i) {
    return ladder.steps[i].rung.charge_gr * (metric ? ballistics::kGramsPerGrain : 1);
  };
  auto mean = [&](std::size_t i) { return ladder.steps[i].stats.mean_value(); };
  std::vector<double> gains;
  for (std::size_t i = 1; i < ladder.steps.size(); ++i) {
    // A mean of 2700 at 40 grains and 2720 at 40.5 is a gain of 20 / 0.5 = 40 ft/s per grain.
    ladder.steps[i].gain = (mean(i) - mean(i - 1)) / (charge(i) - charge(i - 1));
    // Equal means lose nothing, whatever their doubles say.
    ladder.steps[i].falls = *ladder.steps[i].gain < -kTie * std::max(1.0, mean(i));
    gains.push_back(*ladder.steps[i].gain);
  }
  // The spread is shown as finely as the finest recorded speed, but with no more than
  // kMeanDecimals.
  for (const Step& step : ladder.steps) {
    for (const chrono::Decimal& speed : step.rung.series.speeds) {
      ladder.spread_decimals = std::max(ladder.spread_decimals, speed.decimals);
    }
  }
  ladder.spread_decimals = std::min(ladder.spread_decimals, chrono::kMeanDecimals);
  // With fewer pairs median_gain stays empty, no step is flat and there are no bands; falls are
  // already marked and stand.
  if (gains.size() >= kFewestPairs) {
    std::vector<double> sorted = gains;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Gains of 10, 30, 40 and 50 have the median (30 + 40) / 2 = 35. Half of it is 17.5, so only
    // the gain of 10 is flat.
    ladder.median_gain = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    const double half = *ladder.median_gain / 2;
    for (std::size_t i = 1; i < ladder.steps.size(); ++i) {
      const double gain = *ladder.steps[i].gain;
      ladder.steps[i].flat =
          !ladder.steps[i].falls && gain < half - kTie * std::max(1.0, std::fabs(half));
    }
    for (std::size_t i = 1; i < ladder.steps.size(); ++i) {
      if (!ladder.steps[i].flat) continue;
      // Flat steps in a row grow one band: flat at 3 and 4 gives charges 2 to 4. Flat at 3 and 5
      // gives two bands, 2 to 3 and 4 to 5, because step 4 lies between them.
      if (!ladder.bands.empty() && ladder.bands.back().last == i - 1) {
        ladder.bands.back().last = i;
      } else {
        ladder.bands.push_back({i - 1, i, 0});
      }
    }
    for (FlatBand& band : ladder.bands) {
      // The gain is taken from end to end, so a wide step in charge counts for more than a narrow
      // one.
      band.gain = (mean(band.last) - mean(band.first)) / (charge(band.last) - charge(band.first));
    }
  }
  for (std::size_t i = 0; i < ladder.steps.size(); ++i) {
    // One shot has no spread, so such a charge cannot win. The comparison below is strict, so of
    // equal SDs the lower charge is kept; lowest_sd means something only when any_sd is set.
    if (ladder.steps[i].stats.count() < 2) continue;
    if (!ladder.any_sd ||
        ladder.steps[i].stats.sd_value() < ladder.steps[ladder.lowest_sd].stats.sd_value()) {
      ladder.lowest_sd = i;
      ladder.any_sd = true;
    }
  }
  return ladder;
}

// Empty when there are no bands; of two equally flat bands the one with the lower charges wins.
std::optional<std::size_t> flattest(const Ladder& ladder) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < ladder.bands.size(); ++i) {
    // The velocity that moves least, up or down.
    if (!best || std::fabs(ladder.bands[i].gain) < std::fabs(ladder.bands[*best].gain)) best = i;
  }
  return best;
}

// Charges 2 to 4 give 3. An even count has no middle and gives the lower of the two: 2 to 3 gives
// 2, and 2 to 5 gives 3.
std::size_t middle_of(const FlatBand& band) { return band.first + (band.last - band.first) / 2; }

namespace {

// The --chrono of spload add that takes the shots this series gave the ladder: its file and
// series, the shots left out, and the unit of a bare list given one.
std::string add_choice(const chrono::ChosenSeries& chosen) {
  // The names are quoted as shell words because the text becomes part of a command line.
  std::string text = common::shell_word(chosen.file->name) + " --series " +
                     common::shell_word(chosen.series->name);
  if (!chosen.excluded.empty()) {
    std::string shots;
    for (int shot : chosen.excluded) shots += (shots.empty() ? "" : ",") + std::to_string(shot);
    text += " --exclude " + shots;
  }
  if (chosen.file->format == chrono::Format::speed_list && !chosen.file->unit_assumed) {
    text += " --list-unit " + std::string(chrono::unit_name(chosen.file->unit));
  }
  return text;
}

}  // namespace

// Keeps the end of a long name: at width 30, three dots and the last 27 characters. The width must
// be at least 3, as the subtraction is unsigned.
std::string within(const std::string& name, std::size_t width) {
  if (name.size() <= width) return name;
  return "..." + name.substr(name.size() - (width - 3));
}

// names goes by the index of the sorted steps, not by the order in which the rungs were given. The
// first finding holds the results; a lead-in and a command follow only when there is a flat band.
std::vector<LadderFinding> findings(const Ladder& ladder, const std::vector<std::string>& names) {
  const bool metric = ladder.metric;
  const std::string speed = metric ? "m/s" : "ft/s", mass = metric ? "g" : "gr";
  const std::string per = metric ? " m/s per gram" : " ft/s per grain";
  auto pair_text = [&](std::size_t first, std::size_t last) {
    return ladder.steps[first].rung.charge_text + "-" + ladder.steps[last].rung.charge_text + " " +
           mass;
  };
  LadderFinding found;
  if (!ladder.median_gain) {
    found.lines.push_back("Fewer than " + std::to_string(kFewestPairs) +
                          " pairs of charges: no flat spots (the median gain needs " +
                          std::to_string(kFewestPairs) + ").");
  } else if (ladder.bands.empty()) {
    found.lines.push_back("No flat spot: no gain is at least 0 and below half the median of " +
                          gain_text(*ladder.median_gain, 0) + per + ".");
  } else {
    found.lines.push_back("Flat spots (a gain below half the median gain):");
    for (const FlatBand& band : ladder.bands) {
      found.lines.push_back("  " + pair_text(band.first, band.last) + ": " +
                            gain_text(band.gain, 0) + per + ", against a median of " +
                            gain_text(*ladder.median_gain, 0));
    }
  }
  // Falls are listed even when there are too few pairs for a median, since they do not depend on
  // it.
  for (std::size_t i = 1; i < ladder.steps.size(); ++i) {
    if (!ladder.steps[i].falls) continue;
    found.lines.push_back("Falls (noise, not a node): " + pair_text(i - 1, i) + ": " +
                          gain_text(*ladder.steps[i].gain, 0) + per);
  }
  if (ladder.any_sd) {
    const Step& s = ladder.steps[ladder.lowest_sd];
    found.lines.push_back("Lowest SD: " + s.rung.charge_text + " " + mass + " (series " +
                          within(chrono::shown(names[ladder.lowest_sd]), 30) + "), " +
                          s.stats.sd(chrono::kSdDecimals)->text() + " " + speed + ".");
  }
  std::vector<LadderFinding> all = {found};
  if (std::optional<std::size_t> band = flattest(ladder)) {
    const FlatBand& flat = ladder.bands[*band];
    const Step& s = ladder.steps[middle_of(flat)];
    // A band of two charges has no middle one: the lower, of the lower pressure.
    const char* which = flat.last - flat.first == 1 ? "lower" : "middle";
    LadderFinding intro;
    intro.lines.push_back("To put the flattest band's " + std::string(which) + " charge, " +
                          s.rung.charge_text + " " + mass + ", in a catalog:");
    LadderFinding command;
    // The flag sets the command's lines apart from prose. The first ends in a backslash, so the
    // two lines paste into a shell as one command.
    command.command = true;
    command.lines.push_back(
        "spload add CATALOG.DAT --name NAME --bc BC --weight W --diameter D \\");
    command.lines.push_back("    --chrono " + add_choice(s.rung.series));
    all.push_back(std::move(intro));
    all.push_back(std::move(command));
  }
  return all;
}

}  // namespace spload
