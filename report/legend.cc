/*
 * Builds the legend as one HTML string: a definition list that explains the table's cells, then a
 * list of figure keys for each screen. The ranges are sorted in a copy first, so that the numbers
 * quoted in the sample cells are the report's own. Class codes, figure keys and their meanings are
 * escaped on the way in, while the terms written out here carry markup of their own and go in as
 * they stand.
 */
#include "report/legend.h"

#include <algorithm>
#include <string_view>

#include "gameguide/figure_meaning.h"
#include "gameguide/quarry.h"
#include "report/selection.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

// The screens of spcalc, as the legend groups the figures.
struct ScreenGroup {
  std::string_view screen;
  std::string_view title;
};

constexpr ScreenGroup kGroups[] = {
    {"MAIN", "Main screen"},
    {"ADDITIONAL", "Additional screen (key E of spcalc)"},
    {"G", "Game-guide index screen (key G)"},
    {"C", "Penetration screen (key C)"},
};

std::string e(std::string_view text) { return html_escaped(text); }

// Appends both texts unescaped, since callers pass spans and entities; a text that may hold & or <
// must go through e() first.
void item(std::string& out, std::string_view term, std::string_view words) {
  out += "<dt>";
  out += term;
  out += "</dt><dd>";
  out += words;
  out += "</dd>";
}

}  // namespace

std::string summary_legend(const Report& report, int cls, std::optional<std::size_t> range_slot) {
  // Only this copy is sorted: range_slot counts in the header's order and so must index
  // report.ranges itself.
  std::vector<float> ranges = report.ranges;
  std::sort(ranges.begin(), ranges.end());
  const std::string code = e(gameguide::class_text(cls));
  const std::string first = ranges.empty() ? "0" : plain(ranges.front());
  const std::string last = ranges.empty() ? "0" : plain(ranges.back());
  // The middle of the sorted ranges: of 0, 100, 200 and 300 the index is 4 / 2 = 2, which gives
  // 200.
  const std::string example = ranges.size() > 1 ? plain(ranges[ranges.size() / 2]) : last;
  std::string out = "<div class=\"legend\">\n<h3>Reading the table</h3>\n<dl>";
  item(out, "#", "the load's record number in the catalog");
  item(out, "Load, Bullet",
       "the cartridge; the bullet's weight in grains (gr) and the catalog's description of it");
  // The slot must lie within report.ranges, which it indexes directly.
  if (range_slot) {
    const std::string at = plain(report.ranges[*range_slot]) + " yd";
    const long rated = rated_count(report.figures);
    item(out, "at " + at,
         "how many of the " + whole(rated) + " rated figures reach class " + code +
             " or a higher one at " + at +
             ", whatever they reach nearer; the loads are ranked "
             "by it, the most first");
  }
  item(out, "<span class=\"cell\">" + example + "</span>",
       "a range in yards (yd): the load reaches class " + code +
           " or a higher one by the column's figure at every range from " + first + " yd out to " +
           example + " yd");
  // After the sort, ranges[1] is the next range out: with 0 and 100 the cell "0" means the class
  // is lost by 100 yd.
  const std::string once =
      ranges.size() > 1 ? " but no longer at " + plain(ranges[1]) + " yd" : ", its only range";
  item(out, "<span class=\"cell\">" + first + "</span>",
       "reaches class " + code + " at " + first + " yd, the first range" + once);
  item(out, "<span class=\"cell short\"></span>",
       "blank, marked &ndash;: short of class " + code + " already at " + first +
           " yd, the first range");
  item(out, "<span class=\"cell all\">" + last + "</span>",
       "bold: still class " + code + " at " + last + " yd, the last range");
  item(out, "colour",
       "the class the load reaches by the figure at the first range, as in the list of classes "
       "above");
  item(out, "&#9650; &#9660;",
       "the column the table is sorted by: &#9650; smallest first (A to Z), &#9660; largest "
       "first. A click on a column's header sorts by it, a second click turns the order round");
  item(out, "lb, in, lb-s", "pounds, inches, pound-seconds");
  out += "</dl>\n<h3>The figures</h3>\n";
  // Figures keep the report's order within a group; one whose screen is in no entry of kGroups is
  // not listed.
  for (const ScreenGroup& group : kGroups) {
    std::string items;
    for (const Figure& figure : report.figures) {
      if (figure.screen == group.screen)
        item(items, e(figure.key), e(gameguide::figure_meaning(figure)));
    }
    // A screen without figures in this report gets no heading.
    if (items.empty()) continue;
    out += "<h4>" + e(group.title) + "</h4>\n<dl class=\"keys\">" + items + "</dl>\n";
  }
  out += "</div>\n";
  return out;
}

}  // namespace ggreport
