#include "spcalc/screens/index_screens.h"

#include <array>

#include "common/mask.h"
#include "console/console.h"
#include "gameguide/index_formulas.h"
#include "spcalc/screens/class_bounds.h"
#include "spcalc/screens/screen_rows.h"

namespace spcalc {

namespace {

float velocity(const Quantities& q, int column) {
  const float velocities[] = {q.v0, q.v1, q.v2};
  return velocities[column];
}

// The masks of an index value: below 0.05, below 10, and from 10 on.
struct IndexMasks {
  common::Mask tiny, small, large;
  const common::Mask& for_value(float value) const {
    return value < 0.05f ? tiny : (value < 10 ? small : large);
  }
};

// One WGT_IDX column: the value, the marks around the class code and the bounds.
void print_wgt_idx(console::Console& console, const Working& w) {
  static const IndexMasks masks{common::parse_mask("      #"), common::parse_mask("   ##.#"),
                                common::parse_mask("#######")};
  console.print_formatted(w.values.wx, masks.for_value(w.values.wx));
  const int n = w.cls.ggn;
  console.print_text(std::string_view(&w.values.m1, 1));
  console.print_text(kClassCodes[n]);
  console.print_text(std::string_view(&w.values.m2, 1));
  gg_limits(console, limits_form(w), w.guide.ggw[n], w.guide.ggw[n + 1]);
}

void print_pen_idx(console::Console& console, const Working& w) {
  static const IndexMasks masks{common::parse_mask("     # "), common::parse_mask("  ##.# "),
                                common::parse_mask("###### ")};
  console.print_formatted(w.values.pi, masks.for_value(w.values.pi));
  print_class(console, w, w.guide.ggw);
}

void print_wetpk(console::Console& console, const Working& w) {
  static const common::Mask mask = common::parse_mask("###.# ");
  console.print_formatted(w.values.wp, mask);
  print_class(console, w, w.guide.wetpk_lim);
}

void print_gell(console::Console& console, const Working& w) {
  static const common::Mask mask = common::parse_mask("###.# ");
  console.print_formatted(w.side.gel, mask);
  print_class(console, w, w.guide.gell_lim);
}

// One section of the G or penetration screen: a row per multiplier, one or three columns.
struct IndexSection {
  std::string_view label;  // "WGT_IDX "
  std::string_view after;  // the text after the multiplier
  bool swc_row;            // row 2 shown as " SWC"; otherwise it is left out
  int tab;                 // first column; then tab + 22 and tab + 44
  // The columns reached by a tab two columns short before they are computed; the others
  // are computed first. The order shows when a value overflows.
  std::array<bool, 3> pre_tab;
  void (*calc)(Working& w);
  void (*print)(console::Console& console, const Working& w);
};

constexpr IndexSection kWgtIdx{"WGT_IDX ",   "=", true, 14, {}, gameguide::calc_wgt_idx,
                               print_wgt_idx};
constexpr IndexSection kPenIdx{"PEN_IDX ",   "=", false, 15, {}, gameguide::calc_pen_idx,
                               print_pen_idx};
constexpr IndexSection kWetpk{
    "WETPK ", "xD=", false, 16, {false, false, true}, gameguide::calc_wetpk, print_wetpk};
constexpr IndexSection kGell{"GELL ",   "xD=", false, 16, {false, true, true}, gameguide::calc_gell,
                             print_gell};

void print_section(console::Console& console, Working& w, const IndexSection& s) {
  static const common::Mask multiplier = common::parse_mask("#.##");
  const int columns = w.display.cat == 5 ? 1 : 3;
  for (int i = 1; i <= 8; ++i) {
    if (i == 2 && !s.swc_row) continue;
    w.side.xp = w.guide.xd[i];
    for (int column = 0; column < columns; ++column) {
      const int tab = s.tab + 22 * column;
      if (s.pre_tab[column]) console.tab(tab - 2);
      w.values.vel = velocity(w.q, column);
      s.calc(w);
      if (column == 0) {
        console.print_text(s.label);
        if (i == 2) {
          console.print_text(" SWC");
        } else {
          console.print_formatted(w.side.xp, multiplier);
        }
        console.print_text(s.after);
      }
      console.tab(tab);
      s.print(console, w);
    }
    console.line_end();
  }
}

void dia_idx_line(console::Console& console, const Working& w, int first, std::string_view end) {
  static const common::Mask mask = common::parse_mask("#.##=");
  console.print_text("DIA_IDX: ");
  for (int i = first; i < first + 4; ++i) {
    if (i != first) console.print_text(", ");
    console.print_formatted(w.guide.xd[i], mask);
    gg_weight(console, w.values.di[i]);
  }
  console.print_text(end);
  console.line_end();
}

}  // namespace

void show_g_screen(console::Console& console, Working& w) {
  print_section(console, w, kWgtIdx);
  print_section(console, w, kPenIdx);
  gameguide::calc_dia_idx(w);
  dia_idx_line(console, w, 1, " LB");
  dia_idx_line(console, w, 5, " LB ");
  console.print_text("***_IDX'S ARE GAME WEIGHT IN POUNDS. ");
}

void show_penetration_screen(console::Console& console, Working& w) {
  print_section(console, w, kWetpk);
  print_section(console, w, kGell);
  console.print_text("WETPK & GELL ARE PENETRATION IN INCHES. ");
}

}  // namespace spcalc
