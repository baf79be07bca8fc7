#include "spcalc/screens/class_bounds.h"

#include <array>
#include <limits>

#include "common/error.h"
#include "common/mask.h"
#include "console/console.h"

namespace spcalc {

namespace {

// A mask that applies while the value is below its threshold; the value printed is the
// value divided by `unit` ("##K" shows thousands, "##.##M" millions).
struct SizedMask {
  double below;
  common::Mask mask;
  double unit = 1;
};

template <std::size_t N>
using Ladder = std::array<SizedMask, N>;

// The thresholds are single-precision constants unless a step says otherwise. The bounds
// of a class share their steps except the last: the upper bound shows thousands there.
Ladder<7> bound_ladder(const char* last_mask, double last_unit) {
  return {{
      {0.05f, common::parse_mask("#")},
      {0.995f, common::parse_mask("#.##")},
      {9.95f, common::parse_mask("#.#")},
      {99.95f, common::parse_mask("##.#")},
      {999.5f, common::parse_mask("###")},
      {9999.5f, common::parse_mask("####")},
      {99999.5f, common::parse_mask(last_mask), last_unit},
  }};
}

const Ladder<7>& lower_bound_ladder() {
  static const Ladder<7> ladder = bound_ladder("#####", 1);
  return ladder;
}

const Ladder<7>& upper_bound_ladder() {
  static const Ladder<7> ladder = bound_ladder("##K", 1000);
  return ladder;
}

const Ladder<7>& weight_ladder() {
  static const Ladder<7> ladder{{
      {99.95f, common::parse_mask("##.#")},
      {999.5f, common::parse_mask("###")},
      {9999.5f, common::parse_mask("#,###")},
      {99999.5f, common::parse_mask("##,###")},
      {999999.5, common::parse_mask("###,###")},  // a double constant
      {99990000, common::parse_mask("##.##M"), 1000000},
      {std::numeric_limits<double>::infinity(), common::parse_mask("####M"), 1000000},
  }};
  return ladder;
}

// Prints the value through the first step it is below; beyond the last step nothing is
// printed. A scaled value is a single-precision value of its own.
template <std::size_t N>
void print_sized(console::Console& console, const Ladder<N>& ladder, float value) {
  for (const SizedMask& step : ladder) {
    if (value < step.below) {
      console.print_formatted(common::to_single(value / step.unit), step.mask);
      return;
    }
  }
}

}  // namespace

void gg_limits(console::Console& console, const LimitsForm& form, float lower, float upper) {
  if (form.expanded) {
    static const common::Mask percent = common::parse_mask("###%");
    double width = static_cast<double>(upper) - lower;
    // A class of zero width has no position inside it.
    if (width == 0) return;
    double offset = static_cast<double>(form.value) - lower;
    float position = common::to_single(offset / width * 100);
    if (position >= 0) console.print_formatted(position, percent);
    return;
  }
  print_sized(console, lower_bound_ladder(), lower);
  console.print_text("-");
  if (upper == 0) {
    console.print_text(" - ");
    return;
  }
  print_sized(console, upper_bound_ladder(), upper);
}

void gg_limits_sp(console::Console& console, const LimitsForm& form, float lower, float upper) {
  console.print_text(" ");
  gg_limits(console, form, lower, upper);
}

void gg_weight(console::Console& console, float weight) {
  print_sized(console, weight_ladder(), weight);
}

}  // namespace spcalc
