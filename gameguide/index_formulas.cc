/*
 * Works out the gel, wet-pack and index figures from the multiplier, velocity and cartridge held
 * in one Working, and writes each result back there. The caller sets side.xp, and values.vel where
 * gel is involved; gell_pen then leaves the penetration in side.gel, from which the wet-pack value
 * and PEN_IDX follow. Apart from the diameter table, a calculation ends by classifying its own
 * result, so a later call replaces the gel and class of an earlier one.
 */
#include "gameguide/index_formulas.h"

#include "common/error.h"
#include "gameguide/formula_rows.h"

namespace gameguide {

namespace {

using common::divide;
using common::to_single;

bool limited(const Working& w) { return w.settings.limit == "Y" || w.settings.limit == "y"; }

// PEN_IDX from the gel penetration just computed.
void pen_idx_from_gel(Working& w) {
  const double gel = w.side.gel, pen_k = w.guide.pen_k, gellmul = w.settings.gellmul;
  const double q = to_single(divide(cube(gel), pen_k) * divide(1, cube(gellmul)));
  w.values.pi = to_single(w.settings.pmul * q);
}

}  // namespace

void calc_wetpk(Working& w) {
  gell_pen(w);
  const double mul = w.guide.wetpk_mul;
  w.values.wp = to_single(mul * w.side.gel);
  classify(w, w.values.wp, w.guide.wetpk_lim);
}

void calc_gell(Working& w) {
  // The semi-wadcutter multiplier does not expand the gel channel.
  const bool changed = w.guide.xd[2] == w.side.xp;
  if (changed) w.side.xp = 1;
  gell_pen(w);
  if (changed) w.side.xp = w.guide.xd[2];
  classify(w, w.side.gel, w.guide.gell_lim);
}

void calc_wi(Working& w) {
  const double xp = w.side.xp, dia = w.cartridge.dia, dwi_k = w.guide.dwi_k;
  w.values.wi = to_single(common::real_power(xp * dia * dwi_k, 6));
  classify(w, w.values.wi, w.guide.ggw);
}

void calc_pen_idx(Working& w) {
  calc_gell(w);
  pen_idx_from_gel(w);
  classify(w, w.values.pi, w.guide.ggw);
}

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
  // A GMIN of -1 turns this test off. With GMIN 12, a gel of 10 gives '-', 8 gives '*' (9 or less)
  // and 5 gives '!' (6 or less); the last assignment wins.
  if (gmin != -1) {
    if (gel >= gmin) {
      v.m2 = '+';
    } else {
      if (limited(w)) v.wx = v.pi;
      v.m2 = '-';
      if (gel <= 0.75 * gmin) v.m2 = '*';
      if (gel <= 0.5 * gmin) v.m2 = '!';
    }
  }
  if (v.wi > v.pi) {
    // With a GMIN set, gel alone has decided the limit above: a bullet that reaches it keeps the
    // raw index even when WI exceeds PI.
    if (limited(w) && gmin == -1) v.wx = v.pi;
    v.m1 = '-';
  }
  if (v.vel <= 1) v.wx = 0;
  classify(w, v.wx, w.guide.ggw);
}

void calc_dia_idx(Working& w) {
  const double dia = w.cartridge.dia, dwi_k = w.guide.dwi_k;
  for (int i = 8; i >= 1; --i) {
    const double xd = w.guide.xd[i];
    w.values.di[i] = to_single(common::real_power(xd * dia * dwi_k, 6));
  }
}

}  // namespace gameguide
