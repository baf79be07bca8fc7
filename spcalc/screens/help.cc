/*
 * Shows the help as two pages, a table of the game classes and then the list of keys. The class
 * names are fixed text, but the weights and gel depths beside them are read from the loaded guide,
 * so the table follows whatever limits are in use. Each page stays up until a line is entered, and
 * the screen is left cleared.
 */
#include <array>
#include <string_view>

#include "common/mask.h"
#include "console/console.h"
#include "spcalc/screens/screens.h"

namespace spcalc {

namespace {

// Class texts of the help table, padded to the widths of the weight column.
struct ClassLine {
  std::string_view text;
  // Columns taken by the text and its blanks together, which must be no less than the text's
  // length. The last three texts are 50 long and leave only one or two blanks.
  int width;
};

constexpr std::array<ClassLine, 16> kClassLines{{
    {" P = PEST    - RAT                                      0 -", 59},
    {" 1A= VARMINT - SQUIRREL", 52},
    {" 1B= VARMINT - RABBIT", 51},
    {" 1C= VARMINT - JACK RABBIT", 51},
    {" 1D= VARMINT - FOX", 52},
    {" 1E= VARMINT - RACOON", 52},
    {" 1F= VARMINT - COYOTE", 54},
    {" 1G= VARMINT - WOLF", 54},
    {" 2L= LIGHT   - ANTELOPE", 53},
    {" 2 = LIGHT   - DEER", 53},
    {" 2M= MEDIUM  - BEAR", 53},
    {" 3 = HEAVY   - ELK, MOOSE", 53},
    {" 3D= HEAVY, DANGEROUS, THIN SKIN - LION", 52},
    {" 4 = EXTRA HEAVY, DANGEROUS, THICK SKIN - ELEPHANT", 52},
    {" 4M= EXTRA HEAVY, DANGEROUS, THICK SKIN - ELEPHANT", 52},
    {" 4H= EXTRA HEAVY, DANGEROUS, THICK SKIN - ELEPHANT", 51},
}};

constexpr std::string_view kTableHeading[] = {
    " GAME GUIDE:                                   OPTIMAL GAME WEIGHT    GELL PEN",
    "                                                      POUNDS            INCH",
    " -----------                                   -------------------    --------",
};

void print_padded(console::Console& console, const ClassLine& line) {
  console.print_text(line.text);
  console.blanks(line.width - static_cast<int>(line.text.size()));
}

void print_class_table(console::Console& console, const Working& w) {
  static const common::Mask gel_mask = common::parse_mask("##.#");
  static const common::Mask wide_gel_mask = common::parse_mask("###");
  const GameGuide& g = w.guide;
  console.line_end();
  for (std::string_view line : kTableHeading) {
    console.print_text(line);
    console.line_end();
  }
  // The pest class starts at 0 lb and 0 inch.
  print_padded(console, kClassLines[0]);
  // The fixed text of this row already holds the lower bound and the dash, so only the upper bound
  // is printed.
  console.print_number(g.ggw[1]);
  console.tab(70);
  console.print_formatted(0, gel_mask);
  console.print_text("-");
  console.print_formatted(g.gell_lim[1], gel_mask);
  console.line_end();
  // A class ends where the next one begins, so row 15 reads entry 16 of both tables as its upper
  // bound.
  for (int i = 1; i <= 15; ++i) {
    print_padded(console, kClassLines[i]);
    console.print_number(g.ggw[i]);
    console.print_text("-");
    console.print_number(g.ggw[i + 1]);
    console.tab(70);
    console.print_formatted(g.gell_lim[i], gel_mask);
    console.print_text("-");
    const float upper = g.gell_lim[i + 1];
    // From 99.95 on, one decimal would round to 100.0 and no longer fit "##.#", so such a bound is
    // shown whole, as 100.
    console.print_formatted(upper, upper < 99.95f ? gel_mask : wide_gel_mask);
    console.line_end();
  }
  console.line_end();
}

}  // namespace

void print_key_help(console::Console& console) {
  for (std::string_view line : kKeyHelp) {
    console.print_text(line);
    console.line_end();
  }
}

// The entered lines serve only as pauses, and their text is not used.
void show_help(console::Console& console, Working& w) {
  console.clear_screen();
  print_class_table(console, w);
  console.line_input();
  console.clear_screen();
  console.line_end();
  print_key_help(console);
  console.line_end();
  console.line_input();
  console.clear_screen();
}

}  // namespace spcalc
