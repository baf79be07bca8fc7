/*
 * Prints the heading above a cartridge's results and then hands over to the one screen that the
 * switches choose. A catalog record first gets its name and class lines and has its velocities and
 * ranges copied into the working quantities; a typed-in cartridge skips both steps. From there the
 * two share one path, which computes sectional density, bullet proportion, frontal area and
 * energies, stores them in the working state and prints most of them. The screen runs last, on the
 * state the heading has left.
 */
#include <cmath>

#include "common/error.h"
#include "common/mask.h"
#include "console/console.h"
#include "gameguide/formula_rows.h"
#include "spcalc/screens/index_screens.h"
#include "spcalc/screens/screens.h"

namespace spcalc {

namespace {

using common::divide;
using common::to_single;

// Lines 1 and 2 of a catalog record.
void print_record_lines(console::Console& console, const Working& w) {
  const Cartridge& c = w.cartridge;
  console.print_text(c.name);
  console.print_text(", ");
  console.print_text(c.desc);
  console.print_text(",");
  console.print_number(c.wgt);
  console.print_text("GRAIN,");
  console.print_number(c.dia);
  console.print_text("INCH");
  console.line_end();
  console.print_text("GAME GUIDE= ");
  console.print_text(c.guide_class);
  console.print_text(", BULLET CXP= ");
  console.print_text(c.cxp);
  if (w.display.cat == 5) {
    console.print_text(", GAME WEIGHT=");
    console.print_number(c.gamewt);
    console.print_text("LB");
  }
  console.line_end();
}

// The velocities and ranges are six each, in two sets of three. One offset serves both arrays, so
// each velocity stays paired with its range; a rngsel of -1 takes entries 3 to 5.
void select_range_set(Working& w) {
  Quantities& q = w.q;
  q.rngofs = w.display.rngsel == -1 ? 3 : 0;
  const auto& v = w.cartridge.v;
  const auto& rng = w.header.rng;
  q.v0 = v[q.rngofs];
  q.v1 = v[q.rngofs + 1];
  q.v2 = v[q.rngofs + 2];
  q.r0 = rng[q.rngofs];
  q.r1 = rng[q.rngofs + 1];
  q.r2 = rng[q.rngofs + 2];
}

// The rest of line 3: the bullet against a lead ball of its diameter, on the pistol scale
// below the heavy weight, else on the rifle scale. The printed proportion is a double.
void print_bullet_proportion(console::Console& console, Working& w) {
  const double dia = w.cartridge.dia, wgt = w.cartridge.wgt;
  Quantities& q = w.q;
  // A sphere's volume, 4/3 pi r^3, times 2867. At 0.5 inch pb is about 187.6, lght 239.2 and hvy
  // 478.5, so a 200 grain bullet prints as 0.84 on the pistol scale. As hvy is twice lght, 2.0 on
  // that scale meets 1.0 on the rifle scale.
  q.pb = to_single(4 * 2867 * 3.141593 * cube(dia / 2) / 3);
  q.lght = to_single(1.275f * static_cast<double>(q.pb));
  q.hvy = to_single(2.55f * static_cast<double>(q.pb));
  console.print_text("BULLET=");
  if (divide(wgt, q.hvy) < 1) {
    console.print_number_double(std::floor(divide(100 * wgt, q.lght) + 0.5) / 100);
    console.print_text("PISTOL, (.78=BALL, 1.0=LGHT, 2.0=HVY)");
  } else {
    console.print_number_double(std::floor(divide(100 * wgt, q.hvy) + 0.5) / 100);
    console.print_text("RIFLE, (1.0=LGHT, 2.0=HVY)");
  }
  console.line_end();
}

// One of lines 4 to 6: a label and one or three values ending in columns 21, 43 and 65.
void print_range_line(console::Console& console, const Working& w, std::string_view label,
                      const common::Mask& mask, int tab, const float (&values)[3],
                      std::string_view unit) {
  console.print_text(label);
  // Catalog kind 5 shows only the first range. The tab and the mask's width go together: 18 with
  // four places and 17 with five both end in column 21.
  const int columns = w.display.cat == 5 ? 1 : 3;
  for (int i = 0; i < columns; ++i) {
    console.tab(tab + 22 * i);
    console.print_formatted(values[i], mask);
  }
  console.print_text(unit);
  console.line_end();
}

// The first match wins, so C goes before G and G before E. A nonzero lvlw overrules all three
// switches, since the rows for the file start from the main screen.
void run_screen(console::Console& console, Working& w, files::ItemWriter* lvl) {
  const Display& d = w.display;
  if (d.sw_c == -1 && d.lvlw == 0) {
    show_penetration_screen(console, w);
  } else if (d.sw_g == -1 && d.lvlw == 0) {
    show_g_screen(console, w);
  } else if (d.sw_e == -1 && d.lvlw == 0) {
    show_additional_screen(console, w, nullptr);
  } else {
    show_main_screen(console, w, writing_lvl(w) ? lvl : nullptr);
  }
}

// The heading from the sectional density on, then the screen.
void show_quantities_and_screen(console::Console& console, Working& w, files::ItemWriter* lvl) {
  static const common::Mask range_mask = common::parse_mask("####");
  static const common::Mask velocity_mask = common::parse_mask("#####");
  Quantities& q = w.q;
  q.sd = gameguide::sectional_density(w.cartridge);
  console.print_text("SECTIONAL DENSITY=");
  // Rounds to three decimals, halves upward: 0.2264 becomes 226.9 before the floor and prints as
  // 0.226. q.sd itself stays unrounded.
  console.print_number_double(std::floor(1000 * static_cast<double>(q.sd) + 0.5) / 1000);
  console.print_text(", ");
  print_bullet_proportion(console, w);
  q.area = gameguide::frontal_area(w.cartridge);
  q.e0 = gameguide::energy(w.cartridge, q.v0);
  q.e1 = gameguide::energy(w.cartridge, q.v1);
  q.e2 = gameguide::energy(w.cartridge, q.v2);
  print_range_line(console, w, "RANGE=", range_mask, 18, {q.r0, q.r1, q.r2}, "   YARDS");
  print_range_line(console, w, "VELOCITY=", velocity_mask, 17, {q.v0, q.v1, q.v2}, "   FT/SEC");
  print_range_line(console, w, "ENERGY=", velocity_mask, 17, {q.e0, q.e1, q.e2}, "   FT-LB");
  run_screen(console, w, lvl);
}

}  // namespace

void show_record(console::Console& console, Working& w, files::ItemWriter* lvl) {
  print_record_lines(console, w);
  select_range_set(w);
  show_quantities_and_screen(console, w, lvl);
}

// No range set is selected here, so the caller must have filled v0 to v2 and r0 to r2 in the
// working quantities beforehand.
void show_typed_in(console::Console& console, Working& w) {
  show_quantities_and_screen(console, w, nullptr);
}

}  // namespace spcalc
