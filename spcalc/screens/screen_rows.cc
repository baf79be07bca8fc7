/*
 * Turns a formula row into one printed line: the label, then one or three columns of value and,
 * for rows with a limit table, class code and bounds. Each column is computed before its class is
 * printed, because run_column may change w and print_class reads the class from it.
 */
#include "spcalc/screens/screen_rows.h"

#include "console/console.h"
#include "gameguide/lvl_file.h"

namespace spcalc {

namespace {

void print_value_and_class(const FormulaRow& row, const Working& w, console::Console& console,
                           float value) {
  console.print_formatted(value, row.mask);
  if (const LimitTable* table = gameguide::table_of(row, w.guide)) print_class(console, w, *table);
}

}  // namespace

LimitsForm limits_form(const Working& w) { return LimitsForm{w.display.xscale == 1, w.cls.ggv}; }

void print_class(console::Console& console, const Working& w, const LimitTable& table) {
  // Class n takes its bounds from entries n and n + 1: class 2 uses table[2] and table[3].
  const int n = w.cls.ggn;
  console.print_text(kClassCodes[n]);
  gg_limits_sp(console, limits_form(w), table[n], table[n + 1]);
}

void print_row(const FormulaRow& row, Working& w, console::Console& console,
               files::ItemWriter* lvl) {
  float value = gameguide::run_column(row, w, 0);
  console.print_text(row.label);
  console.tab(row.tab);
  console.print_formatted(value, row.mask);
  // Column 1 goes to the *.LVL file before columns 2 and 3 are computed.
  if (lvl != nullptr && row.rating == gameguide::Rating::own_table) {
    gameguide::lvl_write_value(*lvl, row.column, value);
  }
  if (const LimitTable* table = gameguide::table_of(row, w.guide)) print_class(console, w, *table);
  if (w.display.cat != 5) {
    for (int column = 1; column <= 2; ++column) {
      // Columns start 22 apart: a row with tab 20 has its second value at 42 and its third at 64.
      const int tab = row.tab + 22 * column;
      if (row.stepped) console.tab(tab - 2);
      console.tab(tab);
      print_value_and_class(row, w, console, gameguide::run_column(row, w, column));
    }
  }
  console.line_end();
}

}  // namespace spcalc
