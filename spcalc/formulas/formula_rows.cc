/*
 * Computes, rates and prints one formula row in up to three velocity columns. For each column
 * run_column puts the input into the working values, calls the row's formula and leaves the class
 * in w.cls, from which print_class reads it. That class is shared and overwritten by the next
 * rating, so a column must be printed before another is computed.
 */
#include "spcalc/formulas/formula_rows.h"

#include "common/console.h"
#include "common/error.h"
#include "spcalc/gameguide/lvl_file.h"

namespace spcalc {

namespace {

// The optimal game weight factor 1.5e-12 is one single-precision constant.
constexpr double kOgwFactor = 1.5e-12f;

void print_value_and_class(const FormulaRow& row, const Working& w, common::Console& console,
                           float value) {
  console.print_formatted(value, row.mask);
  if (const LimitTable* table = table_of(row, w)) print_class(console, w, *table);
}

}  // namespace

// Null means the row has no class: callers then neither rate the value nor print a code and
// bounds.
const LimitTable* table_of(const FormulaRow& row, const Working& w) {
  switch (row.rating) {
    case Rating::own_table:
      return &w.guide[row.column];
    case Rating::class_weight:
      return &w.guide.ggw;
    case Rating::unrated:
      break;
  }
  return nullptr;
}

// The column must be 0 to 2, as it indexes the arrays unchecked. Only the input the row names is
// set; the other keeps its earlier value.
float run_column(const FormulaRow& row, Working& w, int column) {
  const Quantities& q = w.q;
  if (row.input == Input::velocity) {
    const float velocities[] = {q.v0, q.v1, q.v2};
    w.values.vel = velocities[column];
  } else {
    const float energies[] = {q.e0, q.e1, q.e2};
    w.values.en = energies[column];
  }
  float value = row.compute(w);
  if (const LimitTable* table = table_of(row, w)) rate(w, value, *table);
  return value;
}

// The value is stored beside its class because the expanded form of the bounds needs it later.
void rate(Working& w, float value, const LimitTable& table) {
  w.cls.ggv = value;
  w.cls.ggn = gg_classify(value, table);
}

LimitsForm limits_form(const Working& w) { return LimitsForm{w.display.xscale == 1, w.cls.ggv}; }

void print_class(common::Console& console, const Working& w, const LimitTable& table) {
  const int n = w.cls.ggn;
  console.print_text(kClassCodes[n]);
  // The class is 0 to 15, so n + 1 reaches at most slot 16 of the table.
  gg_limits_sp(console, limits_form(w), table[n], table[n + 1]);
}

void print_row(const FormulaRow& row, Working& w, common::Console& console,
               files::ItemWriter* lvl) {
  float value = run_column(row, w, 0);
  console.print_text(row.label);
  console.tab(row.tab);
  console.print_formatted(value, row.mask);
  // Column 1 goes to the *.LVL file before columns 2 and 3 are computed.
  if (lvl != nullptr && row.rating == Rating::own_table) lvl_write_value(*lvl, row.column, value);
  if (const LimitTable* table = table_of(row, w)) print_class(console, w, *table);
  if (w.display.cat != 5) {
    for (int column = 1; column <= 2; ++column) {
      // Columns are 22 apart: a row with tab 16 continues at 38 and 60.
      const int tab = row.tab + 22 * column;
      if (row.stepped) console.tab(tab - 2);
      console.tab(tab);
      // The argument is evaluated before the call, so the class printed inside belongs to this
      // column.
      print_value_and_class(row, w, console, run_column(row, w, column));
    }
  }
  console.line_end();
}

// Works in double and rounds to single at the end; the result is both stored in w and returned.
float momentum(Working& w) {
  const double wgt = w.cartridge.wgt, vel = w.values.vel;
  return w.side.mom = common::to_single(wgt * vel / (kGravity * 7000));
}

float optimal_game_weight(Working& w) {
  const double wgt = w.cartridge.wgt, vel = w.values.vel;
  return w.values.ogw = common::to_single(cube(vel) * square(wgt) * kOgwFactor);
}

}  // namespace spcalc
