#ifndef SPLOAD_CARD_VERDICT_H_
#define SPLOAD_CARD_VERDICT_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace spload {

/// What a load does at one range to one quarry class, by the rated figures of the game
/// guide: how many reach the class, and the class most of them reach.
struct Verdict {
  int reaching = 0;  // rated figures whose class is the quarry's or a higher one
  int rated = 0;     // rated figures
  bool enough = false;
  int majority = -1;  // the highest class more than half the figures reach; -1: none
};

/// The verdict from the classes of the rated figures at one range (0 = P to 15 = 4H, -1
/// below P, which reaches no class). Enough when more than half of them reach `quarry`.
/// With `figure` (a place in `classes`), that figure alone decides: enough when it reaches
/// the class, and the majority class is its class; the counts stay those of all figures.
Verdict judge(std::span<const int> classes, int quarry, std::optional<std::size_t> figure = {});

/// How far the verdict holds: the ranges from the first on at which the load is enough.
/// 0: not enough at the first range; the number of ranges: enough at every one.
std::size_t enough_ranges(std::span<const Verdict> by_range);

/// What the closing line needs besides the verdicts.
struct ClosingText {
  int quarry = 0;
  std::span<const std::string> ranges;  // as shown: "350 yd", "300 m"
  std::string_view figure;              // the figure that decides (--figure); "" for all
  /// The quarry of a class as a reader is told it: "elk, moose".
  std::function<std::string(int)> quarry_of;
  /// The class code as shown: "2M", "3".
  std::function<std::string(int)> code_of;
  bool muzzle_first = false;  // the first range is 0, the muzzle
};

/// The line a hunter reads below the card: "Elk, moose (class 3): enough out to 350 yd (33
/// of 61 figures at 350 yd)", "... enough at every range out to 500 yd ...", "... enough
/// only at the muzzle (...)" when that is the first range and the only one it is enough at
/// (never "out to 0 yd"), "... not enough at any range (...)" with the best count and its
/// range. Ranges at which it is enough again after it fell short are told, never hidden:
/// "... not enough at 0 yd (...), but enough from 200 yd out to 300 yd (...)", "... enough
/// out to 100 yd (...), not at 200 yd, again at 300 yd (...)". When the load is not enough at
/// the last range it goes on with the class it is enough for there ("; at 500 yd: 2M,
/// bear", or "below every class").
/// `by_range` holds one verdict per range of `text.ranges`, at least one.
std::string closing_line(std::span<const Verdict> by_range, const ClosingText& text);

}  // namespace spload

#endif  // SPLOAD_CARD_VERDICT_H_
