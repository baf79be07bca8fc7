/*
 * Explains the summary table in words, as an HTML fragment that opens and closes its own block.
 * The first half describes the cells using sample values worked out from the report's own ranges,
 * so the examples match what the reader sees above. The second half walks the screens in a fixed
 * order and lists the figures of each, with a meaning that is either composed from the multiplier
 * in the figure's key or looked up in a table by the whole key.
 */
#include "report/legend.h"

#include <algorithm>
#include <string_view>

#include "gameguide/quarry.h"
#include "report/selection.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

// The key must equal the figure's key in full, case included; the words are plain text and are
// escaped when the legend is written.
struct Meaning {
  std::string_view key;
  std::string_view words;
};

// The formula figures, by their column key: the name of the figure and what it weighs.
constexpr Meaning kFormulaMeanings[] = {
    {"TLR", "Taylor knock-out value: bullet weight in lb x velocity x diameter"},
    {"TRN", "Thornily: bullet weight in lb x velocity x diameter^0.7 x 3.37"},
    {"RSP", "Hatcher relative stopping power: momentum x frontal area x the shape factor RSP"},
    {"MAT",
     "Matunas power index rating: energy x the root of diameter / .35 x the shape factor ET"},
    {"ARN", "Arnold: bullet weight x diameter x velocity squared"},
    {"ASS", "A-Square shock: frontal area x energy"},
    {"BEK",
     "Bekker knock-out value: sectional density x momentum x the mushroom factor x the "
     "weight remaining"},
    {"BWS", "Bwana Saeed: the Taylor value x sectional density x 8.333"},
    {"WOT", "Wooter lethality: sectional density x energy x diameter"},
    {"OGW", "optimal game weight, lb: velocity cubed x bullet weight squared x 1.5e-12"},
    {"ACK", "Ackley momentum: velocity / 100 x bullet weight / 100"},
    {"WTR", "water force: the drag of the bullet's frontal area in water"},
    {"ASP", "A-Square penetration: energy x sectional density / frontal area"},
    {"BON", "bone penetration, in"},
    {"PWD", "Weigel wood penetration"},
    {"HWD", "Hatcher wood penetration: energy / frontal area"},
    {"GEL", "10 % gelatin penetration, in, of the bullet that does not expand"},
    {"MOM", "momentum, lb-s"},
    {"MOMW", "momentum with the weight in lb: bullet weight in lb x velocity"},
    {"IPS", "IPSC power factor: bullet weight x velocity / 1000"},
    {"CPR", "Cooper relative stopping power: momentum x frontal area x the shape factor RSP"},
    {"RSPS",
     "Hatcher relative stopping power, short form: bullet weight x velocity x frontal area x "
     "RSP / 1000000"},
    {"HSP", "Hatcher stopping power: frontal area x energy x the shape factor RSP"},
    {"JOS", "Josserand: velocity squared x bullet weight x diameter squared"},
    {"SAB", "Sabi: sectional density x energy x the weight remaining"},
    {"LT1", "Lott, first figure: sectional density x energy x diameter"},
    {"LT2", "Lott, second figure: diameter x energy"},
    {"KRP", "Krupp iron penetration: energy^0.75 / diameter^1.25"},
    {"JAM", "JAM: the pressure of water meeting the bullet (not rated, charts only)"},
    {"GRAYS", "Gray, game weight in lb: velocity squared x bullet weight squared / diameter"},
    {"GRAY_1.4", "Gray with diameter^1.414, game weight in lb"},
    {"GRAY_2.0", "Gray with diameter squared, game weight in lb"},
    {"MPGW", "game weight in lb from bullet weight x energy x diameter"},
};

// The part of an index figure's key after its name: the multiplier, or SWC.
std::string multiplier_of(const Figure& figure) {
  // Takes what follows the first blank and drops a closing "xD": both "WGT_IDX 1.40" and "WGT_IDX
  // 1.40xD" give "1.40". A key without a blank gives an empty string. The size test keeps the
  // subtraction from wrapping round on short texts.
  const std::size_t blank = figure.key.find(' ');
  std::string multiplier = blank == std::string::npos ? "" : figure.key.substr(blank + 1);
  if (multiplier.size() > 2 && multiplier.compare(multiplier.size() - 2, 2, "xD") == 0) {
    multiplier.resize(multiplier.size() - 2);
  }
  return multiplier;
}

// SWC stands where a number would otherwise be, so it needs its own wording and cannot be read as
// a factor of the diameter.
std::string expanded(const Figure& figure) {
  const std::string multiplier = multiplier_of(figure);
  if (multiplier == "SWC") return "a semi-wadcutter (SWC) bullet";
  return "the bullet expanded to " + multiplier + " times its diameter (D)";
}

// The screens of spcalc, as the legend groups the figures.
struct ScreenGroup {
  std::string_view screen;
  std::string_view title;
};

// The order here is the order of the legend's sections. A figure whose screen has no row here is
// not listed, so a new screen needs an entry.
constexpr ScreenGroup kGroups[] = {
    {"MAIN", "Main screen"},
    {"ADDITIONAL", "Additional screen (key E of spcalc)"},
    {"G", "Game-guide index screen (key G)"},
    {"C", "Penetration screen (key C)"},
};

std::string e(std::string_view text) { return html_escaped(text); }

// Appends both parts unescaped, because some terms are markup themselves, such as the sample cells
// and the arrow entities. Callers escape whatever comes from the report.
void item(std::string& out, std::string_view term, std::string_view words) {
  out += "<dt>";
  out += term;
  out += "</dt><dd>";
  out += words;
  out += "</dd>";
}

}  // namespace

std::string figure_meaning(const Figure& figure) {
  // The index kinds have a multiplier in their key, so their text is built instead of being stored
  // once per multiplier. Formula figures leave the switch and are looked up below.
  switch (figure.kind) {
    case FigureKind::wgt_idx:
      return "weight index: the game weight in lb that " + expanded(figure) +
             " is good for, by its diameter (held to PEN_IDX when the limit is on)";
    case FigureKind::pen_idx:
      return "penetration index: the game weight in lb whose gel penetration " + expanded(figure) +
             " reaches";
    case FigureKind::wetpk:
      return "wet-pack penetration in inches of " + expanded(figure);
    case FigureKind::gell:
      return "10 % gelatin penetration in inches of " + expanded(figure);
    case FigureKind::formula:
      break;
  }
  for (const Meaning& meaning : kFormulaMeanings) {
    if (meaning.key == figure.key) return std::string(meaning.words);
  }
  // A formula figure without an entry falls back to its label, so the legend still has something
  // to print for it.
  return figure.label;
}

std::string summary_legend(const Report& report, int cls, std::optional<std::size_t> range_slot) {
  // A sorted copy, since the first, second and last ranges are needed by distance. The report's
  // own list keeps its order, which range_slot depends on.
  std::vector<float> ranges = report.ranges;
  std::sort(ranges.begin(), ranges.end());
  const std::string code = e(gameguide::class_text(cls));
  const std::string first = ranges.empty() ? "0" : plain(ranges.front());
  const std::string last = ranges.empty() ? "0" : plain(ranges.back());
  // The middle of the sorted ranges: 100, 200, 300, 400, 500 gives 300. With two ranges it is the
  // farther one, and with one it is the same as the first and last.
  const std::string example = ranges.size() > 1 ? plain(ranges[ranges.size() / 2]) : last;
  std::string out = "<div class=\"legend\">\n<h3>Reading the table</h3>\n<dl>";
  item(out, "#", "the load's record number in the catalog");
  item(out, "Load, Bullet",
       "the cartridge; the bullet's weight in grains (gr) and the catalog's description of it");
  if (range_slot) {
    // Read from the report's list and not from the sorted copy: for ranges stored as 200, 100,
    // 300, slot 0 means 200 yd, while the copy has 100 there.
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
  // Explains a cell that shows the nearest range. With 100 and 200 as the two nearest, it says the
  // class is reached at 100 yd "but no longer at 200 yd"; with one range there is no farther one
  // to name.
  const std::string once =
      ranges.size() > 1 ? " but no longer at " + plain(ranges[1]) + " yd" : ", its only range";
  // This sample and the two after it use the same cell, short and all names as the legend's markup
  // needs to show each look beside its explanation.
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
  // The entries are gathered before the heading is written, so a screen with no figures in this
  // report leaves no empty section. Within a section the figures keep the report's order, and
  // unrated ones are included because they have charts.
  for (const ScreenGroup& group : kGroups) {
    std::string items;
    for (const Figure& figure : report.figures) {
      if (figure.screen == group.screen) item(items, e(figure.key), e(figure_meaning(figure)));
    }
    if (items.empty()) continue;
    out += "<h4>" + e(group.title) + "</h4>\n<dl class=\"keys\">" + items + "</dl>\n";
  }
  out += "</div>\n";
  return out;
}

}  // namespace ggreport
