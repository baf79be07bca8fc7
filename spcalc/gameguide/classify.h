#ifndef SPCALC_GAMEGUIDE_CLASSIFY_H_
#define SPCALC_GAMEGUIDE_CLASSIFY_H_

#include "spcalc/gameguide/classes.h"

namespace common {
class Console;
}

namespace spcalc {

/// The class a value reaches in a limit table: the highest index 1 to 15 whose limit is
/// at or below the value, else 0 ("P "), negative values included. Slots 0 and 16 are
/// not read.
int gg_classify(float value, const LimitTable& table);

/// How class bounds are shown: the bounds themselves, or (expanded) the per-cent position
/// of `value` between them.
struct LimitsForm {
  bool expanded = false;
  float value = 0;  // the value last classified
};

/// Prints the bounds of a class ("0.78-1.6", "12800-26K", "0- - ") or, expanded, the
/// value's position between them through "###%", on the current line.
void gg_limits(common::Console& console, const LimitsForm& form, float lower, float upper);

/// One blank, then gg_limits.
void gg_limits_sp(common::Console& console, const LimitsForm& form, float lower, float upper);

/// Prints a game weight in pounds through a mask chosen by its size: "##.#" up to
/// "###,###", then millions through "##.##M" or "####M".
void gg_weight(common::Console& console, float weight);

}  // namespace spcalc

#endif  // SPCALC_GAMEGUIDE_CLASSIFY_H_
