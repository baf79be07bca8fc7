/*
 * Builds the plain-text form of a report: a title, a notice of which loads are shown, a
 * fixed-width table and a closing note on how to read it. summary_text assembles the whole, while
 * report_title and loads_notice hand back raw text that it escapes and then wraps. Escaping comes
 * before measuring, because replacing a control byte can change a text's length. Nothing is kept
 * between calls: the output follows from the Report, the class and the PageNotice.
 */
#include "report/summary_text.h"

#include <algorithm>
#include <vector>

#include "common/printable.h"
#include "gameguide/quarry.h"
#include "report/page_style.h"
#include "report/selection.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

std::string loads_text(long n) { return whole(n) + (n == 1 ? " load" : " loads"); }

// Columns a text takes on a terminal: one a character (a byte of no valid sequence
// counts as one).
std::size_t columns(std::string_view text) {
  std::size_t n = 0;
  // The step is at least 1, so the loop still moves on where utf8_length gives 0 for a bad byte.
  for (std::size_t i = 0; i < text.size(); ++n)
    i += std::max<std::size_t>(1, common::utf8_length(text, i));
  return n;
}

// The byte length of the first `most` characters of a text.
std::size_t bytes_of(std::string_view text, std::size_t most) {
  std::size_t i = 0;
  // Steps by whole characters, as columns() does, so a cut at the result never splits a valid
  // sequence.
  for (std::size_t n = 0; i < text.size() && n < most; ++n) {
    i += std::max<std::size_t>(1, common::utf8_length(text, i));
  }
  return i;
}

// A catalog text in a column of `width`: its control characters as "?", cut with "~"
// when longer, blanks after it.
std::string fitted(std::string_view text, std::size_t width) {
  std::string shown = common::printable(text, common::BadByteForm::mark);
  // One column is kept for the "~", so `width` must be at least 1. At width 22, a name of 30
  // characters keeps 21 and gets the mark.
  if (columns(shown) > width) shown = shown.substr(0, bytes_of(shown, width - 1)) + "~";
  return shown + std::string(width - columns(shown), ' ');
}

// Blanks go in front, which lines up numbers at their last digit. Width is counted in bytes here,
// unlike fitted, and a text that is too long comes back whole, since the unsigned difference would
// wrap around.
std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A paragraph broken into lines of at most `width` columns at its blanks (a word longer
// than a line is broken where the line ends).
std::string wrapped(std::string_view text, std::size_t width) {
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    // For the last word this lands one past the end of the text, which ends the loop.
    at = end + 1;
    // The pending line goes out first to keep the words in order, then full-width pieces are cut
    // off. At width 10 a word of 25 characters gives two lines of 10, and the remaining 5 can
    // share a line with the next word.
    while (columns(word) > width) {
      if (!line.empty()) out += line + "\n";
      line.clear();
      const std::size_t cut = bytes_of(word, width);
      out += std::string(word.substr(0, cut)) + "\n";
      word.remove_prefix(cut);
    }
    // Two blanks in a row give an empty word; skipping it reduces any run of blanks to one.
    if (word.empty()) continue;
    // The 1 is the blank that would join the word to the line.
    if (!line.empty() && columns(line) + 1 + columns(word) > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
  }
  if (!line.empty()) out += line + "\n";
  return out;
}

// The widths of the load's texts in the table, at most these.
constexpr std::size_t kNameColumns = 22;
constexpr std::size_t kBulletColumns = 26;
constexpr std::string_view kGap = "  ";

}  // namespace

// Takes the maximum rather than the final element, so the ranges need not be in order.
float last_range(const Report& report) {
  return report.ranges.empty() ? 0 : *std::max_element(report.ranges.begin(), report.ranges.end());
}

// The wording has four cases, tested in this order: nothing matched, a ranking range, every match
// shown, and a selection of the matches. Each branch relies on the earlier ones being ruled out.
std::string loads_notice(const Report& report, int cls, const PageNotice& notice,
                         std::string_view shown_in) {
  const long shown_loads = static_cast<long>(report.loads.size());
  const std::string shows = "; " + std::string(shown_in) + " shows ";
  std::string out = "The catalog holds " + loads_text(notice.catalog_loads);
  if (!notice.filters.empty()) {
    out += "; " + whole(notice.matched) + (notice.matched == 1 ? " matches" : " match") +
           " the filters (" + notice.filters + ")";
  }
  const std::string cls_text = goal_text(cls, notice.game);
  // Ends with the bracket that each use opens with "(ties: ".
  const std::string ties =
      "the longer ranges reached by all figures together, then the earlier in the catalog)";
  if (notice.matched == 0) {
    out += ".";
  } else if (notice.range_slot) {
    const std::string at = plain(report.ranges[*notice.range_slot]) + " yd";
    out += shown_loads == notice.matched ? shows + "them all"
                                         : shows + whole(shown_loads) + " of them";
    out += ", ranked by how many of the " + whole(rated_count(report.figures)) +
           " rated figures reach " + cls_text + " at " + at + ", the column \"at " + at +
           "\" (ties: " + ties + ".";
  } else if (shown_loads == notice.matched) {
    out += shown_loads == 1 ? ", shown here." : shows + "them all, in catalog order.";
  } else {
    // The ranking when no sort figure is given; with one, it becomes the first tie-break.
    const std::string most =
        "the most figures out to the longest range, " + plain(last_range(report)) + " yd";
    out += shows + whole(shown_loads) + " of them, in catalog order: those that reach ";
    if (notice.sort_figure) {
      out += cls_text + " farthest by " + report.figures[*notice.sort_figure].key + " (ties: by " +
             most + ", then " + ties + ".";
    } else {
      out += cls_text + " by " + most + " (ties: " + ties + ".";
    }
  }
  // Without a CSV file the option is mentioned only when some matches are left out of the table.
  if (!notice.csv.empty()) {
    out += " The CSV table " + notice.csv + " holds " +
           (notice.matched == 1 ? std::string("it") : "all " + whole(notice.matched)) +
           " with every figure at every range.";
  } else if (shown_loads < notice.matched) {
    out += " The CSV table (--csv) holds them all.";
  }
  return out;
}

std::string report_title(const Report& report, std::string_view game) {
  std::string title = "Game-guide report of " + report.input.catalog;
  if (!game.empty()) title += " for " + std::string(game);
  return title;
}

// Measures first and prints second: a pass over the loads fixes the text columns, the header
// decides which figures fit, and the rows reuse those choices through `shown` and `widths`, so
// cells stay under their headings.
std::string summary_text(const Report& report, int cls, const PageNotice& notice) {
  const std::vector<Figure>& figures = report.figures;
  const float last = last_range(report);
  const auto printed = [](const std::string& text) {
    return common::printable(text, common::BadByteForm::mark);
  };
  // The title and the notice name files: their control bytes as \xNN, as every name on a
  // terminal; the catalog's texts as the calculator shows them.
  const auto named = [](const std::string& text) {
    return common::printable(text, common::BadByteForm::hex);
  };
  std::string out =
      wrapped(named(report_title(report, notice.game) + ", class " + gameguide::class_text(cls)),
              kTextColumns);
  out += wrapped(named(loads_notice(report, cls, notice, "the table")), kTextColumns) + "\n";

  // The columns of the load: as wide as their longest cell, within their most.
  std::size_t number_width = 1, name_width = 4, bullet_width = 6;
  // Returned unescaped because fitted escapes it; the measuring loop applies printed to get the
  // same form.
  const auto bullet = [](const gameguide::Cartridge& c) {
    return plain(c.wgt) + " gr" + (c.desc.empty() ? "" : " " + c.desc);
  };
  for (const Load& load : report.loads) {
    number_width = std::max(number_width, whole(load.position).size());
    name_width = std::max(name_width, columns(printed(load.cartridge.name)));
    bullet_width = std::max(bullet_width, columns(printed(bullet(load.cartridge))));
  }
  // The cap comes after measuring: a longest name of 12 columns gives a column of 12, one of 40
  // gives 22.
  name_width = std::min(name_width, kNameColumns);
  bullet_width = std::min(bullet_width, kBulletColumns);
  std::string head = right("#", number_width) + std::string(kGap) + fitted("Load", name_width) +
                     std::string(kGap) + fitted("Bullet", bullet_width);
  // Stays empty without a ranking range; otherwise its length is also the width of the count
  // column.
  std::string at;
  if (notice.range_slot) {
    at = "at " + plain(report.ranges[*notice.range_slot]) + " yd";
    head += std::string(kGap) + at;
  }
  // The rated figures that fit, in the page's order, each as wide as its key or its
  // longest range.
  std::vector<std::size_t> shown;
  std::vector<std::size_t> widths;
  std::size_t used = head.size();
  bool full = false;
  for (std::size_t f = 0; f < figures.size() && !full; ++f) {
    if (!figures[f].rated()) continue;
    // With a longest range of 10000, the key "TLR" gets five columns rather than three.
    const std::size_t width = std::max(figures[f].key.size(), plain(last).size());
    // Stops at the first figure that does not fit, even if a later one is narrower, so `shown`
    // stays an unbroken run from the first rated figure, as the closing note says. With 90 columns
    // used, a width of 8 just fits and 9 does not.
    full = used + kGap.size() + width > kTextColumns;
    if (full) break;
    used += kGap.size() + width;
    shown.push_back(f);
    widths.push_back(width);
    head += std::string(kGap) + right(figures[f].key, width);
  }
  out += head + "\n";
  for (const Load& load : report.loads) {
    const gameguide::Cartridge& c = load.cartridge;
    std::string row = right(whole(load.position), number_width) + std::string(kGap) +
                      fitted(c.name, name_width) + std::string(kGap) +
                      fitted(bullet(c), bullet_width);
    if (notice.range_slot) {
      row += std::string(kGap) +
             right(whole(figures_reaching(load, *notice.range_slot, cls)), at.size());
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // An empty result is printed as "-", which the closing note explains.
      const std::optional<float> range = longest_range(load, shown[i], cls);
      row += std::string(kGap) + right(range ? plain(*range) : "-", widths[i]);
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  std::string tail = "A figure's cell is the longest range in yd out to which the load reaches " +
                     goal_text(cls, notice.game) +
                     " or a higher class by that figure, at every listed range from the first "
                     "on; - where it falls short at the first range.";
  if (notice.range_slot) {
    tail += " \"" + at + "\" counts the rated figures that reach it at " +
            plain(report.ranges[*notice.range_slot]) + " yd.";
  }
  tail += " Shown: the first " + whole(static_cast<long>(shown.size())) + " of the " +
          whole(rated_count(figures)) +
          " rated figures, by the keys of the CSV's header; --html FILE shows them all, --csv "
          "FILE every figure at every range.";
  return out + "\n" + wrapped(printed(tail), kTextColumns);
}

}  // namespace ggreport
