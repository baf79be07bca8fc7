/*
 * Turns a figure into a phrase that a reader of a legend or page can follow. The kind of the
 * figure decides the route. Index, wet-pack and gel figures get a sentence built around the
 * expansion multiplier, which is cut out of the figure's key, while formula figures are looked up
 * by their whole key in a fixed table. A formula key that the table does not hold falls through to
 * the figure's own label.
 */
#include "gameguide/figure_meaning.h"

#include <string_view>

namespace gameguide {

namespace {

// Both views point at string literals, which live as long as the program, so the table owns no
// memory and can be constexpr.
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
  // The key is split at its first blank: a key of the form "NAME 1.4xD" leaves "1.4xD". Without a
  // blank the result is empty, and the phrase built from it would lack its number.
  const std::size_t blank = figure.key.find(' ');
  std::string multiplier = blank == std::string::npos ? "" : figure.key.substr(blank + 1);
  // The length is tested first because size() - 2 would wrap round for a text of one character or
  // none, and compare() throws for a position past the end. "1.4xD" becomes "1.4"; "SWC" has
  // another ending and stays whole.
  if (multiplier.size() > 2 && multiplier.compare(multiplier.size() - 2, 2, "xD") == 0) {
    multiplier.resize(multiplier.size() - 2);
  }
  return multiplier;
}

std::string expanded(const Figure& figure) {
  const std::string multiplier = multiplier_of(figure);
  // This compares the text after the "xD" has been cut off. The phrases returned here are noun
  // phrases, because figure_meaning() sets them in the middle or at the end of its sentences.
  if (multiplier == "SWC") return "a semi-wadcutter (SWC) bullet";
  return "the bullet expanded to " + multiplier + " times its diameter (D)";
}

}  // namespace

std::string figure_meaning(const Figure& figure) {
  // The formula kind alone leaves the switch, for the table below. With no default, a compiler
  // that warns of unhandled enumerators can point at a kind added later.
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
  // Whole keys are compared, so "RSP" does not catch "RSPS", nor "MOM" "MOMW".
  for (const Meaning& meaning : kFormulaMeanings) {
    if (meaning.key == figure.key) return std::string(meaning.words);
  }
  // The test expects words that differ from the label, so a formula figure added to figure_list()
  // needs a row in the table too.
  return figure.label;
}

}  // namespace gameguide
