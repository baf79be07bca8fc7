#ifndef SPCALC_SCREENS_CLASS_BOUNDS_H_
#define SPCALC_SCREENS_CLASS_BOUNDS_H_

namespace console {
class Console;
}

namespace spcalc {

/// How class bounds are shown: the bounds themselves, or (expanded) the per-cent position
/// of `value` between them.
struct LimitsForm {
  bool expanded = false;
  float value = 0;  // the value last classified
};

/// Prints the bounds of a class ("0.78-1.6", "12800-26K", "0- - ") or, expanded, the
/// value's position between them through "###%", on the current line.
void gg_limits(console::Console& console, const LimitsForm& form, float lower, float upper);

/// One blank, then gg_limits.
void gg_limits_sp(console::Console& console, const LimitsForm& form, float lower, float upper);

/// Prints a game weight in pounds through a mask chosen by its size: "##.#" up to
/// "###,###", then millions through "##.##M" or "####M".
void gg_weight(console::Console& console, float weight);

}  // namespace spcalc

#endif  // SPCALC_SCREENS_CLASS_BOUNDS_H_
