/*
 * Computes the figures of the additional formula screen and ties each to its label, mask, input
 * and rating in one table. A formula works on the velocity or energy that run_column placed in the
 * working values, calculates in double, rounds once to single, then stores and returns the result.
 * Some formulas also need settings or the water density to be set beforehand.
 */
#include <array>

#include "common/error.h"
#include "gameguide/formula_rows.h"

namespace gameguide {

namespace {

using common::divide;
using common::real_power;
using common::to_single;

// 1.0029e9 is one single-precision constant, 1002899968.
constexpr double kGrayDivisor = 1.0029e9f;

// Gives the shared momentum function its place in this file's table; the result lands in w.side,
// not in w.values.
float momentum_mass(Working& w) { return momentum(w); }

float momentum_wgt(Working& w) {
  const Operands o(w);
  return w.values.momw = to_single(o.wgt * o.vel / 7000);
}

float ipsc_pf(Working& w) {
  const Operands o(w);
  return w.values.ips = to_single(o.wgt * o.vel / 1000);
}

float cooper_rsp(Working& w) {
  const Operands o(w);
  const double rsp = w.settings.rsp;
  // rsp is held as double so that rsp / 1000 is not rounded to single on the way. Weight 200,
  // velocity 1000, area 0.102 and rsp 1000 give 20 x 0.102 x 1 / 0.102 = 20.
  return w.values.cpr = to_single(o.wgt * o.vel / 10000 * o.area * (rsp / 1000) / 0.102f);
}

float hatcher_rsp_s(Working& w) {
  const Operands o(w);
  const double rsp = w.settings.rsp;
  return w.values.rsps = to_single(o.wgt * o.vel * o.area * rsp / 1000000);
}

float hatcher_sp(Working& w) {
  const Operands o(w);
  const double rsp = w.settings.rsp;
  return w.values.hsp = to_single(o.area * o.en * (rsp / 1000));
}

float josserand(Working& w) {
  const Operands o(w);
  return w.values.jos = to_single(square(o.vel) * o.wgt * square(o.dia) / 644337);
}

float sabi(Working& w) {
  const Operands o(w);
  const double wrf = w.settings.wrf;
  return w.values.sab = to_single(o.sd * o.en * wrf);
}

float lott_1(Working& w) {
  const Operands o(w);
  return w.values.lt1 = to_single(o.sd * o.en * o.dia);
}

float lott_2(Working& w) {
  const Operands o(w);
  return w.values.lt2 = to_single(o.dia * o.en);
}

float krupp_iron(Working& w) {
  const Operands o(w);
  return w.values.krp =
             to_single(divide(real_power(o.en, 0.75), real_power(o.dia, 1.25)) * 0.000304f);
}

float jam(Working& w) {
  const Operands o(w);
  // The water density that WATER FORCE stored.
  const double rho = w.side.rho;
  // Weight and diameter play no part here: rho 2 and velocity 1000 give 1000000 / 144 / 14.5,
  // about 478.9.
  return w.values.jam = to_single(rho * 0.5f * square(o.vel) / 144 / 14.5f);
}

float grays(Working& w) {
  const Operands o(w);
  // Weight 150, velocity 2000 and diameter 0.3 give 9e10 / 0.3 = 3e11, and about 299.1 after the
  // divisor. The three Gray formulas differ only in the power of the diameter.
  return w.values.gry = to_single(divide(square(o.vel) * square(o.wgt), o.dia) / kGrayDivisor);
}

float gray_14(Working& w) {
  const Operands o(w);
  return w.values.gry14 = to_single(
             divide(square(o.vel) * square(o.wgt), real_power(o.dia, 1.414f)) / kGrayDivisor);
}

float gray_20(Working& w) {
  const Operands o(w);
  return w.values.gry20 =
             to_single(divide(square(o.vel) * square(o.wgt), square(o.dia)) / kGrayDivisor);
}

float mpgw(Working& w) {
  const Operands o(w);
  return w.values.mpgw = to_single(o.wgt * o.en * o.dia / 100);
}

}  // namespace

const std::array<FormulaRow, 17>& additional_rows() {
  using common::parse_mask;
  // The input must match what the formula reads, because run_column refreshes only that one; the
  // other still holds the value of an earlier row.
  constexpr Input V = Input::velocity;
  constexpr Input E = Input::energy;
  constexpr Rating own = Rating::own_table;
  constexpr Rating ggw = Rating::class_weight;
  // Rows rated against the class weights have no *.LVL column; theirs is never used.
  constexpr Column none = Column::tlr;
  // The order matters: the first eleven rows follow the Column order from mom to krp, which the
  // written *.LVL columns rely on. Tab plus mask width is 22 in every row, so the values end in
  // line; a mask one character wider needs a tab one smaller.
  static const std::array<FormulaRow, 17> rows{{
      {"MOMENTUM MASS=", parse_mask("###.## "), 15, false, V, Column::mom, own, momentum_mass},
      {"MOMENTUM WGT=", parse_mask("###.## "), 15, false, V, Column::momw, own, momentum_wgt},
      {"IPSC P.F.=", parse_mask("#####.# "), 14, false, V, Column::ips, own, ipsc_pf},
      {"COOPER RSP=", parse_mask("#####.# "), 14, false, V, Column::cpr, own, cooper_rsp},
      {"HATCHER RSP S=", parse_mask("####.# "), 15, false, V, Column::rsps, own, hatcher_rsp_s},
      {"HATCHER SP=", parse_mask("#####.# "), 14, false, E, Column::hsp, own, hatcher_sp},
      {"JOSSERAND=", parse_mask("#####.# "), 14, false, V, Column::jos, own, josserand},
      {"SABI=", parse_mask("#####.# "), 14, false, E, Column::sab, own, sabi},
      {"LOTT #1=", parse_mask("#####.# "), 14, false, E, Column::lt1, own, lott_1},
      {"LOTT #2=", parse_mask("#####.# "), 14, false, E, Column::lt2, own, lott_2},
      {"KRUPP IRON=", parse_mask("###.## "), 15, false, E, Column::krp, own, krupp_iron},
      {"JAM=", parse_mask("####.# "), 15, false, V, none, Rating::unrated, jam},
      {"OGW=", parse_mask("######.# "), 13, false, V, Column::ogw, own, optimal_game_weight},
      {"GRAYS=", parse_mask("#####.# "), 14, false, V, none, ggw, grays},
      {"GRAY_1.4=", parse_mask("#####.# "), 14, false, V, none, ggw, gray_14},
      {"GRAY_2.0=", parse_mask("#####.# "), 14, false, V, none, ggw, gray_20},
      {"MPGW=", parse_mask("######.# "), 13, false, E, none, ggw, mpgw},
  }};
  return rows;
}

}  // namespace gameguide
