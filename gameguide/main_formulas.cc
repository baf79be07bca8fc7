/*
 * Computes the figures of the main screen and lists them as a table of rows, each tying a label,
 * print mask, input kind and limit column to its function. A function takes its operands from the
 * Working, rounds its result to single precision, stores it there and returns it. Some also store
 * intermediate values rounded to single and go on from those, so merging their steps could change
 * the last digits.
 */
#include <array>

#include "common/error.h"
#include "gameguide/formula_rows.h"

namespace gameguide {

namespace {

using common::divide;
using common::real_power;
using common::square_root;
using common::to_single;

// Dividing by 7000 turns grains into pounds: 150 grains at 2900 ft/s and .308 give 0.02143 x 2900
// x 0.308, about 19.1.
float taylor_ko(Working& w) {
  const Operands o(w);
  return w.values.tlr = to_single(o.wgt / 7000 * o.vel * o.dia);
}

// The power 0.7 makes the diameter count less steeply than in taylor_ko: .308 enters as about
// 0.439, and the same load gives about 91.8.
float thornily(Working& w) {
  const Operands o(w);
  return w.values.trn = to_single(o.wgt / 7000 * o.vel * real_power(o.dia, 0.7f) * 3.37f);
}

// Grains over kGravity x 7000 are slugs; the further 2 halves the momentum before the area and the
// RSP setting scale it.
float hatcher_rsp(Working& w) {
  const Operands o(w);
  const double rsp = w.settings.rsp;
  return w.values.rspv = to_single(o.wgt / (kGravity * 7000 * 2) * o.vel * o.area * rsp);
}

// The diameter counts relative to .35: the root is 1 there and about 0.94 at .308.
float matunas_pir(Working& w) {
  const Operands o(w);
  const double mat_et = w.settings.mat_et;
  return w.values.mat = to_single(0.742f * o.en * 27.4f * square_root(o.dia / 0.35f) * mat_et);
}

// The diameter is scaled down by 1000, so 150 grains of .308 at 2900 ft/s give about 55.5.
float arnold_rpi(Working& w) {
  const Operands o(w);
  return w.values.arn = to_single(o.wgt / 7000 * (o.dia / 1000) * square(o.vel));
}

float asqr_shock(Working& w) {
  const Operands o(w);
  return w.values.ass = to_single(o.area * o.en);
}

float bekker_kov(Working& w) {
  const Operands o(w);
  // The momentum is stored in single precision before it is multiplied back.
  const double mom = momentum(w);
  const double bmf = w.settings.bmf, wrf = w.settings.wrf;
  return w.values.bek = to_single(o.sd * mom * kGravity * bmf * wrf);
}

float bwana_saeed(Working& w) {
  const Operands o(w);
  return w.values.bws = to_single(o.wgt / 7000 * o.vel * o.sd * o.dia * 8.333f);
}

float wooter_letha(Working& w) {
  const Operands o(w);
  return w.values.wot = to_single(o.sd * o.en * o.dia);
}

// Evaluated from left to right, so velocity and weight are both divided by 100: 2900 ft/s and 150
// grains give 29 x 1.5 = 43.5.
float ackley_mom(Working& w) {
  const Operands o(w);
  return w.values.ack = to_single(o.vel / 100 * o.wgt / 100);
}

float water_force(Working& w) {
  const Operands o(w);
  // The drag equation, half of density times area times velocity squared times the coefficient. It
  // uses the rounded values left in side, not the literals.
  const double cd = w.side.cd = to_single(0.57f);
  const double rho = w.side.rho = to_single(1.9402723437);  // a double constant
  // The frontal area is worked out afresh, in square feet.
  return w.values.wtr =
             to_single(cd * 0.5f * (kPi * square(o.dia / 2) / 144) * rho * square(o.vel));
}

float asqr_pen(Working& w) {
  const Operands o(w);
  return w.values.asp = to_single(divide(o.en * 0.01f * o.sd, o.area));
}

// Works in grams, metres per second and millimetres, gets centimetres and turns them into inches
// at the end. For 150 grains of .308 at 2900 ft/s that is 9.72 g, 7.82 mm and 884 m/s, hence about
// 253 cm or 99.6 in.
float bone_pen(Working& w) {
  const Operands o(w);
  FormulaValues& v = w.values;
  const double bonk = v.bonk = to_single(0.3f);
  const double massg = v.massg = to_single(o.wgt / 15.432f);
  const double vms = v.vms = to_single(o.vel / 3.2808f);
  const double dmm = v.dmm = to_single(25.4f * o.dia);
  // The term grows again below 60 m/s: it is squared after the subtraction.
  const double boncm = v.boncm =
      to_single(10 * bonk * divide(massg, dmm) * square((vms - 60) / 100));
  return v.bon = to_single(boncm / 2.54f);
}

float weigel_wood(Working& w) {
  const Operands o(w);
  const double pwdq = w.values.pwdq = to_single(real_power(o.vel, 1.5) * o.wgt / (kGravity * 7000));
  return w.values.pwd = to_single(divide(pwdq, square(o.dia)) * 0.044643f);
}

float hatcher_wood(Working& w) {
  const Operands o(w);
  return w.values.hwd = to_single(divide(o.en, o.area * 3.5f * 120));
}

// The gel row always uses the bullet's own diameter.
float gell_pen_own_diameter(Working& w) {
  // gell_pen reads side.xp, so a 2 left by an index formula would cut the result to a quarter. The
  // 1 stays set afterwards.
  w.side.xp = 1;
  return gell_pen(w);
}

}  // namespace

// The rows are built on the first call and live to the end of the run, so pointers to them, as
// figure_list keeps, stay valid.
const std::array<FormulaRow, 17>& main_rows() {
  using common::parse_mask;
  constexpr Input V = Input::velocity;
  constexpr Input E = Input::energy;
  constexpr Rating own = Rating::own_table;
  // Rows marked E are those whose function reads the energy. The number after the mask and the
  // length of the mask add up to 22 in each row (15 + 7, 13 + 9, 16 + 6), so a wider mask needs a
  // smaller number.
  static const std::array<FormulaRow, 17> rows{{
      {"TAYLOR K.O.=", parse_mask("####.# "), 15, false, V, Column::tlr, own, taylor_ko},
      {"THORNILY=", parse_mask("####.# "), 15, false, V, Column::trn, own, thornily},
      {"HATCHER RSP=", parse_mask("#####.# "), 14, false, V, Column::rsp, own, hatcher_rsp},
      {"MATUNAS PIR=", parse_mask("#####.# "), 14, false, E, Column::mat, own, matunas_pir},
      {"ARNOLD RPI=", parse_mask("####.# "), 15, false, V, Column::arn, own, arnold_rpi},
      {"A-SQR SHOCK=", parse_mask("#####.# "), 14, false, E, Column::ass, own, asqr_shock},
      {"BEKKER KOV=", parse_mask("####.# "), 15, false, V, Column::bek, own, bekker_kov},
      {"BWANA SAEED=", parse_mask("#####.# "), 14, false, V, Column::bws, own, bwana_saeed},
      {"WOOTER LETHA=", parse_mask("#####.# "), 14, false, E, Column::wot, own, wooter_letha},
      {"OPTIMAL WGT=", parse_mask("######.# "), 13, false, V, Column::ogw, own,
       optimal_game_weight},
      {"ACKLEY MOM=", parse_mask("####.# "), 15, false, V, Column::ack, own, ackley_mom},
      {"WATER FORCE=", parse_mask("#####.# "), 14, false, V, Column::wtr, own, water_force},
      {"A-SQR PEN=", parse_mask("  ###.# "), 14, false, E, Column::asp, own, asqr_pen},
      {"BONE PEN=", parse_mask("  ###.# "), 14, false, V, Column::bon, own, bone_pen},
      {"WEIGEL WOOD=", parse_mask("###.# "), 16, true, V, Column::pwd, own, weigel_wood},
      {"HATCHER WOOD=", parse_mask("###.# "), 16, true, E, Column::hwd, own, hatcher_wood},
      {"10% GELL PEN=", parse_mask("###.# "), 16, true, V, Column::gel, own, gell_pen_own_diameter},
  }};
  return rows;
}

}  // namespace gameguide
