/*
 * Evaluates and rates formula rows, and holds the cartridge figures and formulas they share.
 * run_column loads one velocity or energy into the working values, calls the row's function and
 * passes the result to classify if table_of finds a table.
 */
#include "gameguide/formula_rows.h"

#include "common/error.h"
#include "gameguide/classify.h"

namespace gameguide {

namespace {

using common::divide;
using common::to_single;

// The optimal game weight factor 1.5e-12 is one single-precision constant.
constexpr double kOgwFactor = 1.5e-12f;

}  // namespace

const LimitTable* table_of(const FormulaRow& row, const GameGuide& guide) {
  switch (row.rating) {
    case Rating::own_table:
      return &guide[row.column];
    case Rating::class_weight:
      return &guide.ggw;
    case Rating::unrated:
      break;
  }
  return nullptr;
}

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
  // An unrated row leaves the last rated value and class in w.cls untouched.
  if (const LimitTable* table = table_of(row, w.guide)) classify(w, value, *table);
  return value;
}

float sectional_density(const Cartridge& c) {
  const double dia = c.dia, wgt = c.wgt;
  return to_single(divide(wgt / 7000, square(dia)));
}

float frontal_area(const Cartridge& c) {
  const double dia = c.dia;
  return to_single(square(dia / 2) * kPi);
}

float energy(const Cartridge& c, float vel) {
  const double wgt = c.wgt;
  // The divisor is about 450436, so weight 150 at velocity 2000 gives 6e8 / 450436, about 1332.
  const double divisor = kGravity * 7000 * 2;
  return to_single(square(vel) * wgt / divisor);
}

void classify(Working& w, float value, const LimitTable& table) {
  w.cls.ggv = value;
  w.cls.ggn = gg_classify(value, table);
}

float momentum(Working& w) {
  const double wgt = w.cartridge.wgt, vel = w.values.vel;
  return w.side.mom = to_single(wgt * vel / (kGravity * 7000));
}

float optimal_game_weight(Working& w) {
  const double wgt = w.cartridge.wgt, vel = w.values.vel;
  return w.values.ogw = to_single(cube(vel) * square(wgt) * kOgwFactor);
}

float gell_pen(Working& w) {
  const Operands o(w);
  // This also overwrites the stored MOM.
  const double mom = momentum(w);
  const double xp = w.side.xp;
  // GELQ is rounded to single before it is used again. Momentum 2 and diameter 0.4 give 2 x 1.325
  // / 0.16 = 16.56; with xp 2 the penetration is 5 x 16.56 / 4 = 20.7.
  const double gelq = w.values.gelq = to_single(divide(mom, square(o.dia) / 1.325f));
  return w.side.gel = to_single(divide(5 * gelq, square(xp)));
}

}  // namespace gameguide
