#include "spload/ladder.h"

#include <algorithm>
#include <cmath>

#include "ballistics/units.h"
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
  std::stable_sort(rungs.begin(), rungs.end(),
                   [](const Rung& a, const Rung& b) { return a.charge_gr < b.charge_gr; });
  const chrono::SpeedUnit unit = metric ? chrono::SpeedUnit::mps : chrono::SpeedUnit::fps;
  Ladder ladder;
  ladder.metric = metric;
  for (Rung& rung : rungs) {
    chrono::Statistics stats = rung.series.statistics(unit);
    ladder.steps.push_back({std::move(rung), stats, std::nullopt, false});
  }
  auto charge = [&](std::size_t i) {
    return ladder.steps[i].rung.charge_gr * (metric ? ballistics::kGramsPerGrain : 1);
  };
  auto mean = [&](std::size_t i) { return ladder.steps[i].stats.mean_value(); };
  std::vector<double> gains;
  for (std::size_t i = 1; i < ladder.steps.size(); ++i) {
    ladder.steps[i].gain = (mean(i) - mean(i - 1)) / (charge(i) - charge(i - 1));
    gains.push_back(*ladder.steps[i].gain);
  }
  if (gains.size() >= kFewestPairs) {
    std::vector<double> sorted = gains;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    ladder.median_gain = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    const double half = *ladder.median_gain / 2;
    for (std::size_t i = 1; i < ladder.steps.size(); ++i) {
      const double gain = *ladder.steps[i].gain;
      ladder.steps[i].flat = gain < half - kTie * std::max(1.0, std::fabs(half));
    }
    for (std::size_t i = 1; i < ladder.steps.size(); ++i) {
      if (!ladder.steps[i].flat) continue;
      if (!ladder.bands.empty() && ladder.bands.back().last == i - 1) {
        ladder.bands.back().last = i;
      } else {
        ladder.bands.push_back({i - 1, i, 0});
      }
    }
    for (FlatBand& band : ladder.bands) {
      band.gain = (mean(band.last) - mean(band.first)) / (charge(band.last) - charge(band.first));
    }
  }
  for (std::size_t i = 0; i < ladder.steps.size(); ++i) {
    if (ladder.steps[i].stats.count() < 2) continue;
    if (!ladder.any_sd ||
        ladder.steps[i].stats.sd_value() < ladder.steps[ladder.lowest_sd].stats.sd_value()) {
      ladder.lowest_sd = i;
      ladder.any_sd = true;
    }
  }
  return ladder;
}

std::optional<std::size_t> flattest(const Ladder& ladder) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < ladder.bands.size(); ++i) {
    // The velocity that moves least, up or down.
    if (!best || std::fabs(ladder.bands[i].gain) < std::fabs(ladder.bands[*best].gain)) best = i;
  }
  return best;
}

std::size_t middle_of(const FlatBand& band) { return band.first + (band.last - band.first) / 2; }

}  // namespace spload
