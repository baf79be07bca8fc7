/*
 * Computes a bullet's stability factor from its dimensions, twist and speed, then corrects it for
 * the air, after rejecting unusable inputs.
 */
#include "ballistics/spin.h"

#include <cmath>
#include <stdexcept>

namespace ballistics {

double miller_stability(const Twist& twist, const Weather& weather) {
  for (double value : {twist.weight_gr, twist.diameter_in, twist.length_in, twist.twist_in,
                       twist.muzzle_velocity, weather.pressure_inhg}) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    // Temperature is not checked here.
    if (!(value > 0 && std::isfinite(value))) {
      throw std::invalid_argument(
          "stability needs weight, diameter, length, twist, velocity "
          "and pressure above 0");
    }
  }
  const double d = twist.diameter_in;
  const double t = twist.twist_in / d;
  const double l = twist.length_in / d;
  const double sg = 30 * twist.weight_gr / (t * t * d * d * d * l * (1 + l * l));
  return sg * std::cbrt(twist.muzzle_velocity / 2800) * ((weather.temperature_f + 460) / 519) *
         (29.92 / weather.pressure_inhg);
}

}  // namespace ballistics
