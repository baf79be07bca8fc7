#ifndef GAMEGUIDE_GUIDE_FIXTURE_H_
#define GAMEGUIDE_GUIDE_FIXTURE_H_

#include "gameguide/working.h"

namespace gameguide::testing {

/// The class weights of the shipped settings, 0.78 lb doubling up to 25600 lb.
inline LimitTable reference_ladder() {
  return {0,   0.78f, 1.56f, 3.125f, 6.25f, 12.5f, 25,    50,   100,
          200, 400,   800,   1600,   3200,  6400,  12800, 25600};
}

/// A session state as the shipped settings file leaves it, with every formula table set
/// to the reference ladder and the 150 grain .308 bullet at 2900, 2650 and 2420 ft/s
/// (ranges 0, 100 and 200 yd) as the current record of a rifle catalog.
inline Working reference_working() {
  Working w;
  GameGuide& g = w.guide;
  w.settings.gellmul = 1;
  g.wetpk_mul = 0.5f;
  const float wetpk[] = {1.574f, 1.983f,  2.5f,    3.15f, 3.969f,  5,       6.3f, 7.937f,
                         10,     12.599f, 15.874f, 20,    25.198f, 31.748f, 40,   50.397f};
  for (int i = 1; i <= 16; ++i) {
    g.wetpk_lim[i] = static_cast<float>(w.settings.gellmul * static_cast<double>(wetpk[i - 1]));
    g.gell_lim[i] = static_cast<float>(g.wetpk_lim[i] / static_cast<double>(g.wetpk_mul));
  }
  g.dwi_k = 5.5f;
  g.pen_k = 40;
  g.xd = {0, 1, 1.2f, 1.4f, 1.6f, 1.71f, 2, 2.5f, 3};
  g.ggw = reference_ladder();
  for (LimitTable& table : g.lim) table = reference_ladder();

  Cartridge& c = w.cartridge;
  c.dia = 0.308f;
  c.name = "308 WIN";
  c.desc = "150 SP";
  c.guide_class = "2";
  c.cxp = "SP";
  c.wgt = 150;
  c.v = {2900, 2650, 2420};
  w.header.nrng = 3;
  w.header.rng = {0, 100, 200};
  w.display.cat = 1;
  return w;
}

}  // namespace gameguide::testing

#endif  // GAMEGUIDE_GUIDE_FIXTURE_H_
