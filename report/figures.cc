/*
 * Fills a load's figures at one range through the game guide's rater, and finds how far out a load
 * holds a class. The range search works on places sorted by distance, so the catalog may list its
 * ranges in any order.
 */
#include "report/figures.h"

#include <algorithm>
#include <numeric>

namespace ggreport {

std::vector<Figure> report_figures(const gameguide::GameGuide& guide) {
  return gameguide::figure_list(guide);
}

const gameguide::LimitTable* bounds_of(const Figure& figure, const gameguide::Working& w) {
  return gameguide::bounds_of(figure, w.guide);
}

void compute_range(gameguide::Rater& rater, const gameguide::Cartridge& c, int slot, float range,
                   RangeFigures& out) {
  const float vel = c.v[slot];
  out.range = range;
  out.velocity = vel;
  out.energy = gameguide::energy(c, vel);
  const std::vector<gameguide::RatedFigure>& rated = rater.rate(gameguide::Load{c.dia, c.wgt, vel});
  // Resizing keeps the storage of an `out` used before, and each entry is then overwritten, so
  // nothing of the previous load remains.
  out.figures.resize(rated.size());
  for (std::size_t i = 0; i < rated.size(); ++i) {
    out.figures[i] = Rated{rated[i].value, rated[i].cls};
  }
}

// Sorts indices, not ranges, so that they still point into a load's `ranges`: 100, 300, 200 gives
// 0, 2, 1.
std::vector<std::size_t> shortest_first(const std::vector<float>& ranges) {
  std::vector<std::size_t> order(ranges.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return ranges[a] < ranges[b]; });
  return order;
}

std::optional<float> longest_range(const Load& load, std::size_t figure, int cls) {
  std::vector<float> ranges;
  for (const RangeFigures& r : load.ranges) ranges.push_back(r.range);
  return longest_range(load, shortest_first(ranges), figure, cls);
}

std::optional<float> longest_range(const Load& load, const std::vector<std::size_t>& order,
                                   std::size_t figure, int cls) {
  std::optional<float> longest;
  for (std::size_t i : order) {
    // Stops at the first shortfall even if a later range would reach the class again. For class 3,
    // a load with classes 3, 2, 3 at 100, 200, 300 yd gets 100. An unrated -1 falls short of any
    // class from 0 up, and a load without ranges gives none.
    if (load.ranges[i].figures[figure].cls < cls) break;
    longest = load.ranges[i].range;
  }
  return longest;
}

}  // namespace ggreport
