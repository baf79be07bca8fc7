/*
 * Computes the penetration and game weight indexes and prints them as two screens. Each section
 * loops over the multipliers and velocity columns, puts the multiplier in w.side.xp and the
 * velocity in w.values.vel, runs a calc function and prints what it left in w. The calc functions
 * build on each other: the gel penetration feeds the wet-pack value and PEN_IDX, which in turn can
 * limit WGT_IDX. They share one class slot, w.cls, so the value wanted on screen must be rated
 * last and printed before the next calculation.
 */
#include "spcalc/gameguide/index_screens.h"

#include <array>

#include "common/console.h"
#include "common/error.h"
#include "common/mask.h"
#include "spcalc/formulas/formula_rows.h"
#include "spcalc/gameguide/classify.h"

namespace spcalc {

namespace {

using common::divide;
using common::to_single;

// The rows of the PEN_IDX, WETPK and GELL sections: the semi-wadcutter row 2 is left out.
constexpr std::array<int, 7> kExpandingRows{1, 3, 4, 5, 6, 7, 8};

// Either case of Y switches the limit on; other settings leave it off.
bool limited(const Working& w) { return w.settings.limit == "Y" || w.settings.limit == "y"; }

// PEN_IDX from the gel penetration just computed.
void pen_idx_from_gel(Working& w) {
  const double gel = w.side.gel, pen_k = w.guide.pen_k, gellmul = w.settings.gellmul;
  // With gel 20, pen_k 10, gellmul 2 and pmul 1 this gives 8000 / 10 x 1/8 = 100. The quotient is
  // rounded to single before pmul is applied, so merging the two steps can change the last digits.
  const double q = to_single(divide(cube(gel), pen_k) * divide(1, cube(gellmul)));
  w.values.pi = to_single(w.settings.pmul * q);
}

float velocity(const Quantities& q, int column) {
  const float velocities[] = {q.v0, q.v1, q.v2};
  return velocities[column];
}

// The mask is parsed on the first call and reused afterwards.
const common::Mask& multiplier_mask() {
  static const common::Mask mask = common::parse_mask("#.##");
  return mask;
}

// One WGT_IDX column: the value, the marks around the class code and the bounds.
void print_wgt_idx(common::Console& console, const Working& w) {
  // The three masks are equally wide, so the marks and codes line up. Below 0.05 one decimal would
  // show just 0.0, so the value is printed without decimals.
  static const common::Mask tiny = common::parse_mask("      #");
  static const common::Mask small = common::parse_mask("   ##.#");
  static const common::Mask large = common::parse_mask("#######");
  const float wx = w.values.wx;
  console.print_formatted(wx, wx < 0.05f ? tiny : (wx < 10 ? small : large));
  const int n = w.cls.ggn;
  // The marks are single characters without a terminating null, hence views of length 1.
  console.print_text(std::string_view(&w.values.m1, 1));
  console.print_text(kClassCodes[n]);
  console.print_text(std::string_view(&w.values.m2, 1));
  // The second mark takes the place of the blank that gg_limits_sp would print, so gg_limits is
  // called directly.
  gg_limits(console, limits_form(w), w.guide.ggw[n], w.guide.ggw[n + 1]);
}

// Each mask ends in a blank, where a WGT_IDX column has its first mark. The class must still be
// the one calc_pen_idx rated.
void print_pen_idx(common::Console& console, const Working& w) {
  static const common::Mask tiny = common::parse_mask("     # ");
  static const common::Mask small = common::parse_mask("  ##.# ");
  static const common::Mask large = common::parse_mask("###### ");
  const float pi = w.values.pi;
  console.print_formatted(pi, pi < 0.05f ? tiny : (pi < 10 ? small : large));
  print_class(console, w, w.guide.ggw);
}

void print_penetration(common::Console& console, const Working& w, float value,
                       const LimitTable& table) {
  static const common::Mask mask = common::parse_mask("###.# ");
  console.print_formatted(value, mask);
  print_class(console, w, table);
}

// Runs all eight multipliers, row 2 included, which is labelled SWC instead of by its number. The
// multiplier is set once per row, so the calculations must leave it unchanged for the later
// columns.
void wgt_idx_section(common::Console& console, Working& w) {
  const bool one_column = w.display.cat == 5;
  for (int i = 1; i <= 8; ++i) {
    w.side.xp = w.guide.xd[i];
    w.values.vel = w.q.v0;
    calc_wgt_idx(w);
    console.print_text("WGT_IDX ");
    if (i == 2) {
      console.print_text(" SWC");
    } else {
      console.print_formatted(w.side.xp, multiplier_mask());
    }
    console.print_text("=");
    console.tab(14);
    print_wgt_idx(console, w);
    if (!one_column) {
      for (int column = 1; column <= 2; ++column) {
        w.values.vel = velocity(w.q, column);
        calc_wgt_idx(w);
        console.tab(14 + 22 * column);
        print_wgt_idx(console, w);
      }
    }
    console.line_end();
  }
}

void pen_idx_section(common::Console& console, Working& w) {
  const bool one_column = w.display.cat == 5;
  for (int i : kExpandingRows) {
    w.side.xp = w.guide.xd[i];
    // The velocity is set back to the first column's, since the row before may have left it at the
    // third.
    w.values.vel = w.q.v0;
    calc_pen_idx(w);
    console.print_text("PEN_IDX ");
    console.print_formatted(w.side.xp, multiplier_mask());
    console.print_text("=");
    console.tab(15);
    print_pen_idx(console, w);
    if (!one_column) {
      for (int column = 1; column <= 2; ++column) {
        w.values.vel = velocity(w.q, column);
        calc_pen_idx(w);
        console.tab(15 + 22 * column);
        print_pen_idx(console, w);
      }
    }
    console.line_end();
  }
}

// Prints four multipliers starting at `first`, so 1 and 5 cover all eight. The weights must have
// been filled by calc_dia_idx.
void dia_idx_line(common::Console& console, const Working& w, int first, std::string_view end) {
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

// A WETPK or GELL row. The wet-pack rows compute a column before tabbing to it, the gel
// rows tab first; the order shows when a value overflows.
struct PenetrationSection {
  std::string_view label;
  void (*calc)(Working& w);
  float (*value)(const Working& w);
  const LimitTable& (*table)(const Working& w);
  bool tab_before_calc;
};

// The value and its table are read through the section's functions after s.calc, since the
// calculation is what sets both the value and its class.
void penetration_section(common::Console& console, Working& w, const PenetrationSection& s) {
  const bool one_column = w.display.cat == 5;
  for (int i : kExpandingRows) {
    w.side.xp = w.guide.xd[i];
    w.values.vel = w.q.v0;
    s.calc(w);
    console.print_text(s.label);
    console.print_formatted(w.side.xp, multiplier_mask());
    console.print_text("xD=");
    console.tab(16);
    print_penetration(console, w, s.value(w), s.table(w));
    if (!one_column) {
      for (int column = 1; column <= 2; ++column) {
        const int tab = 16 + 22 * column;
        // Column 1 stops at 36 before 38 in the gel rows only; column 2 stops at 58 before 60 in
        // both sections.
        if (column == 2 || s.tab_before_calc) console.tab(tab - 2);
        w.values.vel = velocity(w.q, column);
        s.calc(w);
        console.tab(tab);
        print_penetration(console, w, s.value(w), s.table(w));
      }
    }
    console.line_end();
  }
}

}  // namespace

// Uses the multiplier as it stands, without the semi-wadcutter exception of calc_gell.
void calc_wetpk(Working& w) {
  gell_pen(w);
  const double mul = w.guide.wetpk_mul;
  w.values.wp = to_single(mul * w.side.gel);
  rate(w, w.values.wp, w.guide.wetpk_lim);
}

void calc_gell(Working& w) {
  // The semi-wadcutter multiplier does not expand the gel channel.
  const bool changed = w.guide.xd[2] == w.side.xp;
  // The exact comparison holds because the sections copy the multiplier unchanged from the same
  // table.
  if (changed) w.side.xp = 1;
  gell_pen(w);
  // Without this the next column's calc_wi would work with 1 instead of the row's multiplier.
  if (changed) w.side.xp = w.guide.xd[2];
  rate(w, w.side.gel, w.guide.gell_lim);
}

void calc_wi(Working& w) {
  const double xp = w.side.xp, dia = w.cartridge.dia, dwi_k = w.guide.dwi_k;
  // The sixth power makes the index steep: doubling the diameter or the multiplier raises it 64
  // times.
  w.values.wi = to_single(common::real_power(xp * dia * dwi_k, 6));
  rate(w, w.values.wi, w.guide.ggw);
}

// The gel rating made by calc_gell is replaced by that of PEN_IDX, the class the caller prints.
void calc_pen_idx(Working& w) {
  calc_gell(w);
  pen_idx_from_gel(w);
  rate(w, w.values.pi, w.guide.ggw);
}

// M1 tells whether the raw index exceeds PEN_IDX ('-') or not ('+'); M2 compares the gel
// penetration with GMIN and stays blank when GMIN is -1. With GMIN set, the limit applies only
// when the gel falls short of it; with -1 it applies whenever the raw index exceeds PEN_IDX.
void calc_wgt_idx(Working& w) {
  FormulaValues& v = w.values;
  const float gmin = w.settings.gmin;
  calc_wi(w);
  v.wx = v.wi;
  v.m1 = '+';
  v.m2 = ' ';
  calc_gell(w);
  pen_idx_from_gel(w);
  const float gel = w.side.gel;
  if (gmin != -1) {
    if (gel >= gmin) {
      v.m2 = '+';
    } else {
      if (limited(w)) v.wx = v.pi;
      v.m2 = '-';
      // The tests run from mild to severe and each overwrites the last. With GMIN 12, gel 10 gives
      // '-', 9 gives '*' and 6 gives '!'.
      if (gel <= 0.75 * gmin) v.m2 = '*';
      if (gel <= 0.5 * gmin) v.m2 = '!';
    }
  }
  if (v.wi > v.pi) {
    if (limited(w) && gmin == -1) v.wx = v.pi;
    v.m1 = '-';
  }
  // Comes after the limiting so that nothing replaces the 0; the marks stay as set.
  if (v.vel <= 1) v.wx = 0;
  // Rated last, because calc_wi and calc_gell have left the classes of their own values.
  rate(w, v.wx, w.guide.ggw);
}

// Takes the multipliers straight from the table, so neither XP nor the velocity matters, and the
// current class is left alone.
void calc_dia_idx(Working& w) {
  const double dia = w.cartridge.dia, dwi_k = w.guide.dwi_k;
  for (int i = 8; i >= 1; --i) {
    const double xd = w.guide.xd[i];
    w.values.di[i] = to_single(common::real_power(xd * dia * dwi_k, 6));
  }
}

void show_g_screen(common::Console& console, Working& w) {
  wgt_idx_section(console, w);
  pen_idx_section(console, w);
  // Fills the weights that the two lines below read.
  calc_dia_idx(w);
  dia_idx_line(console, w, 1, " LB");
  dia_idx_line(console, w, 5, " LB ");
  console.print_text("***_IDX'S ARE GAME WEIGHT IN POUNDS. ");
}

void show_penetration_screen(common::Console& console, Working& w) {
  static const PenetrationSection wetpk{
      "WETPK ", calc_wetpk, [](const Working& w) { return w.values.wp; },
      [](const Working& w) -> const LimitTable& { return w.guide.wetpk_lim; }, false};
  // The gel value is read from w.side.gel, where calc_gell leaves it.
  static const PenetrationSection gell{
      "GELL ", calc_gell, [](const Working& w) { return w.side.gel; },
      [](const Working& w) -> const LimitTable& { return w.guide.gell_lim; }, true};
  penetration_section(console, w, wetpk);
  penetration_section(console, w, gell);
  console.print_text("WETPK & GELL ARE PENETRATION IN INCHES. ");
}

}  // namespace spcalc
