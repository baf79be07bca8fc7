/*
 * Turns the classes of the rated figures into a verdict for one range, and a row of such verdicts
 * into the sentence that closes the card. judge does the counting; closing_line then uses
 * enough_ranges to find where the load first falls short, and picks its wording from that place
 * and from what follows it. Nothing is kept between calls.
 */
#include "spload/card_verdict.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "gameguide/classes.h"

namespace spload {

namespace {

std::string capitalized(std::string text) {
  // The cast matters because toupper is undefined for negative values other than EOF, which a
  // plain char can hold.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// "(33 of 61 figures at 350 yd)", or with one figure deciding "(OGW 3D at 350 yd)".
std::string counts(const Verdict& v, std::string_view range, const ClosingText& text) {
  if (!text.figure.empty()) {
    // judge has put the deciding figure's own class into majority; -1 has no code, so it is worded
    // here instead of being passed to code_of.
    const std::string reached = v.majority < 0 ? "below P" : text.code_of(v.majority);
    return "(" + std::string(text.figure) + " " + reached + " at " + std::string(range) + ")";
  }
  return "(" + std::to_string(v.reaching) + " of " + std::to_string(v.rated) + " figures at " +
         std::string(range) + ")";
}

}  // namespace

Verdict judge(std::span<const int> classes, int quarry, std::optional<std::size_t> figure) {
  Verdict v;
  std::array<int, gameguide::kClassCount> at{};
  for (int cls : classes) {
    // Figures below P count as rated too, so they weigh against the load: one figure at P and
    // three below it make 1 of 4, which is not enough.
    ++v.rated;
    if (cls >= 0 && cls < gameguide::kClassCount) ++at[static_cast<std::size_t>(cls)];
    if (cls >= 0 && cls >= quarry) ++v.reaching;
  }
  if (figure) {
    // The place must lie within `classes`; it is used as an index as it stands.
    const int cls = classes[*figure];
    v.majority = cls >= 0 ? cls : -1;
    v.enough = cls >= 0 && cls >= quarry;
    return v;
  }
  // Doubling avoids the rounding of a halved count: 31 of 61 gives 62 > 61, while 30 gives 60.
  // With no figures, 0 > 0 is false.
  v.enough = v.reaching * 2 > v.rated;
  int reached = 0;  // figures of the class looked at or a higher one
  // Going down from the top makes the first class that passes the highest one. For classes 15, 12,
  // 9, 9, 9 the sum is 1, then 2, then 5 at class 9, where 10 > 5.
  for (int cls = gameguide::kClassCount - 1; cls >= 0; --cls) {
    reached += at[static_cast<std::size_t>(cls)];
    if (reached * 2 > v.rated) {
      v.majority = cls;
      break;
    }
  }
  return v;
}

std::size_t enough_ranges(std::span<const Verdict> by_range) {
  std::size_t n = 0;
  while (n < by_range.size() && by_range[n].enough) ++n;
  return n;
}

std::string closing_line(std::span<const Verdict> by_range, const ClosingText& text) {
  const std::size_t n = enough_ranges(by_range);
  // Needs at least one verdict: with none, the unsigned subtraction would wrap round.
  const std::size_t last = by_range.size() - 1;
  std::string line =
      capitalized(text.quarry_of(text.quarry)) + " (class " + text.code_of(text.quarry) + "): ";
  // The next ranges at which it is enough again after it fell short (a record whose
  // velocity rises downrange): told, so that no "only" or "not enough" hides them.
  auto again = [&](std::size_t from) -> std::string {
    std::size_t start = from;
    while (start < by_range.size() && !by_range[start].enough) ++start;
    // An empty string tells the callers that no later range is enough.
    if (start == by_range.size()) return "";
    std::size_t end = start;
    while (end + 1 < by_range.size() && by_range[end + 1].enough) ++end;
    const std::string span = end == start
                                 ? "at " + text.ranges[start]
                                 : "from " + text.ranges[start] + " out to " + text.ranges[end];
    return span + " " + counts(by_range[end], text.ranges[end], text);
  };
  if (n == 0) {
    const std::string later = again(0);
    if (!later.empty()) {
      line += "not enough at " + text.ranges[0] + " " + counts(by_range[0], text.ranges[0], text) +
              ", but enough " + later;
    } else {
      // The best: the most figures reaching the class, or the highest class of the one figure.
      std::size_t best = 0;
      // The strict comparison keeps the nearest range when several are equally good.
      for (std::size_t i = 1; i < by_range.size(); ++i) {
        const bool more = text.figure.empty() ? by_range[i].reaching > by_range[best].reaching
                                              : by_range[i].majority > by_range[best].majority;
        if (more) best = i;
      }
      line += "not enough at any range " + counts(by_range[best], text.ranges[best], text);
    }
  } else if (n == by_range.size() && !(n == 1 && text.muzzle_first)) {
    line += "enough at every range out to " + text.ranges[last] + " " +
            counts(by_range[last], text.ranges[last], text);
  } else {
    // A non-empty result means that range n exists and falls short, which is what lets the text
    // below name it.
    const std::string later = again(n);
    if (n == 1 && text.muzzle_first) {
      // With a single range there is nothing to set the muzzle against, so "only" is left out.
      const bool only = later.empty() && by_range.size() > 1;
      line += std::string(only ? "enough only at the muzzle " : "enough at the muzzle ") +
              counts(by_range[0], text.ranges[0], text);
    } else {
      line += "enough out to " + text.ranges[n - 1] + " " +
              counts(by_range[n - 1], text.ranges[n - 1], text);
    }
    if (!later.empty()) line += ", not at " + text.ranges[n] + ", again " + later;
  }
  // Added after any of the wordings above, since each of them can end with a last range that falls
  // short.
  if (!by_range[last].enough) {
    const int majority = by_range[last].majority;
    line += "; at " + text.ranges[last] + ": " +
            (majority < 0 ? std::string("below every class")
                          : text.code_of(majority) + ", " + text.quarry_of(majority));
  }
  return line;
}

}  // namespace spload
