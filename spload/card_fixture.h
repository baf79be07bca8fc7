#ifndef SPLOAD_CARD_FIXTURE_H_
#define SPLOAD_CARD_FIXTURE_H_

#include <vector>

#include "spload/card.h"

namespace spload::testing {

/// A card asked for a G1 load of `mv` ft/s, BC `bc`, `weight` gr, `diameter` in, in ICAO
/// air, zeroed at 200 yd with 10 mph from the left, against class `quarry` at `ranges`.
inline CardRequest card_request(double mv, double bc, double weight, double diameter,
                                std::vector<int> ranges, int quarry) {
  ShotOptions shot;
  shot.shot.zero_yd = 200;
  shot.wind_mph = 10;
  shot.shot.cross_wind_fps = 10 * 5280.0 / 3600;
  CardRequest r{
      LoadOptions{ballistics::Load{mv, ballistics::BallisticCoefficient(bc)}, weight, diameter},
      ballistics::kIcao, shot};
  r.ranges = std::move(ranges);
  r.quarry = quarry;
  r.guide_name = "DEFAULT.LVL";
  return r;
}

}  // namespace spload::testing

#endif  // SPLOAD_CARD_FIXTURE_H_
